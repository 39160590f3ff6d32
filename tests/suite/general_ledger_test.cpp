/*
 * Checks how an amount is shared out over the lines of an accounting policy, how voucher numbers
 * are drawn, and when an entry is turned away. The periods come from the Club fixture, which has
 * March 2026 as its only accounting period.
 */
#include <future>
#include <set>

#include "platform/treno.h"
#include "support/club.h"

namespace zolta {

namespace {

using namespace testing;
using GeneralLedger = support::Club;

TEST_F(GeneralLedger, APolicysSharesLoseNoCent)
{
    db::insert(CUMA{"01", "FAIJ", "MITAD", 1, "CON", "1105", "DB", 100});
    db::insert(CUMA{"01", "FAIJ", "MITAD", 2, "CON", "4140", "CR", 50});
    db::insert(CUMA{"01", "FAIJ", "MITAD", 3, "CXP", "2815", "CR", 10});
    db::insert(CUMA{"01", "FAIJ", "MITAD", 4, "CON", "4145", "CR", 50});
    const auto amount = [](double value) { return Field(&dicta::PostingLine::VALOR, value); };

    // Half of 100.01 is 50.005. Rounded up on both credit lines it would give 100.02 against a
    // debit of 100.01, so one line gets 50.01 and the other 50. The CXP line between them has no
    // part in that balance.
    EXPECT_EQ(treno::OVERCUMA("FAIJ", "MITAD", 100.01), 4);
    EXPECT_THAT(GLO.QCUED, ElementsAre(amount(100.01), amount(50.01), amount(10), amount(50)));
    // An unknown policy must also empty the queue, or the lines of the call before would be posted
    // again.
    EXPECT_EQ(treno::OVERCUMA("FAIJ", "OTRA", 1), 0);
    EXPECT_THAT(GLO.QCUED, IsEmpty());
}

TEST_F(GeneralLedger, NoVoucherNumberIsGivenTwiceOrLeftOut)
{
    const auto draw = [] {
        std::set<std::string> numbers;
        while (numbers.size() < 20)
            numbers.insert(treno::OGENCBT("ING", "2026"));
        return numbers;
    };
    auto other = std::async(std::launch::async, draw);
    auto numbers = draw();
    // merge() leaves behind what the set already holds, so 40 elements mean that the threads
    // shared no number. A repeat within one thread would cost an extra draw and show in the 41
    // expected next.
    numbers.merge(other.get());

    EXPECT_THAT(numbers, SizeIs(40));
    EXPECT_EQ(treno::OGENCBT("ING", "2026"), "41");
    const auto drawn_elsewhere = [] {
        // The third argument is spelled out because default arguments are lost when a function is
        // passed on. The new thread draws between two draws of this one, which must not go on from
        // a number it remembers.
        return std::async(std::launch::async, treno::OGENCBT, "ING", "2026", "0").get();
    };
    EXPECT_EQ(drawn_elsewhere(), "42");
    EXPECT_EQ(treno::OGENCBT("ING", "2026"), "43");
    {
        db::Transaction undone;
        EXPECT_EQ(treno::OGENCBT("ING", "2026"), "44");
    }
    EXPECT_EQ(treno::OGENCBT("ING", "2026"), "44");
    // Another period has its own series and starts at 1.
    EXPECT_EQ(treno::OGENCBT("ING", "202603"), "1");
}

TEST_F(GeneralLedger, AnEntryNeedsATypeANumberAndAnOpenPeriod)
{
    // The result is 1 when the type or number is blank and 2 when the period is absent or closed.
    // April has no row in CPC, and March is closed further down.
    const auto enter = [](const char* type, const char* number, const char* month) {
        return treno::OASIENTOSCON("FAIJ", type, number, the_day, "2026", month, 1, {"CON", "1105", 5, "DB"});
    };
    EXPECT_EQ(enter("", "1", "03"), 1);
    EXPECT_EQ(enter("ING", "", "03"), 1);
    EXPECT_EQ(enter("ING", "1", "04"), 2);
    db::execute("UPDATE CPC SET CERRADO = 1");
    EXPECT_EQ(enter("ING", "1", "03"), 2);
    EXPECT_FALSE(db::exists("MCP"));
}

} // namespace

} // namespace zolta
