#include "host/main_menu.h"

#include "support/club.h"

namespace {

using MainMenu = support::Club;

TEST_F(MainMenu, OffersTheOpeningAndKeepsTheWorkingDeskWhenAnotherIsRefused)
{
    // Its validation passes and then its warehouse is missed, by when it has set its own limits and warehouse.
    db::insert(CDJ{.CAJA = "02", .IDCCJ = "C1", .BODEGA = "XX", .MONT_MAX = 5, .IND_ITEMS = "1"});
    GLO.CAJA.clear();

    user.opens(host::run_main_menu);
    user.clicks("Continuar");
    user.dismisses_message();
    user.answers(ui::Answer::yes);
    user.dismisses_message();
    user.clicks("Abrir Caja");
    user.clicks("Salir");
    EXPECT_EQ(user.reads("Caja :"), "01  Restaurante");

    user.clicks("Seleccionar Caja");
    user.enters("Caja :", "02");
    while (user.sees_message())
        user.dismisses_message();
    EXPECT_EQ(user.reads("Caja :"), "01  Restaurante");
    EXPECT_EQ(concat(GLO.BODEGA, " ", GLO.ANO, " ", own::GLO.MONT_MAX), "01 2026 10000000");
}

} // namespace
