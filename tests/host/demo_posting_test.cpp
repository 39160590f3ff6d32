/*
 * Posts the demo company's documents to the ledger from the main menu and checks the vouchers that
 * come out. The fixture writes one sale with every article and cash concept, and one base, so that
 * a single run meets them all. The tests then post through the posting window, by its keys, and by
 * entries under changing rights, with balances() as their common measure.
 */
#include "host/main_menu.h"
#include "host/start_up.h"
#include "runtime/values/picture.h"
#include "support/club.h"

namespace zolta {

namespace {

using namespace testing;
using support::Document;

struct DemoPosting : support::Workstation {
    DemoPosting()
    {
        // Must come before the start, or it would delete the rights that the demo has just given.
        db::execute("DELETE FROM SPR");
        host::start_up({.database = database, .demo = true});

        Document sale = closed_document("FV");
        // Each article adds 3 x 1,234.56 = 3,703.68 to the sale.
        for (const ART& article : db::select<ART>(""))
            sale = sale.line(article.ARTICULO, 1'234.56, 3);
        for (const CPJ& cash_concept : db::select<CPJ>(""))
            sale = sale.line(cash_concept.CPTCDJ, 789.01);
        closed_document("").line("BASE", 200'000);

        user.opens(host::run_main_menu);
        user.presses("Esc"); // no desk is needed
    }

    static Document closed_document(const char* type)
    {
        // Both documents bear the number 10001. The key that the insert returns tells them apart,
        // so it is set before any line is added.
        Document document{
            {.FACTURA = "10001", .IDTERCERO = "1001", .F_EMISION = the_day, .COMPANIA = "01", .TIPO_FAC = type}};
        document.CNSFACJ = db::insert<FACJ>(document);
        return document.closed();
    }

    static bool balances()
    {
        // Without the first condition an empty ledger would pass as balanced. Each voucher's
        // debits less its credits must then come to 0, give or take 0.001 for the rounding of the
        // sums, and each account used must exist in CUE.
        return db::exists("MCH") &&
               !db::exists("MCH GROUP BY MCPCNS HAVING "
                           "ABS(SUM(CASE TIPO WHEN 'DB' THEN VALOR ELSE -VALOR END)) > 0.001") &&
               !db::exists("MCH WHERE CUENTA NOT IN (SELECT CUENTA FROM CUE)");
    }
};

TEST_F(DemoPosting, AllThatItSellsAndItsBasePostToBalancedVouchers)
{
    user.clicks("Contabilización");
    user.clicks("?CallLookup:2");
    user.presses("Return");
    user.chooses("?LOC:TIPO_CONT", "Contabilización");
    user.clicks("?OkButton");
    user.answers(ui::Answer::ok);

    EXPECT_THAT(user.prints().text(), HasSubstr("No hay inconsistencias"));
    // An empty MCPCNS marks a line that has not been posted.
    EXPECT_FALSE(db::exists("FAIJ WHERE MCPCNS = ''"));
    EXPECT_TRUE(balances());
}

// F9, F4 for the period, the kind, and Enter, first only to check; then Alt+O posts by entries, here with nothing
// left to post.
TEST_F(DemoPosting, ThePostingTakesTheKeysThatTheManualNames)
{
    user.presses("F9");
    EXPECT_EQ(user.title(), "Contabilización Movimientos de Caja");
    user.presses("F4");
    user.presses("Return");
    EXPECT_EQ(user.reads("?GLO:MES"), format(the_day.month(), "n02"));
    for (const char* kind : {"PreContabilización", "Contabilización"}) {
        user.chooses("Tipo Contabilización :", kind);
        user.presses("Return");
        EXPECT_EQ(user.answers(ui::Answer::ok), "Ok para Continuar ?");
        EXPECT_THAT(user.prints().text(), HasSubstr("No hay inconsistencias")) << kind;
        // The check writes no entries, so balances() is false after it for want of rows, and true
        // only after the posting. The string_view makes this a comparison of text, not of
        // addresses.
        EXPECT_EQ(balances(), kind == std::string_view{"Contabilización"}) << kind;
    }
    ASSERT_EQ(user.title(), "Menu Principal de Caja"); // the posting ends the window, the check leaves it open

    user.presses("Alt+O");
    EXPECT_EQ(user.title(), "Contabilización Movimientos de Caja");
    EXPECT_EQ(user.reads("?LOC:TIPO_CONT"), "Contabilización");
    for (const char* key : {"F4", "Return", "Return"})
        user.presses(key);
    EXPECT_EQ(user.dismisses_message(), "No Existen Movimientos Para Contabilización ");
}

TEST_F(DemoPosting, TheMenuPostsByEntriesOnlyAsThePostingWindowWould)
{
    set_rights("Zolta:WinContFACJ", {.run = false});
    user.clicks("Contabilizar por Asientos");
    EXPECT_EQ(user.dismisses_message(), "El usuario CAJERO no tiene permiso para Zolta:WinContFACJ");

    set_rights("Zolta:WinContFACJ", {.add = true});
    user.clicks("Contabilizar por Asientos");
    EXPECT_EQ(user.reads("?LOC:TIPO_CONT"), "Contabilización");
    EXPECT_FALSE(user.can_use("?LOC:TIPO_CONT"));
    user.clicks("?CallLookup:2");
    user.presses("Return");
    // Closes every period while the window is open. The refusal leaves the window as it is, so OK
    // can be pressed again once they are reopened.
    db::execute("UPDATE CPC SET CERRADO = 1");
    user.clicks("?OkButton");
    EXPECT_EQ(user.dismisses_message(), "Periodo Ya Cerrado");
    db::execute("UPDATE CPC SET CERRADO = 0");

    // The right to view the report does not suffice for posting: the run is cancelled and MCH
    // stays empty.
    set_rights("Zolta:RptContableFACJ", {.view = true});
    user.clicks("?OkButton");
    user.answers(ui::Answer::ok);
    user.accepts_device();
    EXPECT_EQ(user.dismisses_message(), "El usuario CAJERO no tiene permiso para adicionar en Zolta:RptContableFACJ");
    EXPECT_EQ(user.dismisses_message(), "Cancelado en Generación ");
    EXPECT_FALSE(db::exists("MCH"));

    set_rights("Zolta:RptContableFACJ", {.add = true});
    user.clicks("Contabilizar por Asientos");
    user.clicks("?CallLookup:2");
    user.presses("Return");
    user.clicks("?OkButton");
    user.answers(ui::Answer::ok);
    EXPECT_THAT(user.prints().text(), HasSubstr("No hay inconsistencias"));
    EXPECT_TRUE(balances());
    EXPECT_EQ(user.title(), "Menu Principal de Caja");
}

} // namespace

} // namespace zolta
