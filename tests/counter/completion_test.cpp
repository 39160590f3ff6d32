/*
 * Works the completion of a document through the screen and checks what it leaves in the database.
 * The click on Cerrar Factura runs the checks and stores payment numbers and any voucher; then a
 * print stands open, which user.prints() confirms and Esc abandons. After a confirmed print comes
 * the settling, which changes state, stock and cash. Tests alter rows or refuse statements between
 * these steps to hit a single phase. A row in PRINTED_RECEIPT carries the receipt from one attempt
 * to the next, so a later click may settle without printing.
 */
#include <future>

#include "counter.h"
#include "platform/treno.h"
#include "runtime/db/database.h"

namespace zolta {

namespace {

using namespace testing;
using support::Document;
using support::Message;
using ui::Icon;

struct Completion : Counter {
    // Expects a highlighted document that passes the checks and has no printed receipt waiting;
    // otherwise no print opens for the second step to confirm.
    void complete()
    {
        user.clicks("Cerrar Factura");
        user.prints();
    }

    static support::Texts numbers_of(const Document& document) { return listed(document.payments(), &FAF::N_CBTE); }
};

TEST_F(Completion, EachCheckRefuses)
{
    db::execute("UPDATE MEJ SET VLR_DB_EF = 299.99");
    // A braced list is evaluated from left to right, so the documents are created in the order in
    // which the Down key visits them. The first pays 50 and gives 50 back, a net of 0 that counts
    // as no payment; the second pays 1000.6, which rounds to 1001.
    const std::vector<std::pair<Document, Message>> cases{
        {sale().line("CENA", 100).paid("EF", 50).paid("DEV", 50),
         {"Valor de Pagos de Factura 1No Indicados ", "Error: Aplicando Pago", Icon::error}},
        {sale().line("CENA", 1000).paid("EF", 1000.6),
         {"Valor Neto  del Ingreso 1001 Mayor que Valor en Factura 1000", "Error: Aplicando Pago", Icon::error}},
        {expense().line("CENA", 100).paid("EF", 60),
         {"Valor Neto  del Egreso 60 Menor que Valor en Factura 100", "Atención: Aplicando Pago", Icon::warning}},
        {expense().line("GAS", 300).paid("DEV", 300),
         {"Valor Devolucion Mayor 300 que Base Disponible 299.99", "Error: Aplicando Pago", Icon::error}},
        {sale().line("CENA", 90).paid("EF", 100).with(&FACJ::TOTAL_FRA, 100),
         {"Valor de Items diferentes 90 a Valor en Factura 100", " Error: Aplicando Pago ", Icon::error}},
    };
    open_counter();
    for (const auto& [document, refusal] : cases) {
        user.clicks("Cerrar Factura");
        EXPECT_EQ(user.reads_message(), refusal);
        user.dismisses_message();
        EXPECT_EQ(stored(document).ESTADO, document_state::open);
        user.presses("Down");
    }
    EXPECT_FALSE(db::exists("FAF WHERE N_CBTE > ''"));
    // The rounded sum of the payments is kept on the document even though its completion was
    // refused.
    EXPECT_EQ(stored(cases[1].first).VALOR_PAGADO, 1001);
}

TEST_F(Completion, TheBalanceIncludesTheSaleSoThatRefundsCannotOverdrawTheDrawer)
{
    // Rounded to 1000 the payment matches the bill, but the drawer receives the exact 1000.40. The
    // first refund leaves 300.40, which cannot cover a second 700.
    sale().line("CENA", 1000).paid("EF", 1000.4);
    expense().line("GAS", 700).paid("DEV", 700);
    expense().line("GAS", 700).paid("DEV", 700);
    open_counter();
    complete();
    complete();
    EXPECT_EQ(user.reads("?glo:vlr_dispon"), "300.40");
    user.clicks("Cerrar Factura");
    EXPECT_EQ(user.dismisses_message(), "Valor Devolucion Mayor 700 que Base Disponible 300.4");
}

TEST_F(Completion, ACancelledPrintIsRetriedWithoutRenumbering)
{
    set_desk(&CDJ::IND_BALANCEO, discharge::at_completion);
    db::execute("UPDATE JFP SET PREFIJO = 'fv' WHERE FORMAPAGO = 'TC'"); // the series of the document's own type
    // Three payments with three outcomes: EF draws 501 from its series, TC takes 1, the number of
    // the bill itself, and DS gets no number because its value is 0.
    const auto bill = sale().line("CAFE", 3000).paid("EF", 1000).paid("TC", 2000).paid("DS", 0);
    open_counter();
    user.clicks("Cerrar Factura");
    // Esc abandons the print after the numbers were stored, so they remain while state, stock and
    // cash are untouched.
    user.presses("Esc");
    EXPECT_THAT(numbers_of(bill), ElementsAre("501", "1", ""));
    EXPECT_EQ(stored(bill).ESTADO, document_state::open);
    EXPECT_EQ(stock_of("CAFE"), 100);
    EXPECT_EQ(cash(), 0);

    // The second attempt finds the stored numbers and keeps them. Of the 3000 paid, just the 1000
    // in EF reaches the cash balance.
    complete();
    EXPECT_THAT(numbers_of(bill), ElementsAre("501", "1", ""));
    EXPECT_EQ(stored(bill).ESTADO, document_state::complete);
    EXPECT_EQ(stock_of("CAFE"), 99);
    EXPECT_EQ(cash(), 1000);
}

// The receipt did not print, though the database kept it on file: the next completion here prints it.
TEST_F(Completion, AReceiptThatDidNotPrintIsPrintedNextTimeThoughItStayedOnFile)
{
    const auto bill = sale().line("CAFE", 3000).paid("EF", 3000);
    open_counter();
    // Giving up a print makes the program delete its receipt row; with that refused, the row
    // outlives a print that never happened.
    refuse("DELETE FROM PRINTED_RECEIPT");
    user.clicks("Cerrar Factura");
    user.presses("Esc");
    EXPECT_THAT(user.dismisses_message(), HasSubstr("refused by the test"));
    EXPECT_FALSE(user.sees_message());
    refuse_nothing();
    ASSERT_TRUE(db::exists("PRINTED_RECEIPT"));
    EXPECT_EQ(stored(bill).ESTADO, document_state::open);

    // It prints now; its settling is refused, and trying again only settles it.
    user.clicks("Cerrar Factura");
    // Made after the click, so the checks have already passed and it is the settling after the
    // print that meets a document no longer open.
    db::execute("UPDATE FACJ SET ESTADO = '1'");
    user.prints();
    db::execute("UPDATE FACJ SET ESTADO = ''");
    EXPECT_EQ(user.dismisses_message(), "La Factura 1 ya no está abierta");
    user.clicks("Cerrar Factura"); // no device to choose, no preview
    EXPECT_EQ(stored(bill).ESTADO, document_state::complete);
    EXPECT_FALSE(db::exists("PRINTED_RECEIPT"));
}

// The customer has the receipt: the cashier who leaves the counter and comes back, or completes the bill at another
// workstation, only settles it.
TEST_F(Completion, AReceiptThatPrintedIsNotPrintedAgainWhenItsSettlingWasRefused)
{
    set_desk(&CDJ::IND_BALANCEO, discharge::at_completion);
    const auto bill = sale().line("CAFE", 3000).paid("EF", 1000).paid("TC", 2000);
    open_counter();
    user.clicks("Cerrar Factura");

    // Another workstation holds the warehouse while the receipt prints.
    std::promise<void> held, released;
    // The lambda captures both promises by reference. They are declared before the future, whose
    // destructor waits for the thread, so they outlive it.
    auto other = std::async(std::launch::async, [&] {
        db::Transaction transaction;
        db::lock<BDG>("01");
        held.set_value();
        released.get_future().wait();
        transaction.commit();
    });
    // The lock must be held before the print is confirmed, or the settling could get there first
    // and succeed.
    held.get_future().wait();
    internal::CaptureStderr();
    user.prints();
    EXPECT_EQ(user.dismisses_message(), "Otra estación está usando estos datos. Intente de nuevo.");
    EXPECT_THAT(internal::GetCapturedStderr(), StartsWith("zolta: ")); // with the server's own words
    // The thread waits for this signal before it commits, so calling get() first would hang the
    // test.
    released.set_value();
    other.get();
    EXPECT_EQ(stored(bill).ESTADO, document_state::open);
    EXPECT_THAT(numbers_of(bill), ElementsAre("501", "502"));

    user.clicks("Salir");
    open_counter();
    user.clicks("Cerrar Factura"); // no device to choose, no preview
    EXPECT_EQ(stored(bill).ESTADO, document_state::complete);
    EXPECT_THAT(numbers_of(bill), ElementsAre("501", "502"));
    EXPECT_EQ(stock_of("CAFE"), 99);
    EXPECT_EQ(cash(), 1000);
}

// Other workstations wait for the opening and the warehouse while a completion holds them.
TEST_F(Completion, ItHoldsItsLocksForTwoRoundTripsWhileItSettles)
{
    set_desk(&CDJ::IND_BALANCEO, discharge::at_completion);
    set_desk_variable("Cdj:GenCbte", 1); // whose voucher it makes sure of
    db::insert(GCSS{"01", "CCIG", "01", 70});
    const auto bill = sale().line("CAFE", 3000).line("VINO", 40000).line("CENA", 1000).paid("EF", 44000);
    open_counter();
    user.clicks("Cerrar Factura");
    // Installed after the click, so the count covers the settling and not the checks and numbering
    // that came before.
    const auto held = count_trips_holding();
    user.prints();
    refuse_nothing();

    EXPECT_EQ(stored(bill).ESTADO, document_state::complete);
    EXPECT_EQ(stock_of("CAFE"), 99);
    EXPECT_EQ(stock_of("VINO"), 99);
    EXPECT_EQ(cash(), 44000);
    EXPECT_EQ(db::count("CIG"), 1);
    ASSERT_TRUE(held->has_value());
    // The number of trips is checked on PostgreSQL alone; elsewhere the test checks just the
    // results above.
    if (on_postgresql()) {
        EXPECT_EQ(*held, 2);
    }
}

// On SQLite numbers drawn before the lock would each be a write of their own, waiting for the lock and the disk.
TEST_F(Completion, ItDrawsTheMovementsNumbersApartOnlyWhereThatWritesNothing)
{
    set_desk(&CDJ::IND_BALANCEO, discharge::at_completion);
    const auto bill = sale().line("CAFE", 3000).line("VINO", 40000).paid("EF", 43000);
    open_counter();
    user.clicks("Cerrar Factura");
    const auto drawn_apart = std::make_shared<std::atomic<int>>(0);
    db::on_statement([=](const db::Sql& statement) {
        if (statement.text.starts_with("-- identities of ") && !db::in_transaction())
            ++*drawn_apart;
    });
    user.prints();
    refuse_nothing();

    EXPECT_EQ(stored(bill).ESTADO, document_state::complete);
    EXPECT_EQ(stock_of("CAFE"), 99);
    EXPECT_EQ(stock_of("VINO"), 99);
    // Compares two truth values: where drawing apart would write, the count must be 0, and
    // elsewhere it must be at least 1.
    EXPECT_EQ(*drawn_apart == 0, db::identities_write_apart());
}

TEST_F(Completion, TheVoucherIsWrittenWithTheNumbersOrNotAtAll)
{
    set_desk_variable("Cdj:GenCbte", 1);
    db::insert(GCSS{"01", "CCIG", "01", 70});
    // The row inserted below already occupies 3780001, so the new voucher has to move on to
    // 3780002.
    const std::string front = "01#01#C#01#01#2026#03#10#", key = front + "3780002";
    db::insert(CIG{.CNSCIG = front + "3780001", .N_CBTE = "9"}); // the key of this very moment
    // Items come to 100 + 50 and payments to 100.4 + 49.6, both 150. The voucher's lines hold the
    // payments rounded, 100 and 50, and the term of 30.9 cut to 30.
    const auto bill = sale()
                          .line("CENA", 100)
                          .line({.ARTICULO = "CENA", .Q_FACTURA = 1, .PRECIO = 50, .CNSCIG = "PROPIO"})
                          .paid("EF", 100.4)
                          .paid({.FORMAPAGO = "TC", .N_CHEQUE = "T7", .PLAZO = 30.9, .VALOR = 49.6});
    open_counter();

    // Fails the step that stores the voucher's key in the items; the payment numbers of the same
    // attempt must then be undone as well.
    refuse("UPDATE FAIJ");
    user.clicks("Cerrar Factura");
    EXPECT_EQ(user.dismisses_message(), "ERROR AL ACTUALIZAR FAIJ refused by the test  90");
    EXPECT_THAT(numbers_of(bill), ElementsAre("", ""));

    refuse_nothing();
    complete();
    // The voucher inserted by hand has no MODULO and stays out of this list. The number 72 is the
    // second after 70, so the refused attempt used none up.
    EXPECT_THAT(
        listed(db::select<CIG>("WHERE MODULO = 'CJ'"), &CIG::CNSCIG, &CIG::N_CBTE, &CIG::IDTERCERO, &CIG::VALOR),
        ElementsAre(key + " 72 S1 150"));
    EXPECT_THAT(listed(db::select<CIGD>("WHERE CNSCIG = ? ORDER BY CNSCIGD", key), &CIGD::FORMAPAGO, &CIGD::VALOR,
                       &CIGD::PLAZO, &CIGD::ESTADO, &CIGD::N_CHEQUE),
                ElementsAre("EF 100 0 1", "TC 50 30 1 T7"));
    EXPECT_THAT(listed(bill.items(), &FAIJ::CNSCIG), ElementsAre(key, "PROPIO"));
}

TEST_F(Completion, ADocumentIsCompletedWithALiveVoucherWhateverWasAnnulledBefore)
{
    set_desk_variable("Cdj:GenCbte", 1);
    db::insert(GCSS{"01", "CCIG", "01", 70});
    const auto bill = sale().line("CENA", 100).line("CENA", 50).paid("EF", 120).paid("TC", 30);
    open_counter();
    user.clicks("Cerrar Factura");
    user.presses("Esc");
    // Read before the next click, which gives the items another voucher.
    const Text<40> first = bill.items().at(0).CNSCIG;
    treno::O_ANULACIG(first, concat(bill.CNSFACJ)); // as deleting a line elsewhere that held it would

    user.clicks("Cerrar Factura");
    treno::O_ANULACIG(bill.items().at(0).CNSCIG, concat(bill.CNSFACJ)); // and again while the receipt prints
    user.prints();
    EXPECT_EQ(stored(bill).ESTADO, document_state::complete);
    // Two vouchers were annulled on the way, yet the payments keep their numbers, and the voucher
    // that replaces them carries the last one, 72.
    EXPECT_THAT(numbers_of(bill), ElementsAre("71", "72"));
    const auto live = db::select<CIG>("WHERE ESTADO <> 'A'");
    ASSERT_THAT(live, SizeIs(1));
    EXPECT_THAT(listed(live, &CIG::N_CBTE, &CIG::VALOR), ElementsAre("72 150"));
    EXPECT_THAT(listed(db::select<CIGD>("WHERE CNSCIG = ? ORDER BY CNSCIGD", live[0].CNSCIG), &CIGD::FORMAPAGO,
                       &CIGD::VALOR, &CIGD::ESTADO),
                ElementsAre("EF 120 1", "TC 30 1"));
    EXPECT_THAT(listed(bill.items(), &FAIJ::CNSCIG), Each(live[0].CNSCIG.str()));
    EXPECT_EQ(db::count("CIG"), 3);
}

TEST_F(Completion, AMissingSeriesGivesDistinctNumbersFromTheClock)
{
    db::execute("DELETE FROM GCSS WHERE PREFIJO = 'RC'");
    const auto bill = sale().line("CENA", 100).paid("EF", 60).paid("TC", 40);
    open_counter();
    user.clicks("Cerrar Factura");
    EXPECT_EQ(user.dismisses_message(), "Revise Consecutivos para Prefijo RC");
    user.dismisses_message();
    user.prints();
    // A number from the clock is the day followed by the moment; both payments fall on the same
    // moment, so the second takes the next value.
    EXPECT_THAT(numbers_of(bill), ElementsAre(concat(the_day, 3780001), concat(the_day, 3780002)));
}

TEST_F(Completion, StockStateAndBalanceStandOrFallTogether)
{
    set_desk(&CDJ::IND_BALANCEO, discharge::at_completion);
    const auto bill = sale().line("CAFE", 3000).paid("EF", 3000);
    open_counter();

    // The cash balance is the step that fails, and the state and stock of the same settling must
    // be undone with it.
    refuse("UPDATE MEJ");
    complete();
    EXPECT_THAT(user.dismisses_message(), HasSubstr("refused by the test"));
    EXPECT_EQ(stored(bill).ESTADO, document_state::open);
    EXPECT_EQ(stock_of("CAFE"), 100);

    // This refusal takes the place of the former one, so the cash balance can be written again.
    refuse("INSERT INTO MVM");     // but for the discharge, which is undone alone
    user.clicks("Cerrar Factura"); // the receipt has printed
    EXPECT_THAT(user.reads_log(), Contains(HasSubstr("NO GENERADO EN INVENTARIOS")));
    EXPECT_EQ(stored(bill).ESTADO, document_state::complete);
    EXPECT_EQ(stock_of("CAFE"), 100);
    EXPECT_EQ(cash(), 3000);
}

TEST_F(Completion, ADeskWithoutShiftsSellsOnAfterItsClosingUntilTheDayEnds)
{
    const auto early = sale().line("CAFE", 100).paid("EF", 100), late = sale().line("CAFE", 200).paid("EF", 200);
    db::execute("UPDATE SCJ SET ESTADO = ?", opening_state::closed);
    open_counter();
    complete();
    EXPECT_EQ(stored(early).ESTADO, document_state::complete);

    // The closed opening belongs to the day before once midnight has passed, and from then on its
    // closing stops the sale.
    set_clock(Moment{today() + 1, TimeOfDay::from(0, 5)});
    user.clicks("Cerrar Factura");
    EXPECT_EQ(user.dismisses_message(), "Caja Ya Fue Cerrada en este Turno");
    EXPECT_EQ(stored(late).ESTADO, document_state::open);
}

// Each customer has his receipt by then, and trying again only settles the sale.
TEST_F(Completion, WhatAnotherWorkstationDidDuringThePrintIsRespected)
{
    set_desk(&CDJ::IND_BALANCEO, discharge::at_completion);
    set_desk(&CDJ::INDCTLTURNO, "1");
    db::insert(TUJ{no_shift, "Todo el día", TimeOfDay::from(0, 0), TimeOfDay::from(23, 59)});
    db::insert(TCJ{"01", no_shift});
    db::insert(UTJ{"01", no_shift, "ANA", "S", "A"});
    // The drawer starts with exactly the 10 that a bill gives back. The third case takes 1 away,
    // leaving 9, and the 3010 paid on the bill itself does not help its own refund.
    db::execute("UPDATE MEJ SET VLR_DB_EF = 10");
    std::vector<Document> bills;
    for (int bill = 0; bill < 3; ++bill)
        bills.push_back(sale().line("CAFE", 3000).paid("EF", 3010).paid("DEV", 10));
    open_counter();
    for (const auto& [done, undone, refusal] : {
             std::tuple{"UPDATE FACJ SET ESTADO = '1'", "UPDATE FACJ SET ESTADO = ''",
                        "La Factura 1 ya no está abierta"},
             {"UPDATE SCJ SET ESTADO = 'C'", "UPDATE SCJ SET ESTADO = 'A'", "Caja Ya Fue Cerrada en este Turno"},
             {"UPDATE MEJ SET VLR_CR_EF = 1", "UPDATE MEJ SET VLR_CR_EF = 0",
              "Valor Devolucion Mayor 10 que Base Disponible 9"},
         }) {
        user.clicks("Cerrar Factura");
        // The click has passed its checks on unchanged data. The change is there while the print
        // is confirmed and gone before the message is read, so the refusal comes from the
        // settling.
        db::execute(done);
        user.prints();
        db::execute(undone);
        EXPECT_EQ(user.dismisses_message(), refusal);
        EXPECT_EQ(stock_of("CAFE"), 100);
        user.presses("Down");
    }

    for (const Document& bill : bills) {
        // A settled bill leaves the list, so the next one moves up to the first row.
        user.highlights(documents, std::size_t{0});
        user.clicks("Cerrar Factura"); // no device to choose, no preview
        EXPECT_EQ(stored(bill).ESTADO, document_state::complete);
    }
    EXPECT_EQ(stock_of("CAFE"), 97);
    EXPECT_FALSE(db::exists("PRINTED_RECEIPT"));
}

// The paper must tell the sale as it is stored: one that changed while it printed is printed anew.
TEST_F(Completion, ABillThatChangedWhileItPrintedStaysOpen)
{
    const auto bill = sale().line("CAFE", 3000).paid("EF", 3000);
    open_counter();
    user.clicks("Cerrar Factura");
    bill.paid("TC", 500);
    user.prints();
    EXPECT_THAT(user.reads_log(),
                Contains("Factura NO ACTUALIZADA  Valor Pagado 3500 Diferente del Total Factura 3000"));

    bill.line("CENA", 500);
    user.clicks("Cerrar Factura");
    bill.line("CENA", 200).paid("TC", 200); // they agree, but are not on the paper
    // Bill and payments now both come to 3700, but the log sets the 3500 that was printed against
    // the present total.
    user.prints();
    EXPECT_THAT(user.reads_log(),
                Contains("Factura NO ACTUALIZADA  Valor Pagado 3500 Diferente del Total Factura 3700"));
    EXPECT_EQ(stored(bill).ESTADO, document_state::open);

    complete();
    EXPECT_EQ(stored(bill).ESTADO, document_state::complete);
}

TEST_F(Completion, ADeskThatOnlyTriesItsPrintingLeavesTheDocumentOpen)
{
    // At 0 the variable lets the checks and the print run, then keeps the state from changing and
    // logs the reason.
    set_desk_variable("Cdj:CierraFct", 0);
    const auto bill = sale().line("CENA", 100).paid("EF", 100);
    open_counter();
    complete();
    EXPECT_THAT(user.reads_log(),
                ElementsAre("Para la Aplicacion de la Factura 10.03.2026", HasSubstr("El Usuario ANA"),
                            "Factura no cerrada por Variable  Cdj:CierraFct No activa 0"));
    EXPECT_EQ(stored(bill).ESTADO, document_state::open);
}

TEST_F(Completion, AReceiptTemplateIsALibraryThatMustBeThere)
{
    set_system_variable("PltRecibo", 1);
    db::insert(PLT{"PLANTI"});
    db::execute("UPDATE FPF SET FORMATO = 'PLANTI' WHERE FORMAPAGO = 'TC'");
    const auto bill = sale().line("CENA", 100).paid("EF", 60).paid("TC", 40);
    open_counter();
    user.clicks("Cerrar Factura");
    EXPECT_THAT(user.dismisses_message(), StartsWith("Error de Ejecución del DLL : 0"));
    EXPECT_EQ(stored(bill).ESTADO, document_state::open);

    install_library("receipt_template", "PLANTI.Dll");
    // The library stands in for the print preview, so the click alone completes the bill.
    // GLO.FILTRADO holds the document's key twice, then a 0.
    user.clicks("Cerrar Factura");
    EXPECT_EQ(GLO.FILTRADO, concat(bill.CNSFACJ, "|", bill.CNSFACJ, " 0"));
    EXPECT_EQ(stored(bill).ESTADO, document_state::complete);
}

} // namespace

} // namespace zolta
