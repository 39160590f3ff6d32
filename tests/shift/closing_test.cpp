/*
 * Plays a cashier who counts, closes and reports a shift, and compares the figures on the screen,
 * on paper and in the exported file. The first fixture builds a shift with known receipts, which
 * the tests extend before they open a window; the second sets up cashiers assigned to several
 * desks and shifts. Reports are asked for from the window that is open, so a window has to come
 * first. The figures expected follow from the receipts, so a change to a fixture changes them too.
 */
#include "support/club.h"

namespace zolta {

namespace {

using namespace testing;
using support::Texts;

/// A shift that began with 200 in cash, took 1,300.50 more and 700 by card, and refunded 100.
struct ShiftClosing : support::Club {
    // The cash on hand is 200 + 1,300.50 - 100 = 1,400.50. The base counts as cash taken, which is
    // why the cash line reads 1,500.50. The receipt numbers 9, 10 and 11 come back in the ranges
    // by prefix on the tape.
    ShiftClosing()
    {
        db::insert(BCO{"07", "Banco del Río"});
        open_desk({.base = 200});
        sale().line("CENA", 1300.5).paid({.FORMAPAGO = "EF", .VALOR = 1300.5, .N_CBTE = "10"}).complete();
        sale().line("CENA", 700).paid({.FORMAPAGO = "TC", .BANCO = "07", .VALOR = 700, .N_CBTE = "9"}).complete();
        expense().line("GAS", 100).paid({.FORMAPAGO = "DEV", .VALOR = 100, .N_CBTE = "11"}).complete();
    }

    // Presses the button of the window now open, and returns the printed lines; an empty
    // destination leaves the choice as it stands.
    Texts report(const std::string& destination = {})
    {
        user.clicks("Reportes");
        return user.prints(destination).lines();
    }

