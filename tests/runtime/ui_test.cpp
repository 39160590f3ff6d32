/*
 * Plays a user at windows built from the runtime's controls and checks the focus, the rows, the
 * messages and the values that reach the bound fields. Tests build their content, hand it to the
 * fixture's open, then type, press and click. What the window wrote is read from the fixture's
 * row, and how it ended from its outcome. Lists are filled from database tables, so their rows are
 * inserted before the window opens.
 */
#include <atomic>

#include "runtime/os/thread.h"
#include "runtime/ui/mover.h"
#include "runtime/ui/window.h"
#include "support/workstation.h"

namespace zolta {

namespace {

using namespace testing;

// Holds the window under test and the data bound to it. The outcome is empty while the window
// runs, then true if it was completed and false if it was cancelled.
class Windows : public support::Workstation {
protected:
    // Expects nothing to be handed back when the user leaves at the end of a test. The timer test
    // calls leaves itself first and ignores the result.
    ~Windows() override { EXPECT_THAT(user.leaves(), IsEmpty()); }

    // The set_up step is for calls that need the window to exist but not yet to run, such as
    // on_cancel and every; an empty one is skipped.
    void open(ui::Control content, std::function<void()> set_up = {})
    {
        window.emplace("Prueba", content);
        if (set_up)
            set_up();
        user.opens([this] { outcome = window->run(); });
    }

    // Completes the window once the required fields are filled; otherwise it stays open. The
    // void() gives both arms of the conditional the same type.
    ui::Control ok_button()
    {
        return ui::Button{"?OK", "&Aceptar", [this] { window->has_required_fields() ? window->complete() : void(); }}
            .as_default();
    }

    // The numbers are padded to four digits so that their order as text is their order as numbers:
    // 7 becomes "0007" and sorts before "0010". Number 700 alone is called Zapata, which gives a
    // search by name a single target.
    void insert_third_parties(int count)
    {
        db::Transaction transaction;
        for (int number = 1; number <= count; ++number)
            db::insert(PRO{.IDTERCERO = format(number, "n04"), .RAZONSOCIAL = number == 700 ? "Zapata" : "Abad"});
        transaction.commit();
    }

