/*
 * Checks how the time after which a silent server is given up is read from the user's settings. A
 * whole number of seconds above zero counts; zero, a unit or a word reads as no setting.
 */
#include "host/database_setting.h"
#include "runtime/os/files.h"
#include "support/workstation.h"

namespace zolta {

namespace {

using namespace std::chrono_literals;
using Settings = support::Workstation;

TEST_F(Settings, ASilentServerIsGivenUpAfterTheWholeSecondsThatTheUserSetsOrElseByDefault)
{
    // Nothing has been written yet, which reads the same as an unusable value.
    EXPECT_EQ(host::configured_give_up(), std::nullopt);
    const std::pair<const char*, std::optional<std::chrono::seconds>> cases[] = {
        {"45", 45s}, {"0", std::nullopt}, {"20 s", std::nullopt}, {"veinte", std::nullopt}};
    for (const auto& [written, read] : cases) {
        os::write_setting(host::user_settings(), "Database", "GiveUpAfter", written);
        EXPECT_EQ(host::configured_give_up(), read) << written;
    }
}

} // namespace

} // namespace zolta