    // Relies on the desk having been opened in the constructor, since the first row is read
    // without a check.
    static bool is_closed() { return db::first<SCJ>()->ESTADO == opening_state::closed; }
};

TEST_F(ShiftClosing, TheCountShowsTheShiftAndPrintsItsCreditsFirst)
{
    // A closing of the day before; its 999 must not turn up among the rows of this shift.
    db::insert(CIE{"01", no_shift, the_day - 1, "CS", 999});
    set_system_variable("Zolta:WinCuadre", 1);
    user.opens(zolta::WINCUADRE); // with no trace yet
    EXPECT_EQ(user.reads("?Cash"), "1,400.50");
    EXPECT_THAT(user.rows("?List"),
                ElementsAre(Texts{"DEV", "Devolución", "0.00", "100.00"}, Texts{"EF", "Efectivo", "1,500.50", "0.00"},
                            Texts{"TC", "Tarjeta", "700.00", "0.00"}));

    // Made while the window is open, so the figures must be worked out anew on the click: 1,400.50
    // + 50 = 1,450.50. Counting does not close the shift.
    sale().line("CENA", 50).paid("EF", 50).complete();
    user.clicks("Cuadrar la Caja");
    EXPECT_THAT(user.reads_log(),
                AllOf(Contains("Para el Cuadre de Caja10.03.2026"), Contains(StartsWith("MEJ ACTUAL"))));
    EXPECT_EQ(user.reads("?Cash"), "1,450.50");
    EXPECT_FALSE(user.can_use("Cuadrar la Caja"));
    EXPECT_FALSE(is_closed());

    // This print puts money taken under the debits and money refunded under the credits, the
    // reverse of the list on the screen. The total is 1,550.50 + 700 = 2,250.50.
    EXPECT_THAT(report("Archivo"),
                IsSupersetOf({"1,550.50 100.00 1,450.50", "Tipo de Pago Créditos Débitos", "DE Devolución 100.00 0.00",
                              "TC Tarjeta Banco del Río 0.00 700.00", "Totales 100.00 2,250.50"}));
    EXPECT_THAT(lines_of(file("reporte.syt")),
                ElementsAre("000000000100.00,,,Devolución,000000000000.00,DEV,", _,
                            "000000000000.00,Banco del Río,,Tarjeta,000000000700.00,TC,"));
}

TEST_F(ShiftClosing, TheClosingIsPrintedOnAPageOrOnTapeAndLaterAsADuplicate)
{
    // Annulled, so its 5 and 5 stay out of the sums, which remain 1,500.50 + 700 = 2,200.50, but
    // it counts as the one annulled receipt. The next one belongs to another shift and must not
    // count at all.
    sale().paid("EF", 5).paid("TC", 5).complete().with(&FACJ::ANULADO, annulled_mark);
    sale().paid({.FORMAPAGO = "EF", .TURNO = "T2", .N_CBTE = "77"}).with(&FACJ::ANULADO, annulled_mark);
    // The small letters must not make a group of their own: card receipt 9 and cash receipt 10
    // share the range RC 9 to 10.
    db::execute("UPDATE JFP SET PREFIJO = 'rc' WHERE FORMAPAGO = 'TC'");
    db::execute("UPDATE JFP SET PREFIJO = 'CE' WHERE FORMAPAGO = 'DEV'");
    const auto stored_lines = IsSupersetOf({"DE Devolución 0.00 100.00", "EF Efectivo 1,500.50 0.00",
                                            "TC Tarjeta Banco del Río 700.00 0.00", "TOTALES : 2,200.50 100.00"});

    user.opens(zolta::WINCIERRE);
    EXPECT_FALSE(is_closed());
    user.clicks("Cierre de Caja");
    EXPECT_TRUE(is_closed());
    EXPECT_FALSE(user.can_use("Cierre de Caja"));
    EXPECT_THAT(report(), AllOf(stored_lines, Contains("Movimiento de Efectivo : 1,500.50 100.00 1,400.50")));

    // Switches the report from the page to the narrow tape, where the card's name and its amounts
    // take two lines.
    set_desk_variable("Cdj:RptCierre", 1);
    EXPECT_THAT(report("Archivo"), IsSupersetOf({"1,500.50 100.00 1,400.50", "TC Tarjeta Banco del Río", "700.00 0.00",
                                                 "Prefijo : CE 00000011 00000011", "Prefijo : RC 00000009 00000010",
                                                 "Anulados : 1", "2,200.50 100.00"}));
    EXPECT_THAT(lines_of(file("reporte.syt")), AllOf(SizeIs(3), Each(EndsWith(",32,,0,0,37,0,"))));
    user.clicks("Salir");

    // The current opening date moves on a day, so the duplicate has to go by the date and cashier
    // typed into the window to find the stored closing.
    GLO.FEC_APERT = the_day + 1;
    db::insert(USJ{.USUARIO = "LUIS", .NOMBRE = "Luis Gil"});
    user.opens(zolta::CAJ600);
    user.types("Cajero :", "LUIS");
    user.types("Fecha de Apertura :", "10.03.2026");
    EXPECT_THAT(report(), AllOf(stored_lines, Contains("1,500.50 100.00 1,400.50"), Contains(HasSubstr("Duplicado")),
                                Contains(EndsWith("Turno: NN Fecha de Apertura: 10.03.2026")),
                                Contains(EndsWith("Cajero : Luis Gil"))));
}

TEST_F(ShiftClosing, AFailedClosingShowsNoFiguresAndCanBeRepeated)
{
    user.opens(zolta::WINCIERRE);
    // Makes the statement that marks the shift as closed fail. The figures must then vanish from
    // the window, so that they are not taken for a finished closing.
    refuse("UPDATE SCJ");
    user.clicks("Cierre de Caja");
    EXPECT_EQ(user.dismisses_message(), "90 refused by the test");
    EXPECT_THAT(user.rows("?List"), IsEmpty());
    EXPECT_EQ(user.reads("?Cash"), "0.00");

    // The closing goes through despite this refusal; it is the tape report below that runs into
    // it.
    refuse("JOIN JFP");
    user.clicks("Cierre de Caja");
    EXPECT_TRUE(is_closed());
    user.clicks("Salir");

    user.opens(zolta::CAJ610RTIRILLA);
    user.accepts_device();
    EXPECT_EQ(user.dismisses_message(), "refused by the test");
    EXPECT_FALSE(completed());
}

TEST_F(ShiftClosing, NeitherAViewerNorAStrangerCanClose)
{
    set_rights("Zolta:WinCierre", {.view = true});
    user.opens(zolta::WINCIERRE);
    EXPECT_FALSE(user.can_use("Cierre de Caja"));
    user.clicks("Salir");

    // Without a user on record neither window opens. The first of the messages is dismissed
    // unread, and the second is the one whose caption is checked.
    db::execute("DELETE FROM USJ");
    for (const auto& [window, caption] :
         {std::pair{&zolta::WINCIERRE, "!Revise error 7"}, {&zolta::WINCUADRE, "Error 7"}}) {
        user.opens(window);
        user.dismisses_message();
        EXPECT_EQ(user.reads_message().caption, caption);
        user.dismisses_message();
        EXPECT_EQ(user.title(), "");
    }
}

TEST_F(ShiftClosing, EachPageCarriesTheTotalsUpToItsEnd)
{
    // Forms 10 to 44 make 35 lines of 10 and 1. The first page ends at 31 * 10 = 310, and the
    // second carries on to 350, where its own four lines would give just 40.
    for (int form = 10; form < 45; ++form) // 31 lines fit a page
        db::insert(CIE{"01", no_shift, the_day, concat(form), 10, 1});
    user.opens(zolta::CAJ610R);
    EXPECT_THAT(user.prints().pages,
                ElementsAre(Contains("TOTALES : 310.00 31.00"), Contains("TOTALES : 350.00 35.00")));
}

// LUIS has two assignments, the morning at the bar and the afternoon at desk 01, while the current
// shift is the morning. The shift a window shows therefore tells which assignment it went by.
struct ClosingsByCashier : support::Club {
    ClosingsByCashier()
    {
        GLO.TURNO = "AM";
        db::insert(CDJ{.CAJA = "00", .DESCRIPCION = "Bar"});
        db::insert(TUJ{"AM", "Mañana", TimeOfDay::from(7, 0), TimeOfDay::from(15, 0)});
        db::insert(TUJ{"PM", "Tarde", TimeOfDay::from(15, 0), TimeOfDay::from(23, 0)});
        db::insert(USJ{.USUARIO = "LUIS", .NOMBRE = "Luis Gil"});
        for (const UTJ& each : {UTJ{"00", "AM", "LUIS"}, UTJ{"01", "PM", "LUIS"}, UTJ{"01", "AM", "ANA"}})
            db::insert(each);
    }
};

TEST_F(ClosingsByCashier, TheShiftFollowsTheCashierTypedOrTheAssignmentChosen)
{
    user.opens(zolta::CAJ600);
    user.types("Cajero :", "LUIS");
    // His assignment at this desk, 01, is the afternoon, and it wins over the current morning
    // shift.
    EXPECT_EQ(user.reads("Turno :"), "PM");

    user.types("Cajero :", "B"); // nobody: the selection opens on the next user
    EXPECT_THAT(user.rows("?List"), ElementsAre(Texts{"00", "Bar", "AM", "Mañana", "07:00", "15:00"},
                                                Texts{"01", "Restaurante", "PM", "Tarde", "15:00", "23:00"}));
    // Leaving the selection without a choice must keep the shift found before.
    user.presses("Esc");
    EXPECT_EQ(user.focus(), "?glo:usuariocdj");
    EXPECT_EQ(user.reads("Turno :"), "PM");

    // The bar's assignment is for another desk and can be had only by choosing it, which changes
    // the shift to the morning.
    user.presses("F4");
    user.highlights("?List", "Bar");
    user.clicks("Selecionar");
    EXPECT_EQ(user.reads("Turno :"), "AM");
    user.clicks("Salir");

    // The cashier chosen before is still in place when the window opens again.
    user.opens(zolta::CAJ600);
    EXPECT_EQ(user.reads("?USJ:NOMBRE"), "Luis Gil");
}

} // namespace

} // namespace zolta
