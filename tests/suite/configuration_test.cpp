/*
 * Checks the quoting of SQL text, the reading of configuration variables and above all the drawing
 * of consecutive numbers. A number drawn inside a transaction must go back when the work is
 * undone, and workstations drawing together must get neither duplicates nor gaps. The concurrent
 * tests collect what was drawn on several threads, sort it and compare it with the plain run from
 * 1.
 */
#include <functional>
#include <future>
#include <numeric>

#include "platform/treno.h"
#include "runtime/db/database.h"
#include "support/workstation.h"

namespace zolta {

namespace {

using namespace testing;
using Configuration = support::Workstation;

/// What `count` workstations drew at once, each on its own connection, in order.
std::vector<int> drawn_at_once(std::size_t count, const std::function<std::vector<int>()>& draw)
{
    // Futures are gathered first and read afterwards, so that all draws are started before any is
    // waited for. An exception in a draw comes out of get() and fails the test.
    std::vector<std::future<std::vector<int>>> workstations;
    while (workstations.size() < count)
        workstations.push_back(std::async(std::launch::async, draw));
    std::vector<int> drawn;
    for (auto& each : workstations)
        std::ranges::copy(each.get(), std::back_inserter(drawn));
    // Threads interleave differently on each run. Once sorted, a duplicate or a gap shows as a
    // difference from one_to().
    std::ranges::sort(drawn);
    return drawn;
}

std::vector<int> one_to(int last)
{
    std::vector<int> numbers(static_cast<std::size_t>(last));
    std::iota(numbers.begin(), numbers.end(), 1);
    return numbers;
}

TEST_F(Configuration, ALiteralGivesBackItsText)
{
    // Sent as part of the statement and read back, these would end the literal early, start a
    // comment, pass for a placeholder or escape a character if the quoting missed them.
    for (const char* text : {"", "O'Hara'); --", "a\\b ? LIKE UPPER(", "ñ%"})
        EXPECT_EQ(db::value<std::string>("SELECT " + treno::FNSQLFMT(text)), text);
}

TEST_F(Configuration, VariablesFallBackAndAMissingEntityVariableIsRecorded)
{
    set_system_variable("Zolta:OactMVM", 1);
    // Found although the name differs in case and ends in a blank; the default 0 would show that
    // it was not.
    EXPECT_EQ(treno::LEERVSV("ZOLTA:OactMVM ", false, "", "Numerica", "0"), "1");
    EXPECT_EQ(treno::LEERVSV("Otra", false, "", "Numerica", "5"), "5");

    EXPECT_EQ(treno::LEERVGSD("Tercero", "Pro:CpjA", "S1", "Cuota", "Numerica", "7"), "7");
    // The first call stored its default 7 along with the description. The second finds that row,
    // so neither its own default 8 nor its description counts.
    EXPECT_EQ(treno::LEERVGSD("Tercero", "Pro:CpjA", "S1", "Otra", "Numerica", "8"), "7");
    EXPECT_EQ(db::find<VGS>("Pro:CpjA", "Tercero")->DESCRIPCION, "Cuota");
}

TEST_F(Configuration, ANumberRollsBackWithItsCallerAndIsBlankWithoutASeries)
{
    db::insert(GCSS{"01", "FV", "01", 100});
    // This series belongs to company 02, which is why drawing from RC further down gives a blank.
    db::insert(GCSS{"02", "RC", "01", 100});
    db::insert(CNS{"TNP", 4});
    {
        db::Transaction undone;
        EXPECT_EQ(treno::OGENGCSS("FV"), "101");
    }
    // With "2" the last number is only read, not advanced: 100 shows that the 101 drawn above was
    // rolled back, and the next draw gives 101 again.
    EXPECT_EQ(treno::OGENGCSS("FV", "2"), "100");
    EXPECT_EQ(treno::OGENGCSS("FV"), "101");
    EXPECT_EQ(treno::OGENGCSS("RC"), "");

    GLO.MODULO = "TNP";
    treno::OGENCNS();
    EXPECT_EQ(dicta::buffer<CNS>().CONSECUTIVO, 5);
    GLO.MODULO = "OTRO";
    // An existing counter moves from 4 to 5. A module without one must leave 0 in the buffer, not
    // the 5 of the call before.
    treno::OGENCNS();
    EXPECT_EQ(dicta::buffer<CNS>().CONSECUTIVO, 0);
}

TEST_F(Configuration, NumbersDrawnInsideWorkAreStoredOnceWithItsCommitAndWorkUndoneGivesThemBack)
{
    db::insert(GCSS{"01", "FV", "01", 100});
    int writes = 0;
    // Counts the updates of the series, to show that draws inside one transaction do not each
    // write to the table.
    db::on_statement([&](const db::Sql& statement) { writes += statement.text.starts_with("UPDATE GCSS"); });
    const auto stored = [] { return db::find<GCSS>("01", "FV", "01")->CONSECUTIVO; };
    std::vector<std::string> drawn;
    {
        db::Transaction closing;
        drawn.push_back(treno::OGENGCSS("FV"));
        drawn.push_back(treno::OGENGCSS("FV"));
        {
            // Draws 103 and 104 and ends without a commit, so the next step starts at 103 again
            // although the outer work goes on.
            db::Transaction failed_step;
            drawn.push_back(treno::OGENGCSS("FV"));
            drawn.push_back(treno::OGENGCSS("FV"));
        }
        {
            db::Transaction step;
            drawn.push_back(treno::OGENGCSS("FV"));
            step.commit();
        }
        // Reads the last number from within the work, before the commit has stored it: 103, from
        // the step that was committed.
        drawn.push_back(treno::OGENGCSS("FV", "2"));
        closing.commit();
    }
    EXPECT_THAT(drawn, ElementsAre("101", "102", "103", "104", "103", "103"));
    EXPECT_EQ(stored(), 103);
    EXPECT_EQ(writes, 2); // the first draw, and the last number with the commit

    drawn.clear();
    {
        db::Transaction undone;
        {
            // Its 104 goes back at once and is drawn again by the outer work. That is undone in
            // turn, with its 104 and 105, so the draw after it gives 104 a third time, now for
            // good.
            db::Transaction first_step_undone;
            drawn.push_back(treno::OGENGCSS("FV"));
        }
        drawn.push_back(treno::OGENGCSS("FV"));
        drawn.push_back(treno::OGENGCSS("FV"));
    }
    drawn.push_back(treno::OGENGCSS("FV"));
    EXPECT_THAT(drawn, ElementsAre("104", "104", "105", "104"));
    EXPECT_EQ(stored(), 104);

    {
        db::Transaction refused;
        treno::OGENGCSS("FV");
        // Two draws are needed: the first is written when drawn, before the refusal is in place,
        // and the second waits for the commit, which then has something to fail on.
        treno::OGENGCSS("FV");
        db::on_statement([](const db::Sql& statement) {
            if (statement.text.starts_with("UPDATE GCSS"))
                throw db::Error{"5", "refused by the test"};
        });
        EXPECT_THROW(refused.commit(), db::Error);
    }
    // Lifts the refusal, or the draw below would fail as well.
    db::on_statement({});
    EXPECT_EQ(stored(), 104);
    EXPECT_EQ(treno::OGENGCSS("FV"), "105");
}

TEST_F(Configuration, WorkstationsDrawingInsideWorkGiveNoNumberTwiceAndLeaveNoGap)
{
    db::insert(GCSS{"01", "FV", "01", 0});
    // Each draws runs of five, and every third run is undone.
    const auto draw = [] {
        std::vector<int> kept;
        for (int run = 1; run <= 9;) {
            // A busy database ends the attempt before run is raised, so the same run is tried
            // again. Its numbers live inside the try block and are forgotten with it.
            try {
                db::Transaction transaction;
                std::vector<int> numbers;
                while (numbers.size() < 5)
                    numbers.push_back(std::stoi(treno::OGENGCSS("FV")));
                if (run % 3 != 0) {
                    transaction.commit();
                    // Kept only after the commit has succeeded; numbers of a run that was undone
                    // must turn up in another run.
                    std::ranges::copy(numbers, std::back_inserter(kept));
                }
                ++run;
            } catch (const db::Error& error) {
                if (!error.busy)
                    throw;
            }
        }
        return kept;
    };
    // Runs 3, 6 and 9 are undone, which leaves 6 runs of 5 numbers for each of 4 workstations, 120
    // in all.
    EXPECT_EQ(drawn_at_once(4, draw), one_to(4 * 6 * 5));
    EXPECT_EQ(db::find<GCSS>("01", "FV", "01")->CONSECUTIVO, 120);
}

TEST_F(Configuration, EightConnectionsDrawNoNumberTwiceAndLeaveNoGap)
{
    db::insert(GCSS{"01", "FV", "01", 0});
    // No transaction surrounds these draws, so each stands alone and a busy one is simply
    // repeated: 8 times 25 makes 200.
    const auto draw = [] {
        std::vector<int> numbers;
        while (numbers.size() < 25) {
            try {
                numbers.push_back(std::stoi(treno::OGENGCSS("FV")));
            } catch (const db::Error& error) {
                if (!error.busy)
                    throw;
            }
        }
        return numbers;
    };
    EXPECT_EQ(drawn_at_once(8, draw), one_to(200));
}

} // namespace

} // namespace zolta
