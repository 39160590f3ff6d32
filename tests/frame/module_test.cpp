#include "frame/module.h"

#include "frame/clock_key.h"
#include "suite/libraries.h"
#include "support/workstation.h"
#include "zolta/zolta.h"

namespace zolta {

namespace {

using namespace testing;
using Module = support::Workstation;

struct HostErrors : dicta::ERRORCLASS {
    void note(const db::Error& error) override { statements.push_back(error.statement); }
    std::vector<std::string> statements;
};

TEST_F(Module, OnlyTheFirstInitAndTheFirstKillAct)
{
    static HostErrors first, second;
    dicta::INICLASS other_settings{"OTRO.INI"};
    zolta::INIT(&first, nullptr);
    zolta::INIT(&second, &other_settings);
    zolta::KILL();
    zolta::KILL();

    EXPECT_EQ(&frame::errors(), &first);
    EXPECT_EQ(frame::settings().file(), "ZOLTA.INI");
    EXPECT_THROW(db::execute("DELETE FROM NOWHERE"), db::Error);
    EXPECT_THAT(first.statements, ElementsAre("DELETE FROM NOWHERE"));

    std::string calls;
    for (const suite::LibraryEvent& event : suite::library_events()) {
        calls += event.entry_point + " ";
        EXPECT_EQ(event.errors, event.entry_point.ends_with("INIT") ? &first : nullptr);
        EXPECT_EQ(event.settings, nullptr);
    }
    const std::string order = "MURAN2:* MURAN1:* TRENO:* PELOS1:* MURAN0:* MURANC:* PELOS3:* DICTA:* ";
    EXPECT_EQ(calls, replaced(order, "*", "INIT") + replaced(order, "*", "KILL"));
}

TEST_F(Module, AClockKeyIsRaisedWhileTakenAndKeepsItsClockPart)
{
    EXPECT_EQ(frame::clock_key("ABCDEF", 10, [](const std::string& key) { return key == "ABC3780001"; }), "ABC3780002");
}

} // namespace

} // namespace zolta
