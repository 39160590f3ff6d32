#include "books.h"

namespace zolta {

namespace {

using namespace testing;
using ui::Answer;

struct PostingWindow : support::Books {
    void picks_period(const std::string& last_day)
    {
        user.clicks("?CallLookup:2");
        user.highlights("?List", last_day);
        user.presses("Return");
    }

    std::string refusal()
    {
        user.clicks("?OkButton");
        return user.dismisses_message();
    }
};

TEST_F(PostingWindow, APrePostingLeavesItOpenAndAPostingClosesIt)
{
    user.opens(zolta::WINCONTFACJ);
    user.types("?GLO:ANO", "2026");
    user.types("?GLO:MES", "3");
    EXPECT_EQ(user.reads("?GLO:MES"), "03");
    EXPECT_EQ(user.reads("?GLO:F_I"), "31.03.2026");
    EXPECT_FALSE(user.can_use("?OkButton"));
    picks_period("31.03.2026");
    EXPECT_EQ(refusal(), "No Existen Movimientos Para Contabilización ");

    const auto document = sale().line("CENA", 10).closed();
    user.clicks("?OkButton");
    user.answers(Answer::no);
    EXPECT_EQ(user.dismisses_message(), "Contabilización no Continuada ");

    user.clicks("?OkButton");
    EXPECT_EQ(user.answers(Answer::ok), "Ok para Continuar ?");
    user.presses("Esc");
    EXPECT_EQ(user.dismisses_message(), "Cancelado en Generación ");

    user.clicks("?OkButton");
    user.answers(Answer::ok);
    EXPECT_THAT(user.prints().text(), HasSubstr("PreContabilización de Caja"));
    EXPECT_THAT(stamps(document), Each(""));

    user.clicks("?CallLookup");
    user.highlights("?List", "ANU");
    user.presses("Return");
    EXPECT_EQ(user.reads("?CBT:DESCRIPCION"), "Anulaciones");
    user.chooses("?LOC:TIPO_CONT", "Contabilización");
    user.clicks("?OkButton");
    user.answers(Answer::ok);
    user.prints();
    EXPECT_EQ(user.title(), "");
    EXPECT_TRUE(completed());
    EXPECT_EQ(db::find<MCP>("01", "1")->COMPROBANTE, "ING");
    EXPECT_EQ(GLO.ANO, "");
}

TEST_F(PostingWindow, ThePeriodMustExistBeOpenAndHoldTheDate)
{
    db::execute("UPDATE VCT SET F_CIERRE = ?", Date::from(2026, 3, 1));
    user.opens(zolta::WINCONTFACJ);
    picks_period("30.04.2026");
    EXPECT_EQ(refusal(), "Revise Parametros de Contabilización ");

    picks_period("31.03.2026");
    user.types("?GLO:F_I", "01.04.2026");
    EXPECT_EQ(refusal(), "Fecha no Esta en Periodo ");
    db::execute("UPDATE CPC SET CERRADO = 1");
    EXPECT_EQ(refusal(), "Periodo Ya Cerrado");

    user.types("?GLO:ANO", "2031");
    user.clicks("?CallLookup:2");
    user.presses("Esc");
    EXPECT_EQ(user.reads("?GLO:F_I"), "01.04.2026") << "a cancelled selection changes nothing";
    EXPECT_EQ(refusal(), "Periodo No Encontrado");
}

TEST_F(PostingWindow, AUserWhoMayOnlyLookNeitherPostsNorAnnuls)
{
    for (const char* procedure : {"Zolta:WinContFACJ", "Zolta:WinFACJAnula"})
        set_rights(procedure, {.view = true});

    user.opens(zolta::WINCONTFACJ);
    picks_period("31.03.2026");
    EXPECT_FALSE(user.can_use("?OkButton"));
    user.clicks("Salir");

    open_on(sale().line("CENA", 10).closed(), zolta::WINFACJANULA);
    EXPECT_FALSE(user.can_use("?OkButton"));
}

TEST_F(PostingWindow, AReportThatWritesAsksForTheRightToAdd)
{
    const auto document = sale().line("CENA", 10).closed();
    GLO.ANO = "2026";
    GLO.MES = "03";
    zolta::set_voucher_numbering("Automatico");
    const std::pair<const char*, std::function<void()>> writers[] = {
        {"Zolta:RptPreContableFACJ", [] { zolta::RPTPRECONTABLEFACJ("C"); }},
        {"Zolta:RptContableFACJ", zolta::RPTCONTABLEFACJ},
        {"Zolta:RptFacjAnula", [&] { zolta::RPTFACJANULA(document.CNSFACJ); }},
        {"Zolta:RptContableFacjAnula", [&] { zolta::RPTCONTABLEFACJANULA(document.CNSFACJ); }},
    };
    for (const auto& [procedure, report] : writers) {
        set_rights(procedure, {.change = true, .remove = true, .view = true});
        user.opens(report);
        user.accepts_device();
        EXPECT_EQ(user.dismisses_message(), concat("El usuario ANA no tiene permiso para adicionar en ", procedure));
        EXPECT_FALSE(completed()) << procedure;
    }
    EXPECT_THAT(stamps(document), Each(""));
    EXPECT_FALSE(db::exists("MCP") || db::exists("FACJ WHERE ANULADO > ''"));

    start_posting("P"); // which only shows
    EXPECT_THAT(user.reads_preview().text(), HasSubstr("PreContabilización de Caja"));
}

TEST_F(PostingWindow, ARetypedYearGivesTheNumbersAndStandsInForTheClosingDate)
{
    db::execute("DELETE FROM VCT");
    db::insert(CPC{"01", "2027", "03", Date::from(2027, 3, 1), Date::from(2027, 3, 31)});
    sale().line("CENA", 10).closed();

    user.opens(zolta::WINCONTFACJ);
    EXPECT_EQ(user.dismisses_message(), "Indique parametros Contables");
    picks_period("31.03.2026");
    user.types("?GLO:ANO", "2027");
    user.types("?GLO:F_I", "01.03.2027");
    user.chooses("?LOC:TIPO_CONT", "Contabilización");
    user.clicks("?OkButton");
    EXPECT_THAT(user.answers(Answer::yes), StartsWith("Periodo Seleccionado Diferente al Periodo Actual"));
    user.answers(Answer::ok);
    user.prints();
    EXPECT_EQ(db::value<std::string>("SELECT PERIODO FROM CBTN"), "2027");
}

} // namespace

} // namespace zolta
