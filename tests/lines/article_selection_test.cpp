/*
 * Opens the article selection from a desk's document and checks which articles, prices and
 * balances it lists, and where its searches put the highlight. The fixture's rows add to the
 * club's own articles, so the expected lists rest on both. A test first settles the desk variable
 * or the refusal, then opens the selection, then reads its lists by control name.
 */
#include "line_forms.h"

namespace zolta {

namespace {

using namespace testing;

struct ArticleSelection : LineForms {
    ArticleSelection()
    {
        db::insert(
            ART{.COMPANIA = "01", .BODEGA = "01", .ARTICULO = "ZUMO", .DESCRIPCION = "Agua de coco", .TIPO = "u"});
        db::insert(PORA{"01", "01", "BAR", "ZUMO"});
        db::insert(PORE{.COMPANIA = "01", .BODEGA = "01", .PROCESO = "BAR", .SECCION = "BAR"});
        // SAL has BODEGA 02 and must stay out of the lists expected below.
        db::insert(ART{.COMPANIA = "01", .BODEGA = "02", .ARTICULO = "SAL", .DESCRIPCION = "Sal"});
        db::insert(RLP{.CODIGO_ITEM = "VINO", .LISTA_PRECIOS = "2", .CNSLIP = 2, .PRECIO = 45'000});
    }

    void open(const FACJ& document, const char* typed = "")
    {
        open_line(document, Request::select, ART{.ARTICULO = typed}, zolta::SLCARTRLP);
    }
};

TEST_F(ArticleSelection, ItOffersTheDesksArticlesWithTheDesksPrices)
{
    // The typed text places the highlight and filters nothing: CAFE is still listed, while the
    // prices are those of VINO.
    open(sale(), "vi");
    EXPECT_THAT(user.column("?Browse:1", "Artículo"), ElementsAre("CAFE", "VINO"));
    EXPECT_THAT(user.rows("?Prices"), ElementsAre(ElementsAre("1", "40,000.00", "COP", "V")));
    EXPECT_THAT(user.column("?Balances", "Existencia Periodo"), ElementsAre("100.00"));
    user.presses("Return");
    EXPECT_TRUE(completed());
    EXPECT_EQ(user.gets(dicta::buffer<ART>).DESCRIPCION, "Vino tinto");
}

TEST_F(ArticleSelection, WithoutTheStructureCheckOrAFixedListItOffersAllInEachOrder)
{
    set_desk_variable("Cdj:VerEstruc", 2);
    open(expense());
    EXPECT_THAT(user.column("?Browse:1", "Tipo"), ElementsAre("Indefinido", "Unico", "Unico"));
    user.opens_tab("Por Artículo");
    // No code begins with D, so the highlight goes on to the next one, VINO, whose two prices then
    // show; the blank TIPO PED is from the fixture's row.
    user.enters("?ART:ARTICULO", "D");
    EXPECT_THAT(user.column("?Browse:1", "Artículo"), ElementsAre("CAFE", "VINO", "ZUMO"));
    EXPECT_THAT(user.column("?Prices", "TIPO PED"), ElementsAre("V", ""));
}

TEST_F(ArticleSelection, TheChosenArticleIsInViewWhenItOpensAndAfterEachSearch)
{
    set_desk_variable("Cdj:VerEstruc", 2);
    for (int n = 10; n < 30; ++n) {
        const std::string number = std::to_string(n);
        // Descriptions have a space before the number and codes have none, so the searches below
        // type "PAN 1" in one tab and "PAN2" in the other.
        db::insert(ART{.COMPANIA = "01", .BODEGA = "01", .ARTICULO = "PAN" + number, .DESCRIPCION = "PAN " + number});
    }

    open_line(sale(), Request::insert, FAIJ{}, zolta::FRMFAIJ);
    keys("PAN 25"); // no such code: the selection looks for it among the descriptions
    EXPECT_EQ(user.title(), "Precios Por  Articulo");
    EXPECT_THAT(user.highlighted("?Browse:1"), Contains("PAN25"));

    user.enters("?ART:DESCRIPCION", "PAN 1");
    EXPECT_THAT(user.highlighted("?Browse:1"), Contains("PAN10"));
    user.enters("?ART:DESCRIPCION", "Vino");
    EXPECT_THAT(user.highlighted("?Browse:1"), Contains("VINO"));
    user.opens_tab("Por Artículo");
    user.enters("?ART:ARTICULO", "PAN2");
    EXPECT_THAT(user.highlighted("?Browse:1"), Contains("PAN20"));
}

TEST_F(ArticleSelection, ARefusedStructureCheckListsNothing)
{
    refuse("PORE");
    open(sale());
    EXPECT_THAT(user.dismisses_message(), StartsWith("SELECT"));
    EXPECT_THAT(user.dismisses_message(), HasSubstr(" PORE refused by the test"));
    EXPECT_FALSE(user.can_use("Seleccionar"));
}

} // namespace

} // namespace zolta
