/*
 * Prints ticket tapes for a dinner that several people pay, and checks how discount, tips, tax and
 * items are shared out among the tickets. Documents go through tape(), which opens a report in a
 * given mode and prints it to Archivo, and exported() then reads the records of that run. The last
 * test calls documents::tickets_of() directly, without the Tapes fixture, to reach the grouping
 * and the division by itself.
 */
#include "documents/tapes/tickets.h"
#include "support/club.h"

namespace zolta {

namespace {

using namespace testing;
using support::Document;
using support::Printout;

struct Tapes : support::Club {
    // The tapes take their heading from these variables, and Cdj:ImprimeItems makes this desk list
    // the items. The prefix PAG sets credit apart from other payment forms, so what Sofía pays by
    // CS gets a ticket of its own.
    Tapes()
    {
        set_desk_variable("Cdj:ImprimeItems", 1);
        set_system_variable("Fct:Razon_Social", "Club del Lago");
        set_system_variable("Fct:Nit", "900-1");
        set_system_variable("Fct:Direccion", "Calle 1");
        set_system_variable("Fct:Telefono", "555");
        db::execute("UPDATE JFP SET PREFIJO = 'PAG' WHERE FORMAPAGO = 'CS'");
    }

    /// 100,000 of items, 8,000 of tax and 9,000 of Sofía's tips, less her 17,000 of discount. She pays 45,000 on
    /// credit and 15,000 in cash, and Sergio 40,000 by card.
    Document shared_dinner()
    {
        // Items are 1.25 x 40,000 + 2 x 25,000 = 100,000 and tips 5,000 + 2 x 2,000 = 9,000. With
        // 8,000 of tax and 17,000 of discount the bill is 100,000, equal to 40,000 + 15,000 +
        // 45,000 paid.
        return sale()
            .with(&FACJ::DESTINO, "Mesa 4")
            .line("VINO", 40'000, 1.25)
            .line("CENA", 25'000, 2)
            .line({.ARTICULO = "IVA", .Q_FACTURA = 1, .PRECIO = 8'000, .TASA = 7.5})
            .line("PROP", 5'000)
            .line("PROP", 2'000, 2)
            .paid({.FORMAPAGO = "TC", .FEC_APERT = the_day - 1, .VALOR = 40'000, .N_CBTE = "502", .IDTERCERO = "S2"})
            .paid({.FORMAPAGO = "EF", .VALOR = 15'000, .N_CBTE = "501"})
            .paid({.FORMAPAGO = "CS", .VALOR = 45'000, .N_CBTE = "77"})
            .paid({.FORMAPAGO = "DS", .VALOR = 17'000, .PORCTJ = 17});
    }

    Printout tape(const FACJ& document, void (*report)(std::string_view), std::string mode = {})
    {
        // The closure keeps its own copy of mode, because the report receives a view, which must
        // not outlive the text.
        open_on(document, [=] { report(mode); });
        return user.prints("Archivo");
    }

    support::Texts exported() { return lines_of(file("reporte.syt")); }
};

TEST_F(Tapes, EachPayerAndPrefixGetsATicketWithItsShares)
{
    const Printout printout = tape(shared_dinner(), zolta::RPTTIRILLA);

    EXPECT_TRUE(completed());
    ASSERT_THAT(printout.pages, SizeIs(3));
    // 3/4 of Sofía's discount and tips and 45% of the tax: 45,000 + 12,750 - 6,750 - 3,600 of 100,000 in subtotals.
    EXPECT_THAT(printout.pages[0],
                ElementsAre("Club del Lago", "900-1", "Calle 1", "555", "IVA REGIMEN COMUN", "PAGARE No 77",
                            "Fecha: 10.03.2026 Caja: Restaurante", "Socio: Sofía Mora", "Nit: S1 Cns : 00000001",
                            "Beneficiario : Sofía Mora", "Crédito 45,000 Mesa 4", "Cant. Articulo Vr/Uni SubTot.",
                            "1.25 Vino tinto 18,960 23,700", "2 Cena 11,850 23,700", "Subtotal : 47,400",
                            "Descuento : 12,750", "Propina : 6,750", "IVA : 7.5% 3,600", "TOTAL : 45,000",
                            "Propina:", "Firma:", "Socio Nro :", _, _, _, "Recibo"));
    // Cash is the other quarter of Sofía's 60,000: 4,250 of discount, 2,250 of tips, and 15% of
    // the tax. The subtotal is 15,000 + 4,250 - 2,250 - 1,200 = 15,800.
    EXPECT_THAT(printout.pages[1], IsSupersetOf({"FACTURA No 501", "Subtotal : 15,800", "Descuento : 4,250",
                                                 "Propina : 2,250", "IVA : 7.5% 1,200", "TOTAL : 15,000"}));
    // Sergio shares in neither discount nor tips but bears 40% of the tax, so his subtotal is
    // 40,000 - 3,200 = 36,800. The date is that of his payment, a day before the others.
    EXPECT_THAT(printout.pages[2],
                IsSupersetOf({"Fecha: 09.03.2026 Caja: Restaurante", "Socio: Sergio Paz", "Beneficiario : Sofía Mora",
                              "Subtotal : 36,800", "Descuento : 0", "Propina : 0", "TOTAL : 40,000"}));
    EXPECT_THAT(exported(),
                ElementsAre("Club del Lago,900-1,Calle 1,555,IVA REGIMEN COMUN,FACTURA No,502,14,Restaurante,16,"
                            "09.03.2026,18,Sergio Paz,20,S2,22,000000000000001,24,Sofía Mora,,Tarjeta,40000,Mesa 4,"
                            "32,33,34,35,2,Cena,9200,18400,42,36800,44,45,0,47,0,50,7.5,3200,54,40000,"
                            "56,57,58,60,61,62,64,"));
}

TEST_F(Tapes, TheInvoiceTapeShowsTheResolutionAndNoTip)
{
    set_system_variable("Fct:Resolucion", "Res. 18");
    set_system_variable("Fct:Fecha_Res", "15.01.2025");
    const Printout printout = tape(shared_dinner().with(&FACJ::ANULADO, annulled_mark), zolta::RPTTIRILLAMN, "R");

    ASSERT_THAT(printout.pages, SizeIs(3));
    // The tip is part of the total although it has no line: 15,800 - 4,250 + 1,200 = 12,750, and
    // the missing 2,250 make up 15,000.
    EXPECT_THAT(printout.pages[1],
                ElementsAre(_, _, _, _, _, "ANULADO", "Res. 18", "Del : 15.01.2025", "0000001 1000000",
                            "Fecha: 10.03.2026", "Cliente: Sofía Mora", "Nit: S1", "Factura: 00000001",
                            "Caja: Restaurante", "Usuario: ANA", "Efectivo 15,000", "Cant. Articulo Vr/Uni SubTot",
                            "1.25 Vino tinto 6,320 7,900", "2 Cena 3,950 7,900", "Subtotal : 15,800",
                            "Descuento : 4,250", "IVA : 7.5% 1,200", "TOTAL : 15,000"));
    // This tape leaves the discount line out when there is none, while RPTTIRILLA prints it with
    // 0.
    EXPECT_THAT(printout.pages[2], Not(Contains(StartsWith("Descuento"))));
    EXPECT_THAT(exported(), ElementsAre("Club del Lago,900-1,Calle 1,555,IVA REGIMEN COMUN,PREFACTURA,,ANULADO,Res. 18,"
                                        "16,15.01.2025,0000001,1000000,20,09.03.2026,22,Sergio Paz,Restaurante,25,ANA,"
                                        "27,S2,29,000000000000001,31,Tarjeta,40000,36,37,38,39,2,Cena,9200,18400,"
                                        "46,36800,49,0,52,7.5,3200,56,40000,59,"));
}

TEST_F(Tapes, ChangeComesOffTheTotalAndAnotherDeskReprintsIt)
{
    // Change is stored as a positive payment by DEV and printed as negative: 70,000 - 5,000 =
    // 65,000. The 9 paid by XX is not part of that total.
    const Document document = sale().line("CENA", 65'000).paid("EF", 70'000).paid("DEV", 5'000).paid("XX", 9);
    GLO.CAJA = "02"; // which accepts nothing and lists no items
    db::insert(CDJ{.CAJA = "02"});

    const Printout printout = tape(document, zolta::RPTTIRILLA, "R");
    EXPECT_THAT(printout.lines(),
                IsSupersetOf({"PREFACTURA", "Devolución -5,000", "Efectivo 70,000", "TOTAL : 65,000"}));
    EXPECT_THAT(printout.text(), Not(HasSubstr("Cena")));
}

TEST_F(Tapes, ARefusedStatementIsShownAndNothingIsPrinted)
{
    open_on(shared_dinner(), [] { zolta::RPTTIRILLA(); });
    // Refused after the report has been opened, so that the failure comes while the tape is being
    // made and not before.
    refuse("FROM FAIJ");
    user.accepts_device();
    EXPECT_EQ(user.dismisses_message(), "refused by the test");
    EXPECT_FALSE(completed());
}

TEST(Tickets, PayerAndPrefixAreAPairAndNothingIsDividedByZero)
{
    const auto paid = [](const char* payer, const char* prefix, double value) {
        // The empty optional stands for a payment form that is not on file, which yields the fixed
        // description checked below.
        return documents::TapePayment{{.VALOR = value, .IDTERCERO = payer}, std::nullopt, prefix};
    };
    const auto tickets =
        documents::tickets_of({.payments = {paid("1", "2A", 0.3), paid("12", "A", -0.1), paid("12", "A", -0.2)},
                               .items = {{.Q_FACTURA = 1, .PRECIO = 10}},
                               .tips = {},
                               .taxes = {{.PRECIO = 5, .TASA = 19}}});
    ASSERT_EQ(tickets.size(), 2);
    EXPECT_EQ(tickets[0].payments[0].description, "Tipo de Pago NO Definido");
    EXPECT_EQ(tickets[0].taxes[0].value, 0);
    EXPECT_EQ(tickets[0].items[0].price, 0);
}

} // namespace

} // namespace zolta
