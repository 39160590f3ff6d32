/*
 * Works the main screen as a cashier does, by keyboard and mouse, and compares lists, totals and
 * buttons with the stored rows. Sales are mostly created in the database first and the counter
 * opened afterwards, so that the screen reads them as it opens; changes made later show after a
 * refresh, a search or the timer. Documents appear by number, counted from 1 in the order of
 * creation, which is how the tests tell them apart.
 */
#include "counter.h"

namespace zolta {

namespace {

using namespace testing;

struct MainScreen : Counter {
    support::Texts numbers() { return user.column(documents, "Factura"); }

    /// Types into one field after another, leaving each with Enter.
    void enters(const support::Texts& fields)
    {
        for (const std::string& text : fields) {
            user.types(text);
            user.presses("Return");
        }
    }
};

TEST_F(MainScreen, AWholeSaleByKeyboard)
{
    db::execute("UPDATE CDJ SET IND_BALANCEO = '2', TIPO_P = 'A', IND_SOLICITA = 'N'");
    open_counter();
    user.presses("F6");
    enters({"FV"});
    user.presses("Tab");
    enters({"S1", "Mesa 4"});
    for (const auto& [article, quantity] : {std::pair{"CAFE", "2"}, {"VINO", "1"}}) {
        user.presses("F7");
        enters({article, quantity});
        user.presses("Return");
    }
    EXPECT_EQ(user.reads("Saldo :"), "53,360.00"); // 46,000 and its 16%

    user.presses("F8");
    // The 10 is a percentage: 10% of 46,000 is stored as a payment of 4,600. It lowers the taxed
    // amount to 41,400 and the tax to 6,624, but not the bill, which totals 46,000 + 6,624 =
    // 52,624.
    enters({"DS", "10"});
    user.presses("F8");
    enters({"EF", "20000"});
    user.presses("Return");
    user.presses("F8");
    // No amount is typed, so the form proposes what is still owed: 52,624 - 4,600 - 20,000 =
    // 28,024.
    enters({"TC"});
    user.presses("Return");
    EXPECT_EQ(user.reads("Saldo :"), "0.00");
    EXPECT_THAT(user.column(items, "Total"), ElementsAre("6,000.00", "40,000.00", "6,624.00")); // 16% of 41,400

    user.presses("F9");
    user.prints();
    EXPECT_THAT(numbers(), IsEmpty());
    EXPECT_THAT(listed(db::select<FACJ>(""), &FACJ::FACTURA, &FACJ::TOTAL_FRA, &FACJ::VALOR_PAGADO, &FACJ::ESTADO),
                ElementsAre("101 52624 52624 1"));
    EXPECT_THAT(listed(db::select<FAF>("ORDER BY CNSFAF"), &FAF::FORMAPAGO, &FAF::VALOR, &FAF::N_CBTE),
                ElementsAre("DS 4600 501", "EF 20000 502", "TC 28024 503"));
    EXPECT_EQ(stock_of("CAFE"), 98);
    EXPECT_EQ(stock_of("VINO"), 99);
    EXPECT_EQ(cash(), 20000);
}

TEST_F(MainScreen, ALineIsWrittenOnlyTogetherWithItsOpenDocument)
{
    const auto bill = sale().line("CENA", 100).paid("EF", 60);
    // Looks at the stored payment after each refusal: it must still be 60, not the 70 typed into
    // the form.
    const auto is_refused_with = [&](const std::string& text) {
        user.clicks("Aceptar");
        EXPECT_EQ(user.dismisses_message(), text);
        EXPECT_EQ(bill.payments()[0].VALOR, 60);
    };
    open_counter();
    user.clicks("?Change:3");
    user.types("Valor :", "70");

    // The payment is written together with its document, so refusing the document's update has to
    // undo the payment too.
    refuse("UPDATE FACJ");
    is_refused_with("90 refused by the test");
    refuse_nothing();
    // Changes the row behind the open form, which notices on saving that it is no longer the one
    // it read.
    db::execute("UPDATE FAF SET FORMAPAGO = 'TC'");
    is_refused_with("Otra estación cambió este registro");
    user.presses("Esc");

    user.clicks("?Change:3");
    bill.complete();
    is_refused_with("La Factura 1 ya no está abierta");
}

TEST_F(MainScreen, DoesNotOpenAtADeskThatFailsItsChecks)
{
    db::execute("DELETE FROM SCJ");
    open_counter();
    user.dismisses_message();
    EXPECT_EQ(user.title(), "");

    // An unknown desk brings two messages, the failed check and then the summary, and again no
    // window opens.
    GLO.CAJA = "99";
    open_counter();
    user.dismisses_message();
    EXPECT_THAT(user.reads_message().caption, StartsWith("!Revise error "));
    EXPECT_EQ(user.dismisses_message(), "Corrija errores ");
    EXPECT_EQ(user.title(), "");
}

TEST_F(MainScreen, ShowsTheOpenDocumentsAndSearchesAllOfThem)
{
    // The GAS line adds to the items' total of 320 but counts against the balance, as the refund
    // does against the payments: 300 - 20 - 100 + 30 = 210.
    sale().line("CENA", 300).line("GAS", 20).paid("EF", 100).paid("DEV", 30);
    sale("S2").with(&FACJ::DESTINO, "Mesa 'A'").line("CENA", 50).paid("EF", 50).complete();
    sale("S2").with(&FACJ::CAJA, "02");
    open_counter();
    EXPECT_THAT(numbers(), ElementsAre("1"));
    EXPECT_EQ(user.reads("?glo:nombrepac"), "Sofía Mora");
    EXPECT_EQ(user.reads("?loc:total_i"), "320.00");
    EXPECT_EQ(user.reads("?loc:total_p"), "70.00");
    EXPECT_EQ(user.reads("Saldo :"), "210.00");

    // A search also finds completed documents, but not the third one, which belongs to desk 02.
    // The quotes in Mesa 'A' must reach the database as part of the value.
    for (const auto& [criterion, value, found] :
         {std::tuple{"Tercero", "S2", "2"}, {"Razion Social", "Sofía Mora", "1"}, {"Destino", "Mesa 'A'", "2"}}) {
        search(criterion, value);
        EXPECT_THAT(numbers(), ElementsAre(found));
    }

    // The refused text contains the placeholder, which shows that the value is passed separately;
    // the message spells the condition out with the value in it. After the failure the list goes
    // back to the last search that worked, the one for document 2.
    refuse("IDTERCERO = ?");
    search("Tercero", "S1");
    EXPECT_EQ(user.dismisses_message(), "CAJA = '01' AND IDTERCERO = 'S1'");
    user.clicks("Refrescar");
    EXPECT_THAT(numbers(), ElementsAre("2"));
}

TEST_F(MainScreen, ADocumentThatIsNotOpenCanOnlyBeSeenAndReprinted)
{
    db::execute("UPDATE FPF SET FORMATO = 'FACFZ' WHERE FORMAPAGO = 'TC'");
    // The total of 7 contradicts the line of 50 on purpose: if showing or refreshing the closed
    // document recalculated it, the 7 would be gone.
    const auto closed = sale().line("CENA", 50).paid("EF", 20).paid("TC", 30).closed().with(&FACJ::TOTAL_FRA, 7);
    sale().line("CENA", 50).paid("EF", 50).with(&FACJ::ANULADO, annulled_mark);
    open_counter();
    search("Tercero", "S1");
    for (const auto& [key, standing] : {std::pair{"End", "Anulada"}, {"Home", "Cerrada"}}) {
        user.presses(key);
        EXPECT_EQ(user.reads("?Standing"), standing);
        for (const char* button : {"Cerrar Factura", "Unir", "Dividir", "?Insert", "?Delete", "?Insert:3", "?Delete:3"})
            EXPECT_FALSE(user.can_use(button)) << button;
        user.clicks("?Change:2");
        EXPECT_TRUE(user.sees("View Record"));
        user.presses("Esc");
    }
    user.clicks("Refrescar");
    EXPECT_EQ(stored(closed).TOTAL_FRA, 7);

    user.clicks("Imprimir");
    EXPECT_THAT(user.prints().text(), HasSubstr("Recibo de Caja"));
    // The highlighted payment decides which paper is reprinted: TC has the format FACFZ and gives
    // another one than EF.
    user.highlights(payments, "TC");
    user.clicks("Imprimir");
    EXPECT_THAT(user.prints().text(), HasSubstr("PREFACTURA"));
}

TEST_F(MainScreen, APaymentCountsByItsFormsNatureInAnyLetterCaseAndWithoutOneForNothing)
{
    db::execute("UPDATE FPF SET NTZ = 'db', FORMATO = 'FACFZ' WHERE FORMAPAGO = 'EF'");
    // This form of payment has no NTZ, so its 100 counts as 0 on the screen and on the receipt,
    // and the sale of 100 still needs the EF payment.
    db::insert(FPF{.FORMAPAGO = "VALE", .DESCRIPCION = "Vale", .TIPO_FP = "No"});
    db::insert(JFP{.CAJA = "01", .FORMAPAGO = "VALE", .PREFIJO = "RC"});
    sale().line("CENA", 100);
    open_counter();
    for (const char* form : {"VALE", "EF"}) {
        user.presses("F8");
        enters({form, "100"});
        user.presses("Return");
    }
    EXPECT_EQ(user.reads("?loc:total_p"), "100.00");
    EXPECT_EQ(user.reads("Pagado :"), "100.00");
    EXPECT_EQ(user.reads("Saldo :"), "0.00");

    user.presses("F9");
    EXPECT_THAT(user.prints().lines(), IsSupersetOf({"Efectivo 100", "Vale 0", "TOTAL : 100"}));
}

TEST_F(MainScreen, TheTimerShowsWhatOthersDoAndKeepsTheHighlight)
{
    const auto first = sale(), mine = sale("S2");
    own::GLO.TIMER = 5;
    open_counter();
    user.presses("Down");
    {
        // One transaction makes the three changes visible at once, so the list cannot be caught
        // halfway between them.
        db::Transaction elsewhere;
        first.complete();
        mine.line("CENA", 50);
        sale();
        elsewhere.commit();
    }
    // Waits for the timer to drop document 1, giving up after 1000 looks with a pause of 0.02
    // seconds each, so a failure ends in the check below and not in a hang.
    for (int look = 0; look < 1000 && numbers().front() == "1"; ++look)
        shell("sleep 0.02");

    EXPECT_THAT(numbers(), ElementsAre("2", "3"));
    // Document 2 moved from the second row to the first, and the highlight followed the document,
    // not the row.
    EXPECT_EQ(user.reads("?glo:nombrepac"), "Sergio Paz");
}

TEST_F(MainScreen, ItemsAndPendingCommitmentsAreThoseOfTheHighlightedDocument)
{
    db::insert(FCT{.CNSFCT = "F1", .COMPANIA = "01", .CLASE = "C", .IDTERCERO = "S2", .VR_TOTAL = 80});
    sale().line("CENA", 50);
    sale("S2").line("VINO", 70);
    open_counter();
    user.presses("Down");

    user.clicks("Items");
    EXPECT_THAT(user.prints().text(), AllOf(HasSubstr("Vino tinto"), Not(HasSubstr("Cena"))));
    user.clicks("Pendientes");
    EXPECT_EQ(user.reads("Saldo :"), "80.00");
}

TEST_F(MainScreen, RightsRulesAndVariablesTakeButtonsAway)
{
    set_rights("Zolta:BrwFACJ", {.add = true, .change = true});
    set_control_rule("Zolta:BrwFACJ", "?Button12", "1D");
    set_control_rule("Zolta:BrwFACJ", "?Insert:3", "1");
    set_desk_variable("Cdj:UnirCuentas", 0);
    set_system_variable("FAIJ:Hide_Boton ", 1);
    sale().line("CENA", 50);
    sale().line("CENA", 50).paid("EF", 50);
    open_counter();
    EXPECT_FALSE(user.sees("?Delete") || user.sees("?Delete:2") || user.sees("?Delete:3") || user.sees("Unir"));
    EXPECT_TRUE(user.can_use("?Insert"));

    // The first sale has no payment and keeps its item button; the second has one, and there the
    // variable hides it.
    user.presses("Down");
    EXPECT_FALSE(user.sees("?Insert"));
    // The keys must fall with their buttons: if one still worked, another window's title would
    // show.
    for (const char* key : {"Ins", "F7", "F8", "F9"})
        user.presses(key);
    EXPECT_EQ(user.title(), "Movimientos de Caja");
}

TEST_F(MainScreen, TheModificationModeListsClosedDocumentsThatAreNotBilled)
{
    GLO.DRIVERPEGAR = "|| '' ||";
    // Numbers 1 to 3 qualify. Number 4 is billed under 7, 5 is annulled, 6 dates from the day
    // before, and 7 is completed but not closed. The search by customer further down brings in 4
    // to 6 and still leaves out 7.
    sale().paid("EF", 1).closed();
    sale().closed();
    sale().paid({.FORMAPAGO = "CS", .ESTADO = payment_state::deferred}).closed();
    sale().paid({.FORMAPAGO = "CS", .CNSFCT = "7"}).closed();
    sale().closed().with(&FACJ::ANULADO, annulled_mark);
    sale().closed().with(&FACJ::F_EMISION, the_day - 1);
    sale().paid("EF", 1).complete();

    GLO.F_F = the_day + 5;
    user.opens(zolta::WINMODFACJ);
    user.clicks("?Button6");
    // The end date lies five days ahead, so this first confirmation just brings it back to the
    // current day; the second one opens the list.
    user.clicks("Aceptar");
    EXPECT_EQ(user.reads("?GLO:F_F"), "10.03.2026");
    user.clicks("Aceptar");
    EXPECT_THAT(numbers(), ElementsAre("1", "2", "3"));
    EXPECT_FALSE(user.can_use("Cerrar Factura") || user.can_use("Unir") || user.can_use("Dividir"));
    EXPECT_TRUE(user.can_use("?Insert:3"));
    search("Tercero", "S1");
    EXPECT_THAT(numbers(), ElementsAre("1", "2", "3", "4", "5", "6"));
    user.highlights(documents, "5");
    EXPECT_FALSE(user.can_use("?Insert:3"));
    user.presses("Esc");

    // The period that was open is marked 1 and the new one starts 22 days later, so none of the
    // documents falls into an open period.
    db::execute("UPDATE CAI SET ESTADO = '1'");
    db::insert(CAI{"01", "01", "2026", "04", the_day + 22, the_day + 51, "0"});
    user.clicks("Aceptar");
    EXPECT_THAT(numbers(), IsEmpty());
}

TEST_F(MainScreen, TheCalculatorWorksBesideAnOpenForm)
{
    open_counter();
    user.clicks("Calculadora");
    user.turns_to("Cambios");
    user.turns_to("Movimientos de Caja");
    // Opens the document form while the calculator is still there; both have to stay usable side
    // by side.
    user.presses("F6");

    user.turns_to("Cambios");
    user.types("Valor :", "65000.50");
    user.enters("Pago :", "70000");
    EXPECT_EQ(user.reads("Cambio :"), "4,999.50");
    // Paying less than is owed is not refused: 60,000 - 65,000.50 shows as negative change.
    user.enters("Pago :", "60000");
    EXPECT_EQ(user.reads("Cambio :"), "-5,000.50");
    user.clicks("Salir");
    EXPECT_EQ(user.title(), "Registro de Facturas");
}

} // namespace

} // namespace zolta
