#include "support/club.h"

namespace {

using namespace testing;
using support::Document;
using support::Printout;

struct Receipts : support::Club {
    Receipts() { db::insert(FPF{.FORMAPAGO = "CH", .DESCRIPCION = "Cheque", .NTZ = "DB", .TIPO_FP = "CH"}); }

    /// 47,500 sold and 30,000 paid.
    Document dinner()
    {
        return sale()
            .line({.ARTICULO = "PERDIDO", .DESCRIPCION = "Perdido", .Q_FACTURA = 1, .PRECIO = 5'000})
            .line("VINO", 40'000)
            .line({.ARTICULO = "CENA", .DESCRIPCION = "Menú del día", .Q_FACTURA = 2.5, .PRECIO = 1'000})
            .paid({.FORMAPAGO = "EF", .VALOR = 10'000, .N_CBTE = "RC-2026-00000501"})
            .paid({.FORMAPAGO = "CH",
                   .BANCO = "07",
                   .SUCURSAL = "12",
                   .CTA_BCO = "204011873599",
                   .N_CHEQUE = "A-88",
                   .VALOR = 20'000,
                   .N_CBTE = "502",
                   .N_FACTURA = "F9"});
    }

    Printout printed(const FACJ& document, void (*report)())
    {
        open_on(document, report);
        return user.prints("Archivo");
    }

    support::Texts exported() { return lines_of(file("reporte.syt")); }
};

TEST_F(Receipts, TheCashReceiptShowsItsOwnDocumentOnly)
{
    const Document document = dinner().with(&FACJ::RAZ_SOCIAL, "");
    sale("S2").with(&FACJ::FACTURA, document.FACTURA).paid("TC", 1);
    own::GLO.NOMBREPAC = "Otro";

    EXPECT_THAT(printed(document, zolta::CAJ630R).lines(),
                IsSupersetOf({"FECHA: 10.03.26 RECIBO DE CAJA : *RC-2026-00000501*", "CAJA: Restaurante TURNO: NN",
                              "CLIENTE : Sofía Mora CAJERO: Ana Ruiz", "Efectivo 10,000.00",
                              "ChequeF9 20,000.00 Banco 07 Sucursal 12 Cta Banco 2040118735",
                              "NO ENCONTRE Concepto 1.00 5,000.00 5,000.00", "Vino tinto 1.00 40,000.00 40,000.00",
                              "Cena 2.50 1,000.00 2,500.00", "Total Recibo Caja : 47,500.00",
                              "Total Pagado : 30,000.00", "Saldo : 17,500.00"}));
    EXPECT_THAT(exported(), ElementsAre("12,07,Sucursal,Cta Banco,2040118735,000000020000.00,Banco,ChequeF9,"
                                        "37,38,39,40,Cena,000000000002.50,000000002500.00,000000001000.00,"));

    user.opens([number = document.FACTURA] {
        dicta::buffer<FACJ>() = {.FACTURA = number};
        zolta::CAJ630R();
    });
    user.prints("Archivo");
    EXPECT_THAT(exported(),
                ElementsAre(HasSubstr("Cheque"), StartsWith(",,,,,000000000001.00,,Tarjeta,37,38,39,40,,")));
}

TEST_F(Receipts, TheBarCodeOfALongNumberScans)
{
    open_on(dinner(), zolta::CAJ630R);
    user.accepts_device("Disco");
    user.presses("Return");

    const std::string base = file("reporte");
    shell("pdftoppm -r 300 -png -singlefile " + base + ".pdf " + base);
    EXPECT_EQ(shell("zbarimg -q --nodbus " + base + ".png"), "CODE-39:RC-2026-00000501\n");
}

TEST_F(Receipts, TheExpenseVoucherHasItsOwnWording)
{
    EXPECT_THAT(
        printed(dinner().paid("XX", 20'000), zolta::CAJ640R).lines(),
        IsSupersetOf({"FECHA: 10.03.2026 COMPROBANTE DE EGRESO: *RC-2026-00000501*",
                      "USUARIO: Sofía Mora CAJERO: Ana Ruiz", "Cheque 20,000.00 07 12 2040118735",
                      "Tipo de Pago NO Defi 20,000.00", "NO ENCONTRE TFA 1.00 5,000.00 5,000.00",
                      "Total Comprobante de Egreso : 47,500.00", "Total Desembolso : 50,000.00", "Saldo : -2,500.00"}));
    EXPECT_THAT(exported(), ElementsAre(HasSubstr(",Tipo de Pago NO Defi,36,37,38,39,Cena,")));
}

} // namespace
