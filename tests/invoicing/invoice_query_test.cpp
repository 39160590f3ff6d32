/*
 * Checks the query that shows a third party's commitments and cash desk documents in one list,
 * with their totals and lines. The fixture writes two documents and one commitment that belong in
 * the list, and others that do not, then opens the window with S1 typed in. Nothing is listed
 * until a test clicks Filtrar.
 */
#include "support/club.h"

namespace zolta {

namespace {

using namespace testing;

struct InvoiceQuery : support::Club {
    InvoiceQuery()
    {
        // 2.5 x 10 of coffee less 5 of GAS, which counts as a credit, makes 20: paid in full.
        sale().with(&FACJ::FACTURA, "012").line("CAFE", 10, 2.5).line("GAS", 5).paid("EF", 20);
        // Paid 30 too much, for a balance below zero.
        sale().with(&FACJ::FACTURA, "9").line("CENA", 100).paid("EF", 130);
        db::insert(commitment("12-3", "01"));
        db::insert(IPF{"01", "CONSUMOS", "Consumos de socios"});
        db::insert(FCTI{.CNSFCT = "K12-3", .N_CUOTA = 1, .IMPUTACION = "CONSUMOS", .VR_TOTAL = 1'000, .DB_CR = "CR"});
        // None of these is listed.
        db::insert(commitment("other", "02"));
        sale("S2").line("CENA", 1);
        sale().line("CENA", 2).with(&FACJ::ANULADO, annulled_mark);
        sale().line("CENA", 3).with(&FACJ::ESTADO, document_state::merged);
        sale().line("CENA", 4).with(&FACJ::ESTADO, document_state::split);

        user.opens(zolta::WINSLCFCTYFACJ);
        user.types("?LOC:TERCERO", "S1");
    }

    // Leaves 1,000 - 400 = 600 to pay, due thirty days after the_day, on 09.04.2026. The key is
    // the number with a K before it, which the instalment in the fixture relies on.
    static FCT commitment(const std::string& number, const char* company)
    {
        return {.CNSFCT = "K" + number,
                .COMPANIA = company,
                .CLASE = "C",
                .IDTERCERO = "S1",
                .N_FACTURA = number,
                .F_FACTURA = the_day,
                .F_VENCE = the_day + 30,
                .VR_TOTAL = 1'000,
                .ACUM_PAG = 400};
    }

    support::Texts totals()
    {
        return {user.reads("?LOC:TOTAL_VALOR"), user.reads("?LOC:TOTAL_PAGADO"), user.reads("?LOC:TOTAL_SALDO")};
    }
};

TEST_F(InvoiceQuery, CommitmentsAndDocumentsAreListedAndAddedUpTogether)
{
    user.clicks("Filtrar");
    EXPECT_THAT(
        user.rows("?List"),
        ElementsAre(ElementsAre("012", "10.03.2026", "", "20.00", "20.00", "0.00", "Caja"),
                    ElementsAre("12-3", "10.03.2026", "09.04.2026", "1,000.00", "400.00", "600.00", "Cuentas x Cobrar"),
                    ElementsAre("9", "10.03.2026", "", "100.00", "130.00", "-30.00", "Caja")));
    // 20 + 1,000 + 100 = 1,120 of value and 20 + 400 + 130 = 550 paid; the overpaid 30 lowers the
    // balance to 570.
    EXPECT_THAT(totals(), ElementsAre("1,120.00", "550.00", "570.00"));

    // The overpaid document 9 comes under neither choice: paid means a balance of zero, pending
    // one above it.
    for (const auto& [wanted, number] : {std::pair{"Pagadas", "012"}, {"Pendientes", "12-3"}}) {
        user.chooses("?LOC:FILTRAR", wanted);
        user.clicks("Filtrar");
        EXPECT_THAT(user.column("?List", "Factura"), ElementsAre(number));
    }

    refuse("FROM FACJ");
    user.clicks("Filtrar");
    EXPECT_EQ(user.dismisses_message(), "refused by the test");
    // The rows and totals of the filter before must not stay, or they would pass for the answer.
    EXPECT_THAT(user.rows("?List"), IsEmpty());
    EXPECT_THAT(totals(), Each("0.00"));
}

TEST_F(InvoiceQuery, AnInvoiceIsFoundByItsNumberAndShowsItsLines)
{
    user.clicks("Ver Items");
    EXPECT_EQ(user.dismisses_message(), "Marque la Factura para la Cual Desea Ver Items");
    user.clicks("Filtrar");

    user.clicks("Ver Items");
    EXPECT_THAT(user.rows("?List"), ElementsAre(ElementsAre("1", "CAFE", "Café", "2", "10.00", "25.00", "DB"),
                                                ElementsAre("2", "GAS", "Gastos", "1", "5.00", "5.00", "CR")));
    user.presses("Esc");

    // Typing 12 leads to 12-3 and not to 012, which merely contains it.
    user.types("?LOC:FACTURA", "12");
    user.clicks("Ver Items");
    EXPECT_THAT(user.rows("?List"),
                ElementsAre(ElementsAre("1", "CONSUMOS", "Consumos de socios", "1", "1,000.00", "1,000.00", "CR")));
}

} // namespace

} // namespace zolta
