#include "host/start_up.h"
#include "support/workstation.h"

namespace zolta {

namespace {

struct OwnNamesHost : support::Workstation {};

TEST_F(OwnNamesHost, KeepsItsGlobalsAndClockWhileTheLibraryKeepsItsOwn)
{
    db::execute("DELETE FROM SPR"); // the demo's rights take their place
    host::start_up({.database = database, .demo = true});

    EXPECT_EQ(shell(concat("QT_QPA_PLATFORM=offscreen ", ZOLTA_OWN_NAMES_HOST, " '", database, "' 2>&1")),
              "validated 0, opening today, Mariana Restrepo Uribe\n"
              "own 1801 4 7 -1 -2\n");
}

} // namespace

} // namespace zolta
