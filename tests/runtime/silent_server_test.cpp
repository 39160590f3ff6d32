/*
 * Puts a relay between the program and a PostgreSQL server and checks what the user sees while the
 * database gives no answer. The fixture opens the database through the relay and shows a form of
 * one entry and two buttons, whose steps record the count they read or the database error they
 * met. The relay is silenced after the form has made its connection, so that the steps wait for an
 * answer. Where a test reads the table itself afterwards, the relay is answering again by then.
 */
#include <chrono>

#include "runtime/db/database.h"
#include "runtime/db/waiting.h"
#include "runtime/ui/window.h"
#include "support/relay.h"
#include "support/workstation.h"

namespace zolta {

namespace {

using namespace testing;
using namespace std::chrono_literals;
using clock = std::chrono::steady_clock;

// The title of the window shown during a wait; the tests tell that a wait has begun or ended by
// comparing the front window's title with it.
constexpr auto note = "Esperando al servidor";

/// A window of one form, whose buttons read and write through a relay that the test can make silent.
class SilentServer : public support::Workstation {
protected:
    void SetUp() override
    {
        // The skip returns from SetUp, so the relay is not put before the database and the test
        // body does not run.
        if (!on_postgresql())
            GTEST_SKIP() << "only a server can fall silent";
        dicta::open_database(relay.in_front_of(database));
    }

    // The body runs before the members and the base are destroyed, so answers flow again while
    // they clean up. The time to give up is not part of the fixture and would otherwise keep the
    // last value a test set, such as 60 s.
    ~SilentServer() override
    {
        relay.lets_answers_go();
        db::give_up_after(usual_give_up);
    }

    void open_form()
    {
        // Captures just the fixture's pointer, so the copies that the buttons hold stay valid
        // after open_form returns. An error of another type than db::Error passes through.
        const auto attempt = [this](const std::function<void()>& step) {
            try {
                step();
            } catch (const db::Error& error) {
                // Stored before the message is shown, so a test that has dismissed the message can
                // rely on it being set.
                refusal = error;
                ui::message(db::what_was_lost(error));
            }
        };
        window.emplace(
            "Prueba",
            ui::Column{
                ui::Entry{"?Note", "Nota :", typed, "s20"},
                ui::Row{ui::Button{"?Read", "&Leer",
                                   [=, this] { attempt([&] { read = db::value<int>("SELECT COUNT(*) FROM MND"); }); }},
                        ui::Button{"?Save", "&Guardar", [=, this] {
                                       attempt([&] {
                                           db::Transaction transaction;
                                           db::insert(MND{"COP"});
                                           // Runs between the insert and the commit, so the insert
                                           // is answered as usual and it is the commit that meets
                                           // the trouble.
                                           before_commit();
                                           transaction.commit();
                                       });
                                   }}}});
        user.gets([] { return db::value<int>("SELECT COUNT(*) FROM MND"); }); // its connection is made
        user.opens([this] { window->run(); });
    }

    /// Waits for the note, and tells how long after `since` it came.
    clock::duration note_comes(clock::time_point since)
    {
        // The time includes the click and the work before the note, since callers take `since`
        // before they press the button.
        user.turns_to(note);
        return clock::now() - since;
    }

