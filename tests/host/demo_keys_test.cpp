// The demo company worked by the keys that its manual names, from the main menu.
#include "host/main_menu.h"
#include "host/start_up.h"
#include "runtime/values/picture.h"
#include "support/routines.h"
#include "support/workstation.h"

namespace zolta {

namespace {

using namespace testing;

constexpr auto menu = "Menu Principal de Caja", counter = "Movimientos de Caja";

// Starts the demo company before each test. The helpers follow on from one another: opens_the_desk
// ends at the main menu, where Enter opens the counter, and the two that write bills begin and end
// at the counter.
struct DemoByKeys : support::Workstation {
    DemoByKeys()
    {
        db::execute("DELETE FROM SPR"); // the demo gives its own rights
        host::start_up({.database = database, .demo = true});
    }

    void presses(std::initializer_list<const char*> keys)
    {
        for (const char* key : keys)
            user.presses(key);
    }

    /// The menu opens on the working desk, which is yet to be opened: Enter six times opens it with its base.
    void opens_the_desk()
    {
        user.opens(host::run_main_menu);
        EXPECT_EQ(user.title(), "Apertura de Caja");
        // The first of the six. Closing the message and agreeing to open the desk stand for the
        // second and third, and the last three follow in one go.
        user.presses("Return");
        EXPECT_EQ(user.dismisses_message(), "Debe ABRIR la Caja - Atienda el Mensaje");
        EXPECT_THAT(user.answers(ui::Answer::yes), StartsWith("¿Desea abrir ahora la caja"));
        presses({"Return", "Return", "Return"});
        EXPECT_EQ(user.title(), menu);
    }

    using Items = std::initializer_list<std::pair<const char*, const char*>>;

    /// At the counter, by the keys of the first sale: a bill with its items, paid in cash and not yet closed.
    void starts_a_bill(const std::string& party, const std::string& table, Items items)
    {
        // No amount is typed for the payment, so it takes the one on offer, the bill's whole
        // total, as in the first test, where items and payments both read 77,760.00.
        writes_a_bill(party, table, items);
        user.presses("F8");
        user.types("EF");
        presses({"Return", "Return"});
    }

    /// A bill with its items and nothing paid.
    void writes_a_bill(const std::string& party, const std::string& table, Items items)
    {
        // Has to start at the counter with no other window in front. The two tabs pass over fields
        // that keep what they offer.
        user.presses("F6");
        user.types("FV");
        presses({"Tab", "Tab"});
        user.types(party);
        user.presses("Return");
        user.types(table);
        user.presses("Return");
        for (const auto& [article, quantity] : items) {
            // Each item goes through a window of its own, where only the article and the quantity
            // are typed and the price stays as offered.
            user.presses("F7");
            user.types(article);
            user.presses("Return");
            user.types(quantity);
            presses({"Return", "Return"});
        }
    }

