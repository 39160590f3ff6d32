#include "host/main_menu.h"

#include "support/club.h"

namespace zolta {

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

TEST_F(MainMenu, ADeskYetToBeOpenedIsSaidSoOnceAndOpensAtOnce)
{
    GLO.CAJA.clear();
    user.opens(host::run_main_menu);
    user.clicks("Continuar");
    EXPECT_EQ(user.dismisses_message(), "Debe ABRIR la Caja - Atienda el Mensaje");
    EXPECT_EQ(user.answers(ui::Answer::yes), "¿Desea abrir ahora la caja Restaurante?");
    EXPECT_FALSE(user.sees_message());
    EXPECT_EQ(user.title(), "Apertura de Caja");
    user.clicks("Abrir Caja");
    EXPECT_EQ(db::value<std::string>("SELECT ESTADO FROM SCJ"), "A");
}

TEST_F(MainMenu, EachWindowOpensWithItsOwnKeyAndEscComesBack)
{
    open_desk();
    user.opens(host::run_main_menu);
    user.clicks("Continuar");

    for (const auto& [key, title] : {std::pair{"Alt+M", "Movimientos de Caja"},
                                     {"Alt+D", "Modificación Recibos de Caja"},
                                     {"Alt+P", "Aplicar Propinas"},
                                     {"F2", "Apertura de Caja"},
                                     {"F3", "Apertura de Caja"},
                                     {"F4", "Cuadre de Caja"},
                                     {"F5", "Cierre de Caja"},
                                     {"F6", "Informe de Cierres de Caja por Cajero"},
                                     {"F7", "Consolidados"},
                                     {"Alt+S", "Seleccionar Administrador"},
                                     {"Alt+U", "Movimientos de Caja"},
                                     {"F8", "Caption"},
                                     {"Alt+R", "ReImpresion Recibos de Caja"},
                                     {"Alt+G", "Generacion de Compromisos"},
                                     {"Alt+F", "Informe para Control de Facturacion"},
                                     {"Alt+T", "Consulta de Facturación por Tercero"},
                                     {"Alt+J", "Informe de Facturación por Caja"},
                                     {"Alt+I", "Informe por Items "},
                                     {"Alt+B", "Cambio de Tercero en Facturas de Caja"},
                                     {"Alt+E", "Creacion de Imputaciones a Terceros"},
                                     {"F9", "Contabilización Movimientos de Caja"},
                                     {"Alt+O", "Contabilización Movimientos de Caja"},
                                     {"Alt+N", "Rango de Fechas"},
                                     {"Alt+A", "Autorizacion de Comprobantes"},
                                     {"Ctrl+1", "Seleccionar Facturas"},
                                     {"Ctrl+2", "Seleccionar Facturas"},
                                     {"Ctrl+3", "Seleccionar Facturas"},
                                     {"Ctrl+4", "Dispositivo de Salida"},
                                     {"Ctrl+5", "Dispositivo de Salida"}}) {
        user.presses(key);
        while (user.sees_message()) // such as that there is nothing to bill
            user.dismisses_message();
        EXPECT_EQ(user.title(), title) << key;
        user.presses("Esc");
        ASSERT_EQ(user.title(), "Menu Principal de Caja") << key;
    }

    user.presses("Esc");
    EXPECT_EQ(user.dismisses_message(), "¿Desea salir del programa?");
    EXPECT_EQ(user.title(), "Menu Principal de Caja");
}

} // namespace

} // namespace zolta
