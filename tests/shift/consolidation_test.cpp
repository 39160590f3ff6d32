/*
 * Checks the window that totals payments by form of payment, for one desk or for a whole centre,
 * over a range of dates. The fixture lays down payments that must count beside others that must
 * not, and the tests read the totals off the screen. The amounts are chosen so that a payment
 * wrongly taken in or left out changes a total.
 */
#include "support/club.h"

namespace zolta {

namespace {

using namespace testing;
using support::Texts;

struct Consolidation : support::Club {
    Consolidation()
    {
        own::GLO.CMF = "C1";
        // The payments name desks 02 and 03, while sale() writes their documents at desk 01, so
        // the totals have to go by the payment's desk. Desk 02 shares centre C1 with desk 01; 03
        // belongs to C2 and must stay out.
        for (const auto& [code, centre] : {std::pair{"02", "C1"}, {"03", "C2"}}) {
            db::insert(CDJ{.CAJA = code, .DESCRIPCION = "Bar", .IDCCJ = centre});
            db::insert(JFP{code, "EF"});
            sale().paid({.CAJA = code, .FORMAPAGO = "EF", .VALOR = 1000});
            sale().paid({.CAJA = code, .FORMAPAGO = "TC", .VALOR = 5}); // which that desk does not accept
        }
        // Rounded one by one, the two payments of 10.005 give 20.02; added first, they would give
        // 20.01. With the annulled 400 and the orphaned 100 that makes 520.02, while the split 7
        // and yesterday's 60 stay out.
        sale().paid("EF", 10.005).paid("EF", 10.005).paid("DEV", 30);
        sale().paid("EF", 400).with(&FACJ::ANULADO, annulled_mark);
        sale().paid("EF", 7).with(&FACJ::ESTADO, document_state::split);
        sale().paid({.FORMAPAGO = "TC", .FEC_APERT = the_day - 1, .VALOR = 60});
        db::remove<FACJ>(sale().paid("EF", 100)); // a closing may delete the document and leave its payment
        user.opens(zolta::WINCONSOLIDADO);
    }
};

TEST_F(Consolidation, AddsUpADeskOrItsCentreWithoutTheSplitDocuments)
{
    EXPECT_THAT(user.column("?List", "Caja"), ElementsAre("01", "02"));
    user.clicks("Ver Consolidado");
    EXPECT_EQ(user.title(), "Pagos Consolidados por Caja");
    EXPECT_EQ(user.reads("Caja :"), "Restaurante");
    EXPECT_THAT(user.rows("?List"),
                ElementsAre(Texts{"DEV", "Devolución", "0.00", "30.00"}, Texts{"EF", "Efectivo", "520.02", "0.00"}));
    user.clicks("Salir");

    user.highlights("?List", "02");
    user.clicks("Ver Consolidado");
    EXPECT_EQ(user.reads("?loc:vlr_db"), "1,000.00");
    user.clicks("Salir");

    user.chooses("?GLO:TPCONSOL", "Por Centro");
    // Starting a day earlier brings in the card payment: 520.02 + 1,000 + 60 = 1,580.02. The 5 by
    // card at desk 02 still do not count.
    user.types("?GLO:F_I", "09.03.2026");
    user.clicks("Ver Consolidado");
    EXPECT_EQ(user.title(), "Pagos Consolidados por Centro");
    EXPECT_FALSE(user.sees("Caja :"));
    EXPECT_EQ(user.reads("?loc:vlr_db") + " " + user.reads("?loc:vlr_cr"), "1,580.02 30.00");
    user.clicks("Salir");
    user.clicks("Salir");
    EXPECT_EQ(user.gets(dicta::buffer<CDJ>).CAJA, "01");
}

TEST_F(Consolidation, ABadRangeOrAFailedReadShowsNoTotals)
{
    user.clicks("Ver Consolidado");
    user.clicks("Salir");

    // The end now lies a day before the start, so the focus goes back to the start of the range.
    user.enters("?GLO:F_F", "09.03.2026");
    EXPECT_EQ(user.dismisses_message(), "Rango de Fechas invalidos ");
    EXPECT_EQ(user.focus(), "?GLO:F_I");

    refuse("FROM FAF");
    user.enters("?GLO:F_F", "10.03.2026");
    EXPECT_THAT(user.dismisses_message(), AllOf(StartsWith("90 refused by the test SELECT"),
                                                HasSubstr("'01' ) AND FAF.FEC_APERT >= '2026-03-10'")));
    user.opens(zolta::WINPAGCONS);
    EXPECT_EQ(user.title(), "Consolidados");
}

} // namespace

} // namespace zolta
