/*
 * Takes the demo company's desks through their shifts. The first test opens the shift check for
 * three users at times all round the clock and gathers the messages it shows. The second follows
 * the cash of two shifts on one desk through sales, a refund and the count. Both start from the
 * demo that the fixture sets up.
 */
#include "frame/start.h"
#include "host/start_up.h"
#include "runtime/values/picture.h"
#include "support/routines.h"
#include "support/workstation.h"
#include "zolta/zolta.h"

namespace zolta {

namespace {

using namespace testing;

struct DemoDesks : support::Workstation {
    DemoDesks()
    {
        db::execute("DELETE FROM SPR"); // the demo gives its own rights
        host::start_up({.database = database, .demo = true});
    }
};

TEST_F(DemoDesks, EveryUserHasAShiftAtTheBarWhateverTheHour)
{
    // One unit below 24:00 is the last time of the day. With the start and the last second of 24
    // hours it makes 49 times, or 147 checks for the three users.
    std::vector<TimeOfDay> hours{TimeOfDay{TimeOfDay::from(24, 0).number() - 1}};
    for (int hour = 0; hour < 24; ++hour)
        hours.insert(hours.end(), {TimeOfDay::from(hour, 0), TimeOfDay::from(hour, 59, 59)});

    support::Texts refused;
    for (const char* cashier : {"CAJERO", "BARMAN", "ADMIN"})
        for (const TimeOfDay hour : hours) {
            set_clock(Moment{the_day, hour});
            GLO.CAJA = "02";
            GLO.USUARIO = cashier;
            user.opens([] { zolta::OVALI_TU(); });
            while (user.sees_message())
                refused.push_back(concat(cashier, " ", format(hour, "t4."), ": ", user.dismisses_message()));
        }
    EXPECT_THAT(refused, IsEmpty());
}

TEST_F(DemoDesks, EachShiftAtTheBarCountsWhatItTookInCash)
{
    const auto bill = [](support::Item item, std::string form) {
        return support::Sale{{.party = "1001", .destination = "Mesa 1"}, {std::move(item)}, {{std::move(form)}}};
    };
    support::Clerk clerk{user};
    // Two waters and two beers, each with 8% of tax.
    frame::sign_in("BARMAN", "01", "01"); // in his morning shift
    ASSERT_TRUE(clerk.selects_desk("02") && clerk.opens_desk() && clerk.sells(bill({"B01", 2}, "EF")));

    // Her shift lasts all day, on the opening that he made.
    frame::sign_in("ADMIN", "01", "01");
    ASSERT_TRUE(clerk.selects_desk("02") && clerk.sells(bill({"B04", 2}, "EF")));
    EXPECT_EQ(GLO.TURNO, "JC");
    // His sale brought 10,800 (2 x 5,000 plus 8 %) and hers 15,120, and she can pay out of both.
    EXPECT_EQ(user.reads("Disponible para Deseembolsos :"), "25,920.00");

    clerk.told.clear();
    // One more than the 25,920 in hand is refused, while the 920 below passes and leaves 25,000.
    EXPECT_FALSE(clerk.sells(bill(support::cash_concept("TRANSPORTE", 25'921), "DV")));
    EXPECT_THAT(clerk.told, Contains("Valor Devolucion Mayor 25921 que Base Disponible 25920"));
    EXPECT_TRUE(clerk.sells(bill(support::cash_concept("TRANSPORTE", 920), "DV")));
    EXPECT_EQ(user.reads("Disponible para Deseembolsos :"), "25,000.00");
    clerk.leaves();

    for (void (*window)() : {zolta::WINCUADRE, zolta::WINCIERRE}) {
        user.opens(window);
        user.clicks("?Button3");
        EXPECT_EQ(user.reads("?Cash"), "25,000.00");
        EXPECT_THAT(user.column("?List", "Debitos"), Contains("25,920.00"));
        user.clicks("Salir");
    }
    // The refund came out of her shift, so his still shows his own sale in full.
    EXPECT_EQ(db::value<double>("SELECT VLR_DB_EF - VLR_CR_EF FROM MEJ WHERE TURNO = 'AM'"), 10'800);
}

} // namespace

} // namespace zolta
