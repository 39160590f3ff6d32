/*
 * Covers dividing one bill among the third parties who paid it. shares_of checks the arithmetic
 * directly on counter::parts_of, without a window. The other tests work through the counter, where
 * "Dividir Cuentas" works out the parts and "Generar Facturas" stores them, so generate has to
 * come after it. They also check that a refused division stores no parts.
 */
#include "counter/split.h"

#include "counter.h"

namespace zolta {

namespace {

using namespace testing;
using support::Document;
using support::Texts;

struct Splitting : Counter {
    // Defines the tax concept as a debit, so that tax lines add to the totals. One test turns this
    // off again.
    Splitting() { db::insert(CPJ{.CPTCDJ = "IVA16", .DESCRIPCION = "IVA 16%", .NTZ = "DB"}); }

    void split()
    {
        user.clicks("Dividir");
        user.clicks("Dividir Cuentas");
        generate();
    }

    void generate()
    {
        user.clicks("Generar Facturas");
        user.answers(ui::Answer::yes);
    }

    // A part names the bill it came from in CNSFACJ_DIV, which is blank on other bills.
    static std::vector<FACJ> stored_parts() { return db::select<FACJ>("WHERE CNSFACJ_DIV > '' ORDER BY CNSFACJ"); }

    /// Each part as its total, its prices and its payments.
    static Texts shares_of(const Document& source)
    {
        // A part's total and prices are printed side by side, so a share that does not add up
        // shows in the text.
        Texts shares;
        for (const counter::Bill& part : counter::parts_of(counter::bill_of(stored(source)))) {
            std::string text = concat(part.header.IDTERCERO, " ", part.header.TOTAL_FRA, ":");
            for (const FAIJ& item : part.items)
                text += concat(" ", item.PRECIO);
            for (const FAF& payment : part.payments)
                text += concat(", ", payment.FORMAPAGO, " ", payment.VALOR, payment.N_CHEQUE);
            shares.push_back(text);
        }
        return shares;
    }
};

TEST_F(Splitting, SharesFollowWhatEachPayerPaid)
{
    // S1 paid 30 of 40, so his unit prices are three quarters of 10 and 15. Quantities stay whole:
    // 7.5 + 2 x 11.25 = 30. Parts come in order of payer, although S2 paid first.
    EXPECT_THAT(shares_of(sale().line("CENA", 10).line("CENA", 15, 2).paid("EF", 10, "S2").paid("EF", 30, "S1")),
                ElementsAre("S1 30: 7.5 11.25, EF 30", "S2 10: 2.5 3.75, EF 10"));
    // The tax line is shared like any item: 87 of 116 is three quarters, giving 75 and 12.
    EXPECT_THAT(shares_of(sale().line("CENA", 100).line(tax_line(16)).paid("EF", 87, "S1").paid("EF", 29, "S2")),
                ElementsAre("S1 87: 75 12, EF 87", "S2 29: 25 4, EF 29"));
    // A discount belongs to no payer and is shared in proportion to the money: S1 paid 60 of 100,
    // so he gets 12 of the 20 and 72 of the 120.
    EXPECT_THAT(shares_of(sale()
                              .line("CENA", 120)
                              .paid({.FORMAPAGO = "DS", .VALOR = 20, .PORCTJ = 17})
                              .paid("EF", 60, "S1")
                              .paid("EF", 40, "S2")),
                ElementsAre("S1 72: 72, DS 12, EF 60", "S2 48: 48, DS 8, EF 40"));

    // Change handed back and a credit concept count with their sign, and each keeps his own payments.
    EXPECT_THAT(shares_of(sale()
                              .line("CENA", 120)
                              .line("GAS", 20)
                              .paid({.FORMAPAGO = "TC", .N_CHEQUE = "/a", .VALOR = 50, .IDTERCERO = "S1"})
                              .paid("EF", 30, "S1")
                              .paid("DEV", 5, "S1")
                              .paid({.FORMAPAGO = "TC", .N_CHEQUE = "/b", .VALOR = 25, .IDTERCERO = "S2"})),
                ElementsAre("S1 75: 90 15, DEV 5, EF 30, TC 50/a", "S2 25: 30 5, TC 25/b"));

    // One payer in two series, and a tax that the prices include.
    db::execute("UPDATE JFP SET PREFIJO = 'PG' WHERE FORMAPAGO = 'CS'");
    // With this nature the tax line is still shared out but left out of the totals: 25 and 4 make
    // a part of 25, not 29.
    db::execute("UPDATE CPJ SET NTZ = 'NO' WHERE CPTCDJ = 'IVA16'");
    EXPECT_THAT(shares_of(sale().line("CENA", 100).line(tax_line(16)).paid("EF", 75).paid("CS", 25)),
                ElementsAre("S1 25: 25 4, CS 25", "S1 75: 75 12, EF 75"));
}

TEST_F(Splitting, ThePartsAddUpAndDischargeTheStockOnce)
{
    set_desk(&CDJ::IND_BALANCEO, discharge::at_completion);
    const auto source = sale().line("CAFE", 50, 2).line(tax_line(16)).paid("EF", 87, "S1").paid("TC", 29, "S2");
    open_counter();
    user.clicks("Dividir");
    EXPECT_FALSE(user.can_use("Generar Facturas"));
    user.clicks("Dividir Cuentas");
    user.highlights("?Bills", "Sergio Paz");
    // Sergio Paz paid 29 of 116, a quarter, so he gets 25 of the 100 and 4 of the 16.
    EXPECT_THAT(user.column("?Items", "Valor"), ElementsAre("25.00", "4.00"));
    user.clicks("Dividir Cuentas");
    EXPECT_EQ(user.dismisses_message(), "La Factura 1 Ya Esta Dividida");

    // The first attempt fails while the payments are being stored. The stock must be untouched,
    // and the same window must allow a second attempt.
    refuse("INSERT INTO FAF", 1);
    generate();
    EXPECT_EQ(user.dismisses_message(), "90 refused by the test");
    EXPECT_EQ(stock_of("CAFE"), 100);
    refuse_nothing();
    generate();
    EXPECT_EQ(stored(source).ESTADO, document_state::split);
    // The source keeps its base of 100, and the bases of the parts, 75 and 25, add up to it.
    EXPECT_THAT(db::values<double>("SELECT BASE FROM FAIJ WHERE TASA > 0 ORDER BY CNSFAIJ"), ElementsAre(100, 75, 25));

    // Each pass closes and prints one of the two parts.
    for (int part = 0; part < 2; ++part) {
        user.clicks("Cerrar Factura");
        user.prints();
    }
    EXPECT_THAT(listed(stored_parts(), &FACJ::FACTURA, &FACJ::RAZ_SOCIAL, &FACJ::TOTAL_FRA, &FACJ::ESTADO),
                ElementsAre("101 Sofía Mora 87 1", "102 Sergio Paz 29 1"));
    // Both parts carry the CAFE line with its quantity of 2, yet 2 units leave in all, not 4.
    EXPECT_EQ(stock_of("CAFE"), 98);
    // Just the cash share counts here; the 29 were paid by TC.
    EXPECT_EQ(cash(), 87);
}

TEST_F(Splitting, PartsNumberedByTheClockDifferAndTheWorkingIsTraced)
{
    set_system_variable("Zolta:WinDividir", 1);
    // With this table emptied, the part numbers come from the clock.
    db::execute("DELETE FROM GCSS");
    sale().line("CENA", 40).paid("EF", 30, "S1").paid("EF", 10, "S2");
    open_counter();
    user.clicks("Dividir");
    user.clicks("Dividir Cuentas");
    EXPECT_THAT(user.reads_log(), Contains(" QPAGT:IDTERCERO = S2 TOTAL = 10"));
    generate();
    // Both parts are stored in one go, so their numbers must differ even if the clock has not
    // moved on.
    EXPECT_THAT(listed(stored_parts(), &FACJ::FACTURA), ElementsAre("3780001", "3780002"));
}

TEST_F(Splitting, IsRefusedWhenMoneyOrStockWouldBeLost)
{
    set_desk(&CDJ::IND_BALANCEO, discharge::at_closing);
    const auto source = sale().line("CAFE", 100).paid("EF", 60, "S1").paid("OTRA", 40, "S2");
    open_counter();
    user.clicks("Dividir");
    user.clicks("Dividir Cuentas");
    // The payment in OTRA does not count, which leaves S1 as the sole payer.
    EXPECT_EQ(user.dismisses_message(), "Para Dividir la Factura los Pagos Deben ser de Varios Terceros");
    source.paid("EF", 30, "S2");
    user.clicks("Dividir Cuentas");
    // 90 is 60 + 30: the 40 in OTRA is again left out.
    EXPECT_EQ(user.dismisses_message(), "Valor Neto  del Ingreso 90 Menor que Valor en Factura 100");
    user.presses("Esc");

    source.paid("EF", 10, "S2");
    // The money now covers the 100, so what stops the division is the refused stock movement, and
    // the parts must be undone with it.
    refuse("INSERT INTO MVM");
    split();
    EXPECT_THAT(user.reads_log(), Contains(HasSubstr("NO GENERADO EN INVENTARIOS")));
    EXPECT_THAT(user.dismisses_message(), HasSubstr("no se dividió"));
    EXPECT_THAT(stored_parts(), IsEmpty());
}

TEST_F(Splitting, IsRefusedOnceAPaymentHasItsReceiptNumber)
{
    const auto source = sale().line("CENA", 100).paid("EF", 60, "S1").paid("EF", 40, "S2");
    const std::string refusal = "La Factura 1 no se Divide - Tiene Pagos Ya Aplicados";
    open_counter();

    user.clicks("Dividir");
    user.clicks("Dividir Cuentas");
    db::execute("UPDATE FAF SET N_CBTE = '501'"); // another workstation's completion, still printing
    // The shares were worked out before the numbers appeared, so the payments have to be checked
    // again when the parts are generated.
    generate();
    EXPECT_EQ(user.dismisses_message(), refusal);
    EXPECT_THAT(stored_parts(), IsEmpty());

    db::execute("UPDATE FAF SET N_CBTE = ''");
    // Leaving the print abandons the closing: the bill stays open, but its two payments keep the
    // numbers they were given.
    user.clicks("Cerrar Factura");
    user.presses("Esc"); // the print
    user.clicks("Dividir");
    user.clicks("Dividir Cuentas");
    EXPECT_EQ(user.dismisses_message(), refusal);
    user.presses("Esc");

    EXPECT_THAT(stored_parts(), IsEmpty());
    EXPECT_EQ(stored(source).ESTADO, document_state::open);
    EXPECT_EQ(db::count("FAF WHERE N_CBTE > ''"), 2);
}

} // namespace

} // namespace zolta
