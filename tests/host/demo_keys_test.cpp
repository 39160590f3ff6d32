// The demo company worked by the keys that its manual names, from the main menu.
#include "host/main_menu.h"
#include "host/start_up.h"
#include "support/workstation.h"

namespace {

using namespace testing;

constexpr auto menu = "Menu Principal de Caja", counter = "Movimientos de Caja";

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
        user.presses("Return");
        EXPECT_EQ(user.dismisses_message(), "Debe ABRIR la Caja - Atienda el Mensaje");
        EXPECT_THAT(user.answers(ui::Answer::yes), StartsWith("¿Desea abrir ahora la caja"));
        presses({"Return", "Return", "Return"});
        EXPECT_EQ(user.title(), menu);
    }

    /// The words of the PDF that the last print to disk wrote.
    std::string printed() const { return shell("pdftotext -layout " + file("reporte.pdf") + " - | tr -s ' \n' ' '"); }
};

// 2 x 36,000 and 8 % of tax make 77,760; the base is 200,000.
TEST_F(DemoByKeys, TheFirstSaleTakesTheKeysThatItsStepsName)
{
    opens_the_desk();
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

} // namespace