    /// The words of the PDF that the last print to disk wrote, in the folder that XDG_DATA_HOME names.
    std::string printed() const
    {
        // tr turns line breaks into blanks and squeezes each run of them into one, so that a
        // phrase such as "TOTAL : 77,760" is found however the page spaces it. The next print
        // writes to the same file, so the words have to be read before it.
        return shell("pdftotext -layout " + folder + "/zolta/reporte.pdf - | tr -s ' \n' ' '");
    }
};

// 2 x 36,000 and 8 % of tax make 77,760; the base is 200,000.
TEST_F(DemoByKeys, TheFirstSaleTakesTheKeysThatItsStepsName)
{
    opens_the_desk();
    // The opening records the base as a document of its own, the only one on the desk so far.
    EXPECT_EQ(db::value<double>("SELECT TOTAL_FRA FROM FACJ WHERE CAJA = '01'"), 200'000);

    user.presses("Return");
    EXPECT_EQ(user.title(), counter);
    user.presses("F6");
    user.types("FV");
    presses({"Tab", "Tab"});
    user.types("1001");
    user.presses("Return");
    user.types("Mesa 4");
    user.presses("Return");
    EXPECT_EQ(user.title(), counter);

    user.presses("F7");
    user.types("P02");
    user.presses("Return");
    user.types("2");
    presses({"Return", "Return"});
    EXPECT_EQ(user.reads("?loc:total_i"), "77,760.00");

    user.presses("F8");
    user.types("EF");
    presses({"Return", "Return"});
    EXPECT_EQ(user.reads("?loc:total_p"), "77,760.00");

    // Completes the bill and prints its receipt: Enter accepts the device, and Enter in the
    // preview prints to disk, where printed() finds the file.
    user.presses("F9");
    EXPECT_EQ(user.title(), "Dispositivo de Salida");
    user.presses("Return");
    EXPECT_EQ(user.title(), "Vista Previa");
    user.presses("Return");
    EXPECT_EQ(user.title(), counter);

    const FACJ sale = db::first<FACJ>("WHERE FACTURA = '10000001'").value();
    EXPECT_EQ(std::tuple(sale.IDTERCERO, sale.DESTINO, sale.TOTAL_FRA, sale.VALOR_PAGADO, sale.ESTADO),
              std::tuple("1001", "Mesa 4", 77'760, 77'760, "1"));
    // The tape's resolution authorises the numbers that the sales take.
    EXPECT_THAT(printed(), AllOf(HasSubstr("Factura: 10000001"), HasSubstr("Desde 10000001 Hasta 19999999"),
                                 HasSubstr("TOTAL : 77,760")));
}

TEST_F(DemoByKeys, EachKeyOfTheCounterOpensItsWindowAndEscComesBack)
{
    opens_the_desk();
    user.presses("Return");
    // Two bills with different destinations, so that the search has one to find and one to leave
    // out.
    starts_a_bill("1004", "Terraza 2", {{"P06", "1"}, {"B02", "2"}});
    starts_a_bill("1001", "Mesa 4", {{"P02", "2"}, {"P05", "1"}, {"P08", "2"}});
    user.chooses("Por", "Destino");
    user.types("?loc:campo", "Terraza 2");
    user.presses("Alt+F");
    EXPECT_THAT(user.column("?Browse:1", "Destino"), ElementsAre("Terraza 2"));
    presses({"F5", "Esc", "Return"}); // the search holds until the counter opens again
    EXPECT_THAT(user.column("?Browse:1", "Destino"), ElementsAre("Terraza 2", "Mesa 4"));
    // The keys below act on the highlighted bill. The preview further down shows it by this bill's
    // total of 129,600, of which the two P02 make 77,760.
    user.highlights("?Browse:1", "Mesa 4");

    // The list takes its type from the first entry, which therefore names std::pair, and the
    // others need only braces. Several keys may lead to the same window, as F7, Alt+A and Alt+O
    // do.
    for (const auto& [key, title] : {std::pair{"F6", "Registro de Facturas"},
                                     {"Alt+M", "Registro de Facturas"},
                                     {"F7", "Items Factura"},
                                     {"Alt+A", "Items Factura"},
                                     {"Alt+O", "Items Factura"},
                                     {"F8", "Actualiza Formas de Pago"},
                                     {"Alt+C", "Actualiza Formas de Pago"},
                                     {"Alt+P", "Dispositivo de Salida"},
                                     {"Alt+T", "Dispositivo de Salida"},
                                     {"Alt+U", "Unir Cuentas"},
                                     {"Alt+D", "Dividir Cuentas"},
                                     {"Alt+E", "Compromisos Pendientes"}}) {
        user.presses(key);
        // A message would stand in front of the window whose title is wanted, so it is closed and
        // noted as a failure, and the remaining keys still get their turn.
        while (user.sees_message())
            ADD_FAILURE() << key << ": " << user.dismisses_message();
        EXPECT_EQ(user.title(), title) << key;
        user.presses("Esc");
        while (user.sees_message())
            ADD_FAILURE() << key << " Esc: " << user.dismisses_message();
        // Ends the test when Esc does not come back, as the next key would go to the wrong window.
        ASSERT_EQ(user.title(), counter) << key;
    }

    presses({"Alt+P", "Return"});
    EXPECT_THAT(user.reads_preview().text(), AllOf(HasSubstr("Mariana Restrepo Uribe"), HasSubstr("TOTAL : 129,600")));

    user.presses("Alt+L"); // the calculator, beside the counter
    user.turns_to("Cambios");
    user.presses("Esc");
    user.turns_to(counter);
}

TEST_F(DemoByKeys, BillsAreMergedByTheirKeys)
{
    opens_the_desk();
    user.presses("Return");
    starts_a_bill("1004", "Terraza 2", {{"P06", "1"}});
    starts_a_bill("1001", "Mesa 4", {{"P02", "2"}});
    // The highlighted bill is the one that takes in the other.
    user.highlights("?Browse:1", "Mesa 4");

    user.presses("Alt+U");
    user.presses("Return"); // the bill on offer moves across
    EXPECT_THAT(user.rows("?Chosen"), SizeIs(1));
    // The key that opened the window now carries out the merge, with the bills in the chosen list.
    user.presses("Alt+U");
    EXPECT_EQ(user.agrees().text, "Continua ?");
    EXPECT_EQ(user.title(), counter);
    // The bill that moved across stays on file in state R, while its item P06 now appears among
    // those of Mesa 4.
    EXPECT_EQ(db::value<std::string>("SELECT ESTADO FROM FACJ WHERE DESTINO = 'Terraza 2'"), "R");
    EXPECT_THAT(user.column("?List", "Referencia"), Contains("P06"));
}

// Two payers of one bill: 40,000 of the first, 37,760 of the second.
TEST_F(DemoByKeys, ABillIsSplitByItsKeysOneForEachPayer)
{
    opens_the_desk();
    user.presses("Return");
    writes_a_bill("1001", "Mesa 4", {{"P02", "2"}});
    // The two shares add up to the bill, 40,000 + 37,760 = 77,760. Value and payer are typed here
    // because the payment would otherwise take the whole amount for one payer.
    for (const auto& [value, payer] : {std::pair{"40000", "1001"}, {"37760", "1004"}}) {
        user.presses("F8");
        user.types("EF");
        user.presses("Return");
        user.types("Valor :", value);
        user.types("Tercero :", payer);
        user.presses("Return");
        while (user.sees_message())
            ADD_FAILURE() << payer << ": " << user.dismisses_message();
        ASSERT_EQ(user.title(), counter) << payer;
    }

    user.presses("Alt+D");
    EXPECT_EQ(user.title(), "Dividir Cuentas");
    user.presses("Return");
    EXPECT_THAT(user.column("?Bills", "Tercero"), UnorderedElementsAre("1001", "1004"));
    user.presses("Alt+G");
    EXPECT_EQ(user.answers(ui::Answer::yes), "Desea Generar las Facturas");
    EXPECT_EQ(user.title(), counter);
    // The bills that come out of the split are known by a CNSFACJ_DIV that is not empty. Sorting
    // by third party puts the 40,000 of 1001 before the 37,760 of 1004.
    EXPECT_THAT(db::select<FACJ>("WHERE CNSFACJ_DIV > '' ORDER BY IDTERCERO"),
                ElementsAre(Field(&FACJ::TOTAL_FRA, 40'000), Field(&FACJ::TOTAL_FRA, 37'760)));
}

TEST_F(DemoByKeys, TheCountCountsAgainAndTheClosingClosesAtOnceAndPrintsOnRequest)
{
    opens_the_desk();
    std::vector<std::string> on_disk;
    // The count leaves the desk in state A and the closing puts it in C. Otherwise the two windows
    // take the same keys, so one loop serves both.
    for (const auto& [key, title, closed] :
         {std::tuple{"F4", "Cuadre de Caja", "A"}, std::tuple{"F5", "Cierre de Caja", "C"}}) {
        user.presses(key);
        EXPECT_EQ(user.title(), title);
        user.presses("Alt+C");
        EXPECT_FALSE(user.sees_message()) << title; // no question, even before the closing
        EXPECT_EQ(db::value<std::string>("SELECT ESTADO FROM SCJ WHERE CAJA = '01'"), closed) << title;
        user.presses("Return");
        EXPECT_EQ(user.title(), "Dispositivo de Salida") << title;
        user.presses("Return");
        EXPECT_EQ(user.title(), "Vista Previa") << title;
        user.presses("Return");
        on_disk.push_back(printed());
        EXPECT_THAT(on_disk.back(), HasSubstr("200,000.00")) << title;
        user.presses("Esc");
        ASSERT_EQ(user.title(), menu) << title;
    }
    EXPECT_NE(on_disk[0], on_disk[1]) << "each print replaces the one before";

    // A desk without shifts goes on selling after its closing.
    user.presses("Return");
    starts_a_bill("1001", "Mesa 4", {{"P02", "2"}});
    EXPECT_EQ(user.title(), counter);
    // The new bill has the first number of the range, since nothing was sold before the closing,
    // and its empty state shows that it is not yet completed.
    EXPECT_EQ(db::count("FACJ WHERE FACTURA = '10000001' AND ESTADO = ''"), 1);
}

// BARMAN's shift AM ends at 15:00, and PM starts then.
TEST_F(DemoByKeys, AtTheBarTheFirstShiftsClosingClosesTheDeskForTheDay)
{
    // Starts again on the data that the fixture has set up, now with BARMAN as the user.
    host::start_up({.database = database, .user = "BARMAN"});
    // Must come before the desk is chosen, since its shift follows from the clock: 10:00 falls in
    // AM.
    set_clock(Moment{the_day, TimeOfDay::from(10, 0)});
    user.opens(host::run_main_menu);
    user.enters("Caja :", "02");
    EXPECT_EQ(user.dismisses_message(), "Debe ABRIR la Caja - Atienda el Mensaje");
    user.answers(ui::Answer::yes);
    EXPECT_EQ(user.reads("?GLO:TURNO"), "AM");
    presses({"Return", "Return"});
    ASSERT_EQ(user.title(), menu);
    presses({"F5", "Alt+C", "Esc"});
    ASSERT_EQ(user.title(), menu);

    // An hour into PM, a shift that nobody has closed. The desk is refused all the same, first
    // when it is chosen and then when the counter is asked for.
    set_clock(Moment{the_day, TimeOfDay::from(16, 0)});
    user.presses("F2");
    user.enters("Caja :", "02");
    EXPECT_EQ(user.dismisses_message(), "Caja Ya Fue Cerrada para este TURNO");
    EXPECT_EQ(user.title(), menu);
    user.presses("Alt+M");
    EXPECT_EQ(user.dismisses_message(), "Caja Ya Fue Cerrada en este Turno");
    EXPECT_EQ(user.title(), menu);
}

// The bar defers credit: its closing leaves the member's bill to be tipped and billed.
TEST_F(DemoByKeys, ATipGoesOnDeferredCreditWhichTheGenerationBillsAndABillIsAnnulled)
{
    support::Clerk clerk{user};
    ASSERT_TRUE(clerk.selects_desk("02") && clerk.opens_desk());
    // A sale gives the key of its document, or 0 when it fails, and then the closing is not tried.
    const int sale = clerk.sells({{"1001", "FV", "Mesa 1"}, {{"B02", 2}}, {{"CS"}}});
    ASSERT_TRUE(sale != 0 && clerk.closes_desk());
    // A copy from before the tip. It supplies the number to search by, and at the end stored()
    // reads the same row afresh.
    const FACJ bill = db::find<FACJ>(sale).value();
    user.opens(host::run_main_menu);
    user.presses("Return"); // the bar is closed for the day, and the menu works on it still
    EXPECT_EQ(user.dismisses_message(), "Caja Ya Fue Cerrada para este TURNO");

    presses({"Alt+P", "Alt+R", "Alt+P"});
    EXPECT_EQ(user.focus(), "?LOC:PAGARE");
    presses({"Alt+O", "Alt+F"});
    user.types(bill.FACTURA);
    presses({"Return", "Alt+I"});
    EXPECT_EQ(user.title(), "Items Factura");
    user.types("PROPINA");
    user.presses("Return");
    user.types("Precio Unitario :", "5000");
    user.presses("Return");
    EXPECT_EQ(db::count("FAIJ WHERE CNSFACJ = ? AND ARTICULO = 'PROPINA'", sale), 1);
    user.presses("Esc");
    ASSERT_EQ(user.title(), menu);

    user.presses("Alt+G");
    EXPECT_EQ(user.title(), "Generacion de Compromisos");
    user.chooses("Proceso :", "Facturación");
    user.presses("Return");
    while (user.sees_message())
        ADD_FAILURE() << user.dismisses_message();
    EXPECT_EQ(user.title(), "Dispositivo de Salida");
    user.presses("Return");
    user.reads_preview();
    // An empty CNSFCT marks a payment that is not billed yet. None may remain on this document,
    // whether from the sale or from the tip.
    EXPECT_FALSE(db::exists("FAF WHERE CNSFACJ = ? AND CNSFCT = ''", sale));
    user.presses("Esc");
    ASSERT_EQ(user.title(), menu);

    user.presses("Alt+N");
    // Typing without a label goes on in the next field, so the range begins and ends on the same
    // day.
    user.types("Fechas :", format(the_day, "d6."));
    user.types(format(the_day, "d6."));
    user.presses("Return");
    EXPECT_EQ(user.title(), "Anulación Recibos / Facturas de Caja");
    user.presses("Return");
    EXPECT_EQ(user.title(), "Anulacion de Facturas");
    user.presses("Return");
    EXPECT_EQ(user.answers(ui::Answer::yes), "Desea Anular el Recibo de Caja Nro 10000001");
    EXPECT_EQ(user.title(), "Dispositivo de Salida");
    user.presses("Return");
    user.reads_preview();
    EXPECT_EQ(stored(bill).ANULADO, "A");
}

} // namespace

} // namespace zolta
