#include "host/main_menu.h"
#include "host/start_up.h"
#include "support/workstation.h"

namespace zolta {

namespace {

using namespace testing;

using Menu = support::Workstation;

TEST_F(Menu, EachPaperIsPrintedForTheChosenDocumentWhichStartsAsTheLatest)
{
    db::execute("DELETE FROM SPR");
    host::start_up({.database = database, .demo = true});
    for (const char* number : {"10001", "20001", "10002"}) {
        const int key = db::insert(FACJ{.FACTURA = number, .CAJA = "01", .TABLA = "T", .F_EMISION = the_day - 7});
        db::insert(FAIJ{.CNSFACJ = key, .ITEM_F = 1, .DESCRIPCION = concat("Plato ", number), .Q_FACTURA = 1});
        db::insert(FAF{.CNSFACJ = key, .CAJA = "01", .FORMAPAGO = "EF"});
    }
    user.opens(host::run_main_menu);
    user.presses("Esc"); // no desk

    for (const auto& [paper, mark] : {std::pair{"Factura", "Factura No."},
                                      {"Recibo con Saldo en Letras", "Diana Gómez"},
                                      {"Pagaré", "Pagare No :"}}) {
        user.clicks(paper);
        user.presses("Return");
        EXPECT_THAT(user.prints().text(), AllOf(HasSubstr(mark), HasSubstr("Plato 10002")));
    }
    for (const char* paper : {"Pagos de los Recibos", "Items de los Recibos"}) {
        user.clicks(paper);
        EXPECT_THAT(user.prints().text(), HasSubstr("10001"));
    }

    user.clicks("Factura");
    user.presses("Esc");
    EXPECT_EQ(user.title(), "Menu Principal de Caja");
}

} // namespace

} // namespace zolta
