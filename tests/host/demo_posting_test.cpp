#include "host/main_menu.h"
#include "host/start_up.h"
#include "support/club.h"

namespace {

using namespace testing;
using support::Document;

struct DemoPosting : support::Workstation {
    DemoPosting()
    {
        db::execute("DELETE FROM SPR");
        host::start_up({.database = database, .demo = true});

        Document sale = closed_document("FV");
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
        Document document{
            {.FACTURA = "10001", .IDTERCERO = "1001", .F_EMISION = the_day, .COMPANIA = "01", .TIPO_FAC = type}};
        document.CNSFACJ = db::insert<FACJ>(document);
        return document.closed();
    }

    static bool balances()
    {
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
    EXPECT_FALSE(db::exists("FAIJ WHERE MCPCNS = ''"));
    EXPECT_TRUE(balances());
}

TEST_F(DemoPosting, TheMenuAlsoPostsByEntries)
{
    user.clicks("Contabilizar por Asientos");
    user.presses("Return");
    user.answers(ui::Answer::yes);

    EXPECT_THAT(user.prints().text(), HasSubstr("No hay inconsistencias"));
    EXPECT_TRUE(balances());
}

} // namespace
