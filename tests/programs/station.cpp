// One of several workstations on the demo company. It writes a line for each different thing that it is told; for a
// busy answer, "busy".
//
//     station DATABASE SEED sell DESK SALES SHARED_DOCUMENT
//     station DATABASE SEED close|post WHILE_THIS_FILE_EXISTS

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <iostream>
#include <random>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "host/start_up.h"
#include "runtime/db/database.h"
#include "support/bare_windows.h"
#include "support/routines.h"

namespace zolta {

namespace {

using namespace std::chrono_literals;
using support::Item, support::Payment;

std::atomic<bool> was_kept_waiting;

void note_refusal(const db::Error& error)
{
    if (error.busy)
        was_kept_waiting = true;
    if (error.code == "40P01") // to the user a busy answer like any other, but nobody should ever meet one
        std::cout << "deadlock in " << error.statement << std::endl;
}

class Station {
public:
    explicit Station(unsigned seed) : seed_{seed} {}

    /// Each sale leaves out another of three articles, and is paid in another order. With each goes a coffee on
    /// `shared`.
    void sell(const std::string& desk, int sales, int shared)
    {
        const std::array items{Item{"B01", 2}, Item{"P01"}, Item{"B07"}};
        std::array payments{Payment{"EF", 1000}, Payment{"TC", 2000}, Payment{"CS", 3000}};
        const std::array types{"FV", "RC", "CM"};

        insist([&] { return clerk_.selects_desk(desk); });
        for (int sale = 0; sale < sales; ++sale) {
            std::ranges::shuffle(payments, random_);
            const int document = insist([&] { return clerk_.starts({"1002", types[(seed_ + sale) % 3]}); });
            const auto add = [&](int to, const auto& line) { insist([&] { return clerk_.adds(to, line); }); };
            add(shared, Item{"B03"});
            add(document, items[sale % 3]);
            add(document, items[(sale + 1) % 3]);
            for (const Payment& payment : payments)
                add(document, payment);
            add(document, Payment{"EF"});
            insist([&] { return clerk_.completes(document); });
        }
        clerk_.leaves();
    }

    /// Over and over: what one round leaves undone is there for the next, or for another workstation.
    void repeat(void (Station::*round)(), const std::string& while_exists)
    {
        for (; std::filesystem::exists(while_exists); std::this_thread::sleep_for(50ms)) {
            (this->*round)();
            report();
        }
    }

    void close_a_desk()
    {
        if (clerk_.selects_desk(std::array{"01", "02", "04"}[random_() % 3]))
            clerk_.closes_desk();
    }

    void bill_and_post()
    {
        clerk_.generates();
        random_() % 2 ? clerk_.posts() : clerk_.posts_by_entries();
    }

private:
    /// Tries again after a busy answer, and after nothing else.
    int insist(const std::function<int()>& routine)
    {
        for (;;) {
            const int result = routine();
            const bool was_busy = report();
            if (result != 0)
                return result;
            if (!was_busy)
                throw std::runtime_error{"a routine failed, and no other workstation was in its way"};
        }
    }

    /// True when there was a busy answer, which each window words in its own way.
    bool report()
    {
        support::Texts told = std::exchange(clerk_.told, {});
        const bool was_busy = was_kept_waiting.exchange(false);
        if (was_busy)
            told = {told.empty() ? "busy, and the user was not told" : "busy"};
        for (const std::string& line : told)
            if (reported_.insert(line).second)
                std::cout << line << std::endl;
        return was_busy;
    }

    const support::BareWindows bare_windows_;
    support::User user_;
    support::Clerk clerk_{user_};
    const unsigned seed_;
    std::mt19937 random_{seed_};
    std::set<std::string> reported_;
};

/// Time for another workstation to come in between, before the writes that they all compete for.
void dawdle(const db::Sql& statement)
{
    for (const auto& [contested, pause] : {std::pair{"UPDATE GCSS", 5ms},
                                           {"UPDATE SAI SET EXIST", 5ms},
                                           {"INSERT INTO FACJ", 5ms},
                                           {"INSERT INTO MCP", 5ms},
                                           {"INSERT INTO FCT ", 25ms}})
        if (statement.text.starts_with(contested))
            std::this_thread::sleep_for(pause);
}

int work(const support::Texts& arguments)
try {
    // The same instant at every workstation: whatever is numbered by the clock collides.
    set_clock(Moment{Date::from(2026, 3, 10), TimeOfDay::from(10, 30)});
    host::start_up({.database = arguments.at(1), .demo = true});

    db::on_statement(dawdle);
    db::on_error(note_refusal);

    Station station(std::stoi(arguments.at(2)));
    if (arguments.at(3) == "sell")
        station.sell(arguments.at(4), std::stoi(arguments.at(5)), std::stoi(arguments.at(6)));
    else
        station.repeat(arguments.at(3) == "close" ? &Station::close_a_desk : &Station::bill_and_post, arguments.at(4));
    return testing::Test::HasFailure() ? EXIT_FAILURE : EXIT_SUCCESS;
} catch (const std::exception& error) {
    std::cout << error.what() << std::endl;
    support::User{}.leaves();
    return EXIT_FAILURE;
}

} // namespace

} // namespace zolta

int main(int count, char** arguments)
{
    return zolta::support::run_beside_windows([&] { return zolta::work({arguments, arguments + count}); });
}