    // Read while the fixture is constructed, before a test body can change it.
    const std::chrono::seconds usual_give_up = db::give_up_time();
    support::Relay relay;
    // Looked up when the button is pressed, so a test may replace it beforehand. The 10 s are well
    // over the 3 s within which the note must come.
    std::function<void()> before_commit = [this] { relay.holds_answers(10s); };
    std::optional<ui::Window> window;
    std::string typed;
    // No COUNT(*) gives -1, so this value means that no read has finished.
    int read = -1;
    std::optional<db::Error> refusal;
};

// The keepalive options must add up to the time set: 5 s idle and 3 probes 5 s apart make 20 s,
// and 15 + 3 * 15 makes 60 s. tcp_user_timeout is the same time in milliseconds.
TEST_F(SilentServer, BothSidesGiveASilentPeerUpWithinTheTimeSet)
{
    struct Case {
        std::chrono::seconds after;
        std::map<std::string, std::string> client, server;
    };
    const Case cases[] = {
        {20s,
         {{"keepalives", "1"},
          {"keepalives_idle", "5"},
          {"keepalives_interval", "5"},
          {"keepalives_count", "3"},
          {"tcp_user_timeout", "20000"}},
         {{"tcp_keepalives_idle", "5"},
          {"tcp_keepalives_interval", "5"},
          {"tcp_keepalives_count", "3"},
          {"tcp_user_timeout", "20000"}}},
        {60s,
         {{"keepalives_idle", "15"}, {"keepalives_interval", "15"}, {"tcp_user_timeout", "60000"}},
         {{"tcp_keepalives_idle", "15"}, {"tcp_user_timeout", "60000"}}},
    };
    for (const Case& each : cases) {
        db::give_up_after(each.after);
        // Opened again after each change, so that the client's options and the server's settings
        // are those of a connection made under the new time.
        dicta::open_database(relay.in_front_of(database));
        const auto options = db::connection_options();
        // A missing option compares as "none", which fails with a readable text where at() would
        // throw and end the test.
        for (const auto& [name, value] : each.client)
            EXPECT_EQ(options.contains(name) ? options.at(name) : "none", value) << name << " " << each.after;
        for (const auto& [name, value] : each.server)
            EXPECT_EQ(db::value<std::string>("SELECT current_setting(?)", name), value) << name << " " << each.after;
        EXPECT_EQ(db::value<int>("SELECT COUNT(*) FROM MND"), 0) << "the address's own options stay";
    }
}

TEST_F(SilentServer, AReadWithoutAnswerLeavesTheWindowPaintingAndIsAbandonedAtTheUsersWord)
{
    open_form();
    relay.holds_answers(10s);
    const auto asked = clock::now();
    user.clicks("Leer");
    EXPECT_LT(note_comes(asked), 3s);
    // Typing into the window behind the note must have no effect; the empty ?Note further down
    // proves it.
    user.turns_to("Prueba");
    user.types("nada");
    user.turns_to(note);
    const std::string told = user.reads("?Text");
    EXPECT_THAT(told, HasSubstr("127.0.0.1"));
    // Longer than a second, so a count of whole seconds must have moved on.
    shell("sleep 1.1");
    EXPECT_NE(user.reads("?Text"), told) << "it counts the seconds as it paints";
    EXPECT_EQ(user.reads("?Stop"), "Dejar de esperar");

    user.clicks("Dejar de esperar");
    EXPECT_EQ(user.dismisses_message(), "Se perdió la conexión con la base de datos");
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->spoils, db::Error::Spoils::connection);
    // The query threw before the assignment, so the starting value is still there.
    EXPECT_EQ(read, -1);
    EXPECT_TRUE(relay.sees_closed(1)) << "the connection is closed";
    EXPECT_EQ(user.reads("?Note"), "") << "nothing typed while it waited reached the window";

    user.clicks("Leer");
    user.turns_to(note);
    user.clicks("Dejar de esperar");
    EXPECT_EQ(user.dismisses_message(), "No se puede conectar con el servidor de la base de datos")
        << "the next step connects again, and waits for that no longer than the user lets it";

    relay.lets_answers_go();
    user.clicks("Leer");
    EXPECT_EQ(read, 0);
    user.presses("Esc");
}

TEST_F(SilentServer, ACommitWithoutAnswerIsAbandonedAsALostConnectionOfUnknownOutcome)
{
    open_form();
    const auto asked = clock::now();
    user.clicks("Guardar");
    EXPECT_LT(note_comes(asked), 3s);
    // Return and Esc would close many a dialog; here the wait must survive both.
    user.presses("Return");
    user.presses("Esc");
    EXPECT_EQ(user.title(), note) << "only its button stops the wait";
    user.presses("Alt+D");
    while (user.title() == note) // the button shows itself pressed for a moment first
        ;
    EXPECT_EQ(user.dismisses_message(), "Se perdió la conexión con la base de datos");
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->spoils, db::Error::Spoils::connection);

    // The relay held back the answer and not the request, so the row is there. It must answer
    // again before the test's own query, which would otherwise wait too.
    relay.lets_answers_go();
    EXPECT_THAT(db::values<std::string>("SELECT MONEDA FROM MND"), ElementsAre("COP"))
        << "the server had the commit, though its answer never came";
    user.presses("Esc");
}

// A server that restarts while it commits refuses connections for a while: the workstation asks again until it is
// back, under one note, and the step goes on as done.
TEST_F(SilentServer, ACommitWhoseServerRestartsIsFoundOutOnceItIsBack)
{
    before_commit = [this] { relay.refuses_connections(4s); };
    open_form();
    lose_answer_to_commit(Loss::ended);
    const auto clicked = clock::now();
    user.clicks("Guardar");
    // The limit of 5 s ends the loop if the note never comes, and the next line then fails where
    // the test would hang.
    while (user.title() == "Prueba" && clock::now() - clicked < 5s)
        ;
    EXPECT_EQ(user.title(), note);
    while (user.title() == note)
        ;
    // A message here is a failure; dismissing it puts its text in the report and lets the test go
    // on.
    while (user.sees_message())
        ADD_FAILURE() << user.dismisses_message();
    EXPECT_FALSE(refusal);
    EXPECT_GT(clock::now() - clicked, 4s) << "it was told once the server was back";
    release_commit();
    EXPECT_THAT(db::values<std::string>("SELECT MONEDA FROM MND"), ElementsAre("COP"));
    user.presses("Esc");
}

TEST_F(SilentServer, AnAnswerThatComesLateClosesTheNoteAndTheStepGoesOn)
{
    open_form();
    // Must outlast the delay before the note appears, or there would be no note to turn to.
    relay.holds_answers(2500ms);
    user.clicks("Leer");
    user.turns_to(note);
    while (user.title() == note)
        ;
    EXPECT_EQ(read, 0);
    EXPECT_FALSE(refusal);
    user.presses("Esc");
}

} // namespace

} // namespace zolta
