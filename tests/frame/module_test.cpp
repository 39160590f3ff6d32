/*
 * Checks how a host starts and stops the module, and what it learns of failures. A host may hand
 * INIT an error handler and settings of its own; the handler is told of refused statements through
 * noted() and of other errors through report(). Procedures run through user.opens(), and what they
 * leave behind is read through user.gets(), because buffers belong to a thread.
 */
#include "frame/module.h"

#include "frame/clock_key.h"
#include "frame/report.h"
#include "suite/libraries.h"
#include "support/workstation.h"
#include "zolta/zolta.h"

namespace zolta {

namespace {

using namespace testing;
using Module = support::Workstation;

/// A host's error handler that keeps what it is told, and shows nothing of its own but what `shows` asks for.
struct HostErrors : zolta::ErrorHandler {
    // Hears of a refused statement even when the procedure shows the message itself and report()
    // is not called.
    void noted(const zolta::Error& error) override { statements.push_back(error.statement); }
    void report(const zolta::Error& error) override
    {
        // The base class puts the message on the screen, so with shows off a failure is recorded
        // and the user sees nothing.
        reported.push_back(concat(int{error.code}, " ", error.procedure, ": ", error.text));
        if (shows)
            ErrorHandler::report(error);
    }

    std::vector<std::string> statements, reported;
    bool shows = false;
};

/// A host's settings, which it keeps elsewhere than in a file.
struct HostSettings : zolta::Settings {
    HostSettings() : Settings{"ANFITRION.INI"} {}

    std::string fetch(std::string_view section, std::string_view name) const override
    {
        // fetch() is const in the base class, which is why asked is mutable. Any name gets the
        // same answer, as the test looks at what was asked and not at the value.
        asked.push_back(concat(section, "/", name));
        return "150";
    }
    void update(std::string_view, std::string_view, std::string_view) override {}

