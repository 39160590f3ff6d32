#include "host/start_up.h"
#include "runtime/values/picture.h"
#include "support/workstation.h"
#include "zolta/zolta.h"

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

} // namespace
