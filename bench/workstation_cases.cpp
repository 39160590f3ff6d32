// A club whose desks sell at once: each at its own desk, all from one warehouse.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <list>
#include <map>
#include <thread>

#include "cases.h"
#include "runtime/db/database.h"
#include "runtime/os/files.h"
#include "support/bare_windows.h"
#include "support/routines.h"
#include "support/workstation.h"

namespace zolta::bench {
namespace {

using namespace std::chrono_literals;

constexpr int workstations = 16, sales_each = 12;

const support::Sale a_sale{{"M7"}, {{"A1"}, {"A2", 2}, {"A3"}}, {{"EF"}}};

std::string desk_code(int number) { return format(number, "n02"); }

/// The rows that make a desk of the stage's own, for another desk of the same warehouse.
template <db::Record T>
void copy_for(const std::string& desk)
{
    for (T row : db::select<T>("WHERE CAJA = '01'")) {
        row.CAJA = desk;
        db::insert(row);
    }
}

/// Opened and ready to sell, each with the stage's settings. They discharge their stock at each completion.
void add_desks(Stage& stage, int count)
{
    stage.set_desk(&CDJ::IND_BALANCEO, discharge::at_completion);
    db::Transaction transaction;
    for (int desk = 2; desk <= count; ++desk) {
        const std::string code = desk_code(desk);
        copy_for<CDJ>(code);
        copy_for<JFP>(code);
        copy_for<SCJ>(code);
        copy_for<MEJ>(code);
        for (VGSD variable : db::select<VGSD>("WHERE USO = 'Cajas' AND IDENTIFICADOR = '01'")) {
            variable.IDENTIFICADOR = code;
            db::insert(variable);
        }
    }
    transaction.commit();
}

/// A workstation in a process of its own, which sells at its desk once `go` exists, and then tells when it began and
/// ended, on the clock that all processes share, and whether another ever kept it waiting.
class Seller {
public:
    Seller(const std::string& database, const std::string& desk, const std::string& go)
        : output_{
              popen(concat("exec /proc/", getpid(), "/exe --seller '", database, "' ", desk, " ", sales_each, " ", go)
                        .c_str(),
                    "r")}
    {}
    Seller(const Seller&) = delete;
    ~Seller()
    {
        if (output_)
            pclose(output_);
    }

    struct Run {
        double began = 0, ended = 0; // in milliseconds
        bool was_kept_waiting = false;
    };