    std::optional<ui::Window> window;
    std::optional<bool> outcome;
    FAF row;
    ui::Browse<PRO> parties{"?List", {{"Código", &PRO::IDTERCERO, "s20"}, {"Nombre", &PRO::RAZONSOCIAL, "s60"}}};
    ui::Browse<CDH> days_off{"?Days", {{"Fecha", &CDH::FECHA, "d6."}}};
};

// The entry is still being typed in when Alt+A arrives, so the 25 must reach row.VALOR before the
// button completes the window.
TEST_F(Windows, AMnemonicActsBeforeTheNextKey)
{
    open(ui::Column{ui::Entry{"?Value", "Valor :", row.VALOR, "n-15.2"}, ok_button()});
    user.types("25");
    user.presses("Alt+A");
    EXPECT_EQ(outcome, true);
    EXPECT_EQ(row.VALOR, 25);
}

// "Unir" marks no letter and still answers to Alt+U. "&Anular" and "&Aceptar" both mark the A: the
// default button keeps it and the other answers to Alt+N. The third key completes the window, so
// it adds nothing to `pressed`.
TEST_F(Windows, EveryButtonGetsAMnemonicOfItsOwn)
{
    std::string pressed;
    const auto button = [&](const char* text, const char* mark) {
        return ui::Button{"", text, [&pressed, mark] { pressed += mark; }};
    };
    open(ui::Row{button("Unir", "u"), button("&Anular", "n"), ok_button()});
    for (const char* key : {"Alt+U", "Alt+N", "Alt+A"})
        user.presses(key);
    EXPECT_EQ(pressed, "un");
    EXPECT_EQ(outcome, true);
}

TEST_F(Windows, BadOrMissingInputKeepsTheFocusAndWhatWasTyped)
{
    open(ui::Column{
        ui::Tabs{ui::Tab{"Pago", ui::Form{ui::Entry{"?Value", "Valor :", row.VALOR, "n-15.2"},
                                          ui::Entry{"?Date", "Fecha :", row.F_CHEQUE, "d6."},
                                          ui::Entry{"?Hidden", "Oculto :", row.N_CBTE, "s16"}.required().visible_when(
                                              [] { return false; })}},
                 ui::Tab{"Banco", ui::Entry{"?Bank", "Banco :", row.BANCO, "s4"}.required()}},
        ok_button()});

    user.types("Valor :", "1234.5");
    EXPECT_EQ(user.reads("Valor :"), "1,234.50");
    // February has no 31st, so the button must leave the focus on the date and its text as typed,
    // for the user to correct.
    user.types("Fecha :", "31.02.2026");
    user.clicks("Aceptar");
    EXPECT_EQ(user.focus(), "?Date");
    EXPECT_EQ(user.reads("?Date"), "31.02.2026");

    user.enters("?Date", "28.02.2026");
    // With the date corrected, the empty required field on the other tab comes up. ?Hidden is
    // required and empty as well, but is not asked for because it is not visible.
    EXPECT_EQ(user.focus(), "?Bank");
    user.enters("?Bank", "BOGOTA");
    EXPECT_EQ(outcome, true);
    EXPECT_EQ(row.VALOR, 1234.5);
    EXPECT_EQ(row.F_CHEQUE, Date::from(2026, 2, 28));
    EXPECT_EQ(row.BANCO, "BOGO");
}

// The condition reads row.FORMAPAGO, so the typed text must be in the row before accept_if runs.
// "XX" is refused and the click on the button does not count. "CH" is accepted and makes the bank
// visible in time to be the next field.
TEST_F(Windows, AnAcceptDecidesWhichFieldComesNextAndCanBeRefused)
{
    int pressed = 0;
    open(
        ui::Column{ui::Entry{"?Form", "Forma :", row.FORMAPAGO, "s16"}.accept_if([&] { return row.FORMAPAGO != "XX"; }),
                   ui::Entry{"?Bank", "Banco :", row.BANCO, "s4"}.visible_when([&] { return row.FORMAPAGO == "CH"; }),
                   ui::Button{"?Go", "Seguir", [&] { ++pressed; }}});

    user.types("?Form", "XX");
    user.clicks("Seguir");
    EXPECT_EQ(pressed, 0);
    user.types("?Form", "CH");
    EXPECT_EQ(user.focus(), "?Bank");
}

// The first answer, no, must leave the window open, since the click on "Salir" after it still has
// to find its button. The handler is set through set_up because it needs the window.
TEST_F(Windows, CancellingCanBeRefusedAndAFailingHandlerIsReported)
{
    open(ui::Row{ui::Button{"?Fail", "Fallar", [] { throw std::runtime_error{"se rompió"}; }},
                 ui::CloseButton{"?Close", "Salir"}},
         [&] { window->on_cancel([] { return ui::confirm("¿Salir?", "Prueba"); }); });

    user.clicks("Fallar");
    EXPECT_EQ(user.dismisses_message(), "se rompió");
    user.presses("Esc");
    user.answers(ui::Answer::no);
    user.clicks("Salir");
    user.answers(ui::Answer::yes);
    EXPECT_EQ(outcome, false);
}

TEST_F(Windows, MessagesWaitForTheTransactionAndComeInOrder)
{
    user.opens([] {
        db::Transaction transaction;
        ui::message("uno|dos");
        ui::stop("tres");
        db::insert(MND{"A"});
        transaction.commit();
    });
    // Checked before a message is dismissed: the row is there, so the messages did not hold up the
    // commit. The bar in the first text comes out as a line break.
    EXPECT_TRUE(db::exists("MND"));
    EXPECT_EQ(user.dismisses_message(), "uno\ndos");
    EXPECT_EQ(user.dismisses_message(), "tres");
}

TEST_F(Windows, AListReadsAPageAtATimeInBothDirections)
{
    insert_third_parties(1000);
    open(parties.control());
    EXPECT_THAT(user.rows("?List"), SizeIs(Lt(100)));

    // More steps than the rows held at first, fewer than 100, so the list must read on: 1 + 120 is
    // 0121, and backwards from the end 1000 - 120 is 0880.
    for (int times = 0; times < 120; ++times)
        user.presses("Down");
    EXPECT_EQ(user.highlighted("?List")[0], "0121");
    user.presses("End");
    for (int times = 0; times < 120; ++times)
        user.presses("Up");
    EXPECT_EQ(user.highlighted("?List")[0], "0880");
    // Goes to the first number that begins with the typed text, 0500.
    user.types("05");
    EXPECT_EQ(user.highlighted("?List")[0], "0500");
}

TEST_F(Windows, AListKeepsItsHighlightThroughARefreshAndAnotherOrder)
{
    insert_third_parties(1000);
    open(ui::Column{parties.control(), ui::Button{"?Reload", "Refrescar", [&] { parties.reload(); }},
                    ui::Button{"?Name", "Por Nombre", [&] { parties.order_by("RAZONSOCIAL"); }},
                    ui::Button{"?Bad", "Filtrar", [&] { parties.where("NOTHING = 1"); }}});

    user.highlights("?List", "0007");
    // Removes 0001 to 0003, so the highlighted row moves up from seventh to fourth place; the
    // highlight must follow the row and not the place.
    db::execute("DELETE FROM PRO WHERE IDTERCERO < '0004'");
    user.clicks("Refrescar");
    user.clicks("Por Nombre");
    EXPECT_EQ(user.highlighted("?List")[0], "0007");

    // The condition names no real column. After the message the list must still work, as the next
    // refresh shows.
    user.clicks("Filtrar");
    user.dismisses_message();
    // With the highlighted row itself gone, the highlight goes to the next one. The neighbours
    // share the name Abad, so their number decides which that is.
    db::execute("DELETE FROM PRO WHERE IDTERCERO = '0007'");
    user.clicks("Refrescar");
    EXPECT_EQ(user.highlighted("?List")[0], "0008");

    user.types("zap");
    EXPECT_THAT(user.highlighted("?List"), ElementsAre("0700", "Zapata"));
}

// The date typed is the middle one of the three, so neither the first row nor the last would pass
// for it.
TEST_F(Windows, AListInOrderOfDateGoesToTheDateTyped)
{
    for (const int days : {0, 1, 2})
        db::insert(CDH{.CAJA = "01", .FECHA = the_day + days});
    days_off.order_by("FECHA");
    open(days_off.control());

    user.types("11.03.2026");

    EXPECT_THAT(user.highlighted("?Days"), ElementsAre("11.03.2026"));
}

// Delete can be used once something has been pressed, so the first Del does nothing. Ins and
// Return then add "i" and "c", and the second Del adds "d".
TEST_F(Windows, ListKeysPressOnlyTheButtonsThatCanBeUsed)
{
    insert_third_parties(1);
    std::string pressed;
    parties.update_buttons("?Insert", "?Change", "?Delete");
    open(ui::Column{
        parties.control(), ui::Button{"?Insert", "Insertar", [&] { pressed += 'i'; }},
        ui::Button{"?Change", "Cambiar", [&] { pressed += 'c'; }},
        ui::Button{"?Delete", "Borrar", [&] { pressed += 'd'; }}.enabled_when([&] { return !pressed.empty(); })});
    for (const char* key : {"Del", "Ins", "Return", "Del"})
        user.presses(key);
    EXPECT_EQ(pressed, "icd");
}

TEST_F(Windows, RowsAreMarkedAndMoved)
{
    const ui::ListColumns<MND> columns{{"Moneda", &MND::MONEDA}};
    ui::MarkingList<MND> marks{"?Marks", columns};
    // The comparison keeps the chosen rows in order: C is moved first, yet the column reads A, B,
    // C once the others follow.
    ui::Mover<MND> mover{columns, [](const MND& a, const MND& b) { return a.MONEDA < b.MONEDA; }};
    marks.assign({{"A"}, {"B"}, {"C"}});
    mover.offered.assign(marks.rows());
    open(ui::Column{marks.control(4), mover.control("Libres", "Elegidas", {"?1", "?2", "?3", "?4"})});

    user.marks("?Marks", "B");
    EXPECT_THAT(marks.marked(), ElementsAre(Field(&MND::MONEDA, "B")));
    // Return takes the mark off again, as B is still the highlighted row.
    user.presses("Return");
    EXPECT_FALSE(marks.any_marked());
    user.highlights("?Offered", "C");
    user.presses("Return");
    user.clicks(">>");
    EXPECT_THAT(user.column("?Chosen", "Moneda"), ElementsAre("A", "B", "C"));
    EXPECT_THAT(user.rows("?Offered"), IsEmpty());
    user.presses("Esc");
}

// The handler opens a message, and the timer must not fire again while that message is showing;
// without the rest, the ticks would pile up further messages.
TEST_F(Windows, TheTimerRestsWhileAWindowOpenedFromItsOwnIsShowing)
{
    std::atomic<int> ticks = 0;
    open(ui::Label{"Esperando"}, [&] { window->every(1, [&] { ++ticks, ui::message("tic"); }); });
    user.turns_to("ZOLTA");
    shell("sleep 0.1");
    EXPECT_EQ(ticks, 1);
    user.leaves();
}

TEST_F(Windows, AWindowOfAnotherThreadWorksBesideAModalOne)
{
    // Atomic because the other thread writes it and the test's thread reads it.
    std::atomic<int> typed = 0;
    const auto calculator = [&] {
        int number = 0;
        ui::Window{"Aparte", ui::Entry{"?Number", "Número :", number, "n5"}}.run();
        typed = number;
    };
    open(ui::Button{"?Go", "Abrir", [&] { os::start_thread(calculator, 25'000), ui::message("modal"); }});

    user.clicks("Abrir");
    user.turns_to("Aparte");
    user.types("?Number", "42");
    user.presses("Esc");
    // The number is copied after run returns, so the test waits for the thread to end and not just
    // for its window to close.
    while (os::threads_running())
        user.title();
    EXPECT_EQ(typed, 42);
    EXPECT_EQ(user.dismisses_message(), "modal");
}

} // namespace

} // namespace zolta
