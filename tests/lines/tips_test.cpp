/*
 * Adds tips to closed documents and follows the amount into their payments. A tip is a line with a
 * concept marked as tip, and its value is spread over the deferred payments not yet billed, while
 * total and paid value are updated with it; removing the line takes the shares back. Most tests
 * build closed documents, open the month's browse, type a tip and compare the figures before and
 * after.
 */
#include "line_forms.h"

namespace zolta {

namespace {

using namespace testing;
using support::Document;

struct Tips : LineForms {
    Tips() { set_desk_variable("Cdj:ChgPrecio", 1); }

    // A deferred payment without CNSFCT, the kind that can take a share of a tip; a test fills
    // that field to make it billed.
    static FAF credit(double value, const char* receipt = "")
    {
        return {.FORMAPAGO = "CS", .VALOR = value, .ESTADO = payment_state::deferred, .N_CBTE = receipt};
    }

    Document on_credit(const char* receipt = "")
    {
        return sale().line("CENA", 100).paid(credit(100, receipt)).closed();
    }

    void open_march()
    {
        user.opens(zolta::BRWFACJPROP);
        user.presses("Return"); // the period's button
        user.presses("Return");
    }

    // Leaves the price typed but not confirmed, so that the caller can still change the database
    // or refuse a statement before pressing Return.
    void type_tip(const std::string& value)
    {
        user.goes_to("?List");
        user.presses("Ins");
        keys("PROP");
        user.types("Precio Unitario :", value);
    }