    Run result()
    {
        char line[2000];
        std::string all;
        while (std::fgets(line, sizeof line, output_))
            all += line;
        const int status = pclose(std::exchange(output_, nullptr));
        Run run;
        int busy = 0;
        expect(status == 0 && std::sscanf(all.c_str(), "%lf %lf %d", &run.began, &run.ended, &busy) == 3,
               "a selling workstation (" + all + ")");
        run.was_kept_waiting = busy != 0;
        return run;
    }

private:
    FILE* output_;
};

double now_in_milliseconds()
{
    return std::chrono::duration<double, std::milli>{std::chrono::steady_clock::now().time_since_epoch()}.count();
}

/// Milliseconds a sale, for all of them together: from the first one's start to the last one's end.
double sell_at_once(Stage& stage, int count, bool& was_kept_waiting)
{
    const std::string go = stage.folder + "/go";
    std::filesystem::remove(go);
    std::list<Seller> sellers;
    for (int desk = 1; desk <= count; ++desk)
        sellers.emplace_back(stage.database, desk_code(desk), go);
    std::this_thread::sleep_for(3s); // for each to start and come to its desk
    os::write_file(go, "");
    double first = 1e300, last = 0;
    for (Seller& seller : sellers) {
        const Seller::Run run = seller.result();
        first = std::min(first, run.began);
        last = std::max(last, run.ended);
        was_kept_waiting = was_kept_waiting || run.was_kept_waiting;
    }
    return (last - first) / (count * sales_each);
}

std::atomic<bool> kept_waiting;

} // namespace

int sell_as_workstation(const std::vector<std::string>& arguments)
try {
    const std::string &database = arguments.at(0), &desk = arguments.at(1), &go = arguments.at(3);
    const int sales = std::stoi(arguments.at(2));
    const std::string folder = std::filesystem::path{go}.parent_path() / ("desk" + desk);
    std::filesystem::create_directories(folder);
    setenv("XDG_DATA_HOME", folder.c_str(), true);
    set_clock(Moment{Date::from(2026, 3, 10), TimeOfDay::from(10, 30)});
    dicta::open_database(database);
    support::sign_in_as_ana();
    db::on_error([](const db::Error& error) { kept_waiting = kept_waiting || error.busy; });

    const support::BareWindows bare_windows;
    support::User user;
    support::Clerk clerk{user};
    if (!clerk.selects_desk(desk)) {
        std::string told;
        for (const std::string& line : clerk.told)
            told += line + "; ";
        expect(false, concat("the selection of desk ", desk, " (", told, ")"));
    }
    while (!std::filesystem::exists(go))
        std::this_thread::sleep_for(1ms);
    const double began = now_in_milliseconds();
    for (int sale = 0; sale < sales; ++sale)
        expect(clerk.sells(a_sale) != 0, concat("a sale at ", desk));
    const double ended = now_in_milliseconds();
    clerk.leaves();
    std::printf("%.3f %.3f %d\n", began, ended, kept_waiting ? 1 : 0);
    return 0;
} catch (const std::exception& error) {
    std::printf("%s\n", error.what());
    return 1;
}

Figures sale_concurrency()
{
    Stage stage;
    add_desks(stage, workstations);
    Stage::settle({"CDJ", "JFP", "SCJ", "MEJ", "VGSD"});
    bool was_kept_waiting = false;
    std::map<int, std::vector<double>> each_sale; // milliseconds, by the number of workstations
    const auto selling = [&](int count) {
        return [&, count] { return each_sale[count].emplace_back(sell_at_once(stage, count, was_kept_waiting)); };
    };
    for (const int count : {4, 8})
        selling(count)();
    // The machine's pace changes from one moment to the next: the sixteen and the one alone take turns.
    const Figures figures = in_turns(3, selling(workstations), selling(1));
    std::string throughput;
    for (const auto& [count, sales] : each_sale)
        throughput += concat(throughput.empty() ? "" : ", ", count, ": ", rounded(1000 / middle_mean(sales), 1));
    std::printf("%-18s sales a second, by workstations at once: %s\n", "", throughput.c_str());
    std::string rounds;
    for (std::size_t round = 0; round < each_sale[1].size(); ++round)
        rounds += concat(rounds.empty() ? "" : ", ", rounded(each_sale[workstations][round], 2), " against ",
                         rounded(each_sale[1][round], 1));
    std::printf("%-18s a sale in ms by round, sixteen at once against one alone: %s\n", "", rounds.c_str());
    expect(!was_kept_waiting, "selling without a busy answer");
    return figures;
}

Figures completion_day()
{
    constexpr Stage::Sales others{.count = 30'000, .state = document_state::complete},
        own_sales{.count = 2000, .state = document_state::complete};
    Stage busy, quiet;
    for (Stage* stage : {&busy, &quiet})
        stage->set_desk(&CDJ::IND_BALANCEO, discharge::at_completion);
    busy.enter();
    busy.add_sales(others);
    db::execute("UPDATE FAF SET CAJA = '02' WHERE CAJA = '01'");
    db::execute("UPDATE FACJ SET CAJA = '02' WHERE CAJA = '01'");
    for (Stage* stage : {&busy, &quiet}) {
        stage->enter();
        stage->add_sales(own_sales);
        Stage::settle({"FACJ", "FAF"});
    }

    // The balance that a completion brings up to date, on a connection of the round's own that has done it before.
    const auto balance = [](Stage& stage) {
        return [&] {
            stage.enter();
            median(5, [] { return milliseconds([] { zolta::BALANCAJA("N", false); }); });
            return median(11, [] { return milliseconds([] { zolta::BALANCAJA("N", false); }); });
        };
    };
    return in_pairs(51, balance(busy), balance(quiet));
}

} // namespace zolta::bench