    mutable std::vector<std::string> asked;
};

TEST_F(Module, OnlyTheFirstInitAndTheFirstKillAct)
{
    // Static, because the module holds on to the handler after INIT returns: the DELETE further
    // down reaches it even after KILL.
    static HostErrors first, second;
    zolta::Settings other_settings{"OTRO.INI"};
    // A null settings pointer keeps the module's own file, ZOLTA.INI. The second call has to
    // change neither that nor the handler.
    zolta::INIT(&first, nullptr);
    zolta::INIT(&second, &other_settings);
    zolta::KILL();
    zolta::KILL();

    EXPECT_EQ(frame::settings().file(), "ZOLTA.INI");
    EXPECT_THROW(db::execute("DELETE FROM NOWHERE"), db::Error);
    EXPECT_THAT(first.statements, ElementsAre("DELETE FROM NOWHERE"));
    EXPECT_THAT(second.statements, IsEmpty());

    std::string calls;
    // The libraries get a handler with INIT and none with KILL, and no settings in either, as the
    // host gave none.
    for (const suite::LibraryEvent& event : suite::library_events()) {
        calls += event.entry_point + " ";
        EXPECT_EQ(event.errors != nullptr, event.entry_point.ends_with("INIT"));
        EXPECT_EQ(event.settings, nullptr);
    }
    const std::string order = "MURAN2:* MURAN1:* TRENO:* PELOS1:* MURAN0:* MURANC:* PELOS3:* DICTA:* ";
    // KILL goes through the libraries in the same order as INIT, not in reverse. One round of each
    // proves that the repeated calls did nothing.
    EXPECT_EQ(calls, replaced(order, "*", "INIT") + replaced(order, "*", "KILL"));
}

TEST_F(Module, WithoutAHandlerOrSettingsOfItsOwnTheHostKeepsTheModules)
{
    zolta::INIT({}, {});
    EXPECT_EQ(frame::settings().file(), "ZOLTA.INI");
    for (const suite::LibraryEvent& event : suite::library_events())
        EXPECT_TRUE(event.errors == nullptr && event.settings == nullptr) << event.entry_point;

    // Without a host's handler, the module shows the message to the user itself.
    user.opens([] { frame::errors().report(std::runtime_error{"sin palabras"}); });
    EXPECT_EQ(user.dismisses_message(), "sin palabras");
}

TEST_F(Module, TheHostHearsOfFailuresAndReadsWhatTheyLeft)
{
    static HostErrors errors;
    static HostSettings settings;
    zolta::INIT(&errors, &settings);

    refuse("FROM SCJ");
    user.opens([] { zolta::OVAL_APE("A"); });
    EXPECT_THAT(user.dismisses_message(), HasSubstr("refused by the test"));
    // Read through user.gets() and not directly, so that the answer comes from where the procedure
    // ran.
    const zolta::Error refused = user.gets(zolta::last_error);
    EXPECT_EQ(refused.code, zolta::code::failed);
    EXPECT_EQ(refused.procedure, "OVAL_APE");
    EXPECT_THAT(refused.text, HasSubstr("refused by the test"));
    EXPECT_THAT(refused.statement, StartsWith("SELECT"));
    EXPECT_THAT(errors.statements, ElementsAre(refused.statement));
    EXPECT_THAT(errors.reported, IsEmpty()); // the procedure had its own words
    refuse_nothing();

    // The refusal is lifted by now, so the unknown mode is what fails. This error reaches report()
    // and no message appears, since shows is still off.
    user.opens([] { zolta::OVAL_APE("X"); });
    EXPECT_THAT(errors.reported, ElementsAre("254 OVAL_APE: OVAL_APE: no conoce el modo \"X\""));
    EXPECT_EQ(user.gets([] { return zolta::last_error().code; }), zolta::code::unknown_argument);
    // A run that succeeds sets the code back to done, so an earlier failure does not linger.
    user.opens([] {
        dicta::buffer<CDJ>().CAJA = "07";
        zolta::OVAL_APE("S");
    });
    EXPECT_EQ(user.gets([] { return zolta::last_error().code; }), zolta::code::done);
    EXPECT_EQ(user.gets([] { return zolta::field("GLO:ANO"); }), "0");
    EXPECT_EQ(user.gets([] { return zolta::field("CDJ:CAJA"); }), "07");
    EXPECT_EQ(zolta::field("CDJ:CAJA"), ""); // this thread's buffer is its own
    // An unknown field gives no value at all, which differs from the empty text of a field that is
    // merely blank.
    EXPECT_EQ(zolta::field("GLO:NADA"), std::nullopt);
    EXPECT_EQ(zolta::field("CDJ:NADA"), std::nullopt);

    errors.shows = true;
    user.opens([] { frame::errors().report(std::runtime_error{"sin palabras"}); });
    EXPECT_EQ(user.dismisses_message(), "sin palabras");
    // The error was raised outside a named procedure, so nothing stands between the code and the
    // colon.
    EXPECT_EQ(errors.reported.back(), "255 : sin palabras");

    const frame::ReportForm form{"Prueba:Rpt",
                                 frame::progress_texts::spanish,
                                 "#REPORT,AT(500,1500,7500,1000)",
                                 {.paper = {8500, 4000}, .body = {500, 1500, 7500, 1000}}};
    user.opens([&] { frame::run_report(form, [](frame::Report& report) { report.print({200, {}}); }); });
    user.prints();
    // asked has gathered requests since INIT; the zoom of the preview is the one setting that all
    // these steps fetched.
    EXPECT_THAT(settings.asked, ElementsAre("Preview/Zoom"));
}

TEST_F(Module, AClockKeyIsRaisedWhileTakenAndKeepsItsClockPart)
{
    // ABC3780001 is taken, so the number goes up by one. Three letters of ABCDEF are kept, and the
    // key stays ten characters long.
    EXPECT_EQ(frame::clock_key("ABCDEF", 10, [](const std::string& key) { return key == "ABC3780001"; }), "ABC3780002");
}

} // namespace

} // namespace zolta