    /// The values of its payments, then its total and its paid value.
    static std::vector<double> figures(const Document& document)
    {
        auto all = db::values<double>("SELECT VALOR FROM FAF WHERE CNSFACJ = ? ORDER BY CNSFAF", document.CNSFACJ);
        all.insert(all.end(), {stored(document).TOTAL_FRA, stored(document).VALOR_PAGADO});
        return all;
    }
};

TEST_F(Tips, ATipIsSpreadOverTheUnbilledCreditAndTakenBack)
{
    FAF billed = credit(70);
    billed.CNSFCT = "F1";
    set_desk(&CDJ::INDDESTINO, "N");
    const auto dinner = sale()
                            .line("CENA", 450)
                            .paid(credit(100))
                            .paid(credit(100))
                            .paid(credit(100))
                            .paid(billed)
                            .paid("EF", 60)
                            .paid("DS", 30)
                            .paid("DEV", 10)
                            .closed();

    open_march();
    type_tip("100");
    user.presses("Return");
    // Shares are whole: 100 over three credits gives 33 each, so they go from 100 to 133. The
    // total rises by the full 100 to 550, the paid value by the 99 handed out, from 450 to 549.
    // The billed credit, cash, discount and refund stay as they were.
    EXPECT_THAT(figures(dinner), ElementsAre(133, 133, 133, 70, 60, 30, 10, 550, 549));
    EXPECT_THAT(user.column("?Browse:1", "Total Factura"), ElementsAre("550.00"));

    user.presses("Del");
    EXPECT_EQ(user.dismisses_message(), "No se puede Cambiar CENA Pagos Ya Aplicados");
    user.highlights("?List", "PROP");
    user.presses("Return");
    EXPECT_EQ(user.reads("?LOC:MENSAJE"), " No se puede Cambiar PROP Pagos Ya Aplicados");
    user.presses("Esc");
    user.presses("Del");
    user.presses("Return");
    user.answers(ui::Answer::yes);
    EXPECT_THAT(figures(dinner), ElementsAre(100, 100, 100, 70, 60, 30, 10, 450, 450));
}

TEST_F(Tips, AGrantedLoanTakesNoShare)
{
    db::insert(FPF{.FORMAPAGO = "PR", .DESCRIPCION = "Préstamo", .NTZ = "DB", .TIPO_FP = "Pr"});
    db::insert(JFP{.CAJA = "01", .FORMAPAGO = "PR", .PREFIJO = "RC"});
    const auto dinner = sale().line("CENA", 200).paid(credit(100)).paid("PR", 100).closed(); // the closing lent it

    open_march();
    type_tip("100");
    user.presses("Return");
    // The loan stays at 100 and the other credit takes the whole tip, going from 100 to 200.
    EXPECT_THAT(figures(dinner), ElementsAre(200, 100, 300, 300));
}

TEST_F(Tips, AtADeskWithoutItemsTheTipIsAddedToTheTypedTotal)
{
    set_desk(&CDJ::IND_ITEMS, "0");
    // No lines back this total. The tip must be added to the 450 as typed; a total summed from the
    // lines would come to 100.
    const auto dinner = sale().paid(credit(450)).with(&FACJ::TOTAL_FRA, 450).closed();

    open_march();
    type_tip("100");
    user.presses("Return");
    EXPECT_THAT(figures(dinner), ElementsAre(550, 550, 550));

    user.highlights("?List", "PROP");
    user.presses("Del");
    user.presses("Return");
    user.answers(ui::Answer::yes);
    EXPECT_THAT(figures(dinner), ElementsAre(450, 450, 450));
}

TEST_F(Tips, TheFormTakesOnlyATipConceptAndNoPriceFromIt)
{
    db::execute("UPDATE CPJ SET TPVALOR = 'F', VALOR = 25");
    set_desk(&CDJ::TIPO_P, "A");
    open_line(on_credit(), Request::insert, FAIJ{}, zolta::FRMFAIJPROP);
    keys("CENA");
    // The fixed value of 25 that the item form would take from the concept is ignored here: a
    // tip's price is typed.
    EXPECT_EQ(user.reads("Precio Unitario :"), "0.00");
    user.presses("Return");
    EXPECT_EQ(user.dismisses_message(), "El Tipo de Concepto Debe Ser Propina");
    user.chooses("Tipo Productos :", "Articulos");
    user.clicks("Aceptar");
    EXPECT_EQ(user.dismisses_message(), "Tipo de Producto Dede Ser Concepto");
}

TEST_F(Tips, TheSearchesFindAnyDocumentButOnlyUnbilledCreditTakesATip)
{
    // The documents get numbers 1 to 5 in this order. Number 3 is annulled and 5 is paid in cash,
    // so the search by number finds both and yet neither takes a tip.
    on_credit("501");
    on_credit("612");
    on_credit().with(&FACJ::ANULADO, annulled_mark);
    on_credit().with(&FACJ::MES, "02");
    sale().line("CENA", 100).paid("EF", 100).closed();

    open_march();
    user.opens_tab("Por Pagare");
    user.enters("Pagare :", "61");
    EXPECT_THAT(user.column("?Browse:1", "Factura"), ElementsAre("1", "2"));
    EXPECT_THAT(user.column("?List:2", "Pagare/Comprobante"), ElementsAre("612"));

    user.opens_tab("Por Factura");
    for (const char* number : {"3", "5"}) {
        user.enters("Factura :", number);
        EXPECT_EQ(user.highlighted("?Browse:1").at(1), number);
        user.clicks("Insertar");
        EXPECT_THAT(user.dismisses_message(), EndsWith(" Pagos Ya Aplicados"));
    }
}

TEST_F(Tips, TheLineAndItsSpreadAreWrittenTogetherOrNotAtAll)
{
    const auto dinner = on_credit();
    open_march();
    type_tip("10");
    // Refuses the update of the document, one of the writes that go with the tip, so that the line
    // has to be undone with it.
    refuse("UPDATE FACJ", 1);
    user.presses("Return");
    EXPECT_THAT(user.dismisses_message(), HasSubstr("refused by the test"));
    refuse_nothing();

    db::execute("UPDATE FAF SET CNSFCT = 'F1'"); // billed meanwhile
    user.presses("Return");
    EXPECT_EQ(user.dismisses_message(), "No se puede Cambiar PROP Pagos Ya Aplicados");
    // One line, the dinner's own: neither the refused attempt nor the one after the billing left a
    // tip behind.
    EXPECT_THAT(dinner.items(), SizeIs(1));
    EXPECT_THAT(figures(dinner), ElementsAre(100, 100, 100));
}

TEST_F(Tips, AButtonWithoutItsRightIsHidden)
{
    set_rights("Zolta:BrwFACJProp", {.add = true});
    user.opens(zolta::BRWFACJPROP);
    EXPECT_TRUE(user.sees("Insertar"));
    EXPECT_FALSE(user.sees("Cambiar") || user.sees("Borrar"));
}

} // namespace

} // namespace zolta
