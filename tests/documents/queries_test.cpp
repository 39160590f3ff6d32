/*
 * Exercises the windows that list documents and vouchers: their order, search entries, date
 * filters and totals. Each test stores a few rows whose orders differ from tab to tab, opens a
 * window and reads back its columns and totals. Within a test the steps depend on each other,
 * since the highlight and the chosen tab carry over.
 */
#include "support/club.h"

namespace zolta {

namespace {

using namespace testing;
using support::Document;

constexpr auto list = "?Browse:1";

struct Queries : support::Club {
    Document numbered(const char* number, const char* third_party = "S1")
    {
        return sale(third_party).with(&FACJ::FACTURA, number);
    }

    void searches(const std::string& tab, const std::string& entry, const std::string& text)
    {
        user.opens_tab(tab);
        user.enters(entry, text);
    }
};

TEST_F(Queries, TheMovementsShowTheHighlightedDocumentAndAreLocatedInEachOrder)
{
    db::insert(CDJ{.CAJA = "02", .DESCRIPCION = "Bar"});
    db::insert(FPF{.FORMAPAGO = "NEUTRO", .NTZ = "x"});
    numbered("100", "S2").with(&FACJ::RAZ_SOCIAL, "").with(&FACJ::ESTADO, document_state::split);
    numbered("3120").line("CENA", 30.25, 2).paid("EF", 100).paid("DEV", 30).paid("XX", 5).paid("NEUTRO", 1);
    numbered("451").with(&FACJ::CAJA, "02");

    user.opens(zolta::SLCFAC);
    // Listed by third party, so the S2 document comes last despite its low number.
    EXPECT_THAT(user.column(list, "Factura"), ElementsAre("3120", "451", "100"));
    EXPECT_EQ(user.reads("?loc:total_p"), "70.00"); // a form that is missing or neither debit nor credit counts nothing
    EXPECT_EQ(user.reads("?loc:total_i"), "60.50");
    // Not the difference of the two totals above: it matches 60.50 less 76, which is 100 - 30 + 5
    // + 1 with the two uncounted forms included.
    EXPECT_EQ(user.reads("?loc:saldo"), "-15.50");

    user.enters("?FACJ:IDTERCERO", "S2");
    EXPECT_EQ(user.highlighted(list)[1], "100");
    // The document's own name is blank, so this one comes from the third party.
    EXPECT_EQ(own::GLO.NOMBREPAC, "Sergio Paz");
    EXPECT_EQ(user.reads("?loc:total_p"), "0.00");

    searches("Por Caja", "?FACJ:CAJA", "02");
    EXPECT_EQ(user.reads("Caja :"), "Bar");

    // As an SQL pattern "1_0" would match 100, the first row. Staying on 3120 shows that the
    // underscore is taken literally.
    for (const char* sought : {"12", "1_0"}) { // the second is nowhere
        searches("Por Factura", "?FACJ:FACTURA", sought);
        EXPECT_EQ(user.highlighted(list)[1], "3120");
    }
    // Numbers sort as text, which puts 3120 before 451.
    EXPECT_THAT(user.column(list, "Factura"), ElementsAre("100", "3120", "451"));
}

TEST_F(Queries, TheSelectionListsItsDatesAndASearchOnlyMovesTheHighlight)
{
    numbered("100").with(&FACJ::ESTADO, "A").with(&FACJ::ANULADO, annulled_mark);
    numbered("140").with(&FACJ::ESTADO, document_state::split);
    numbered("141").with(&FACJ::F_EMISION, the_day - 1);
    numbered("451").line("VINO", 150.25, 2).paid({.FORMAPAGO = "CS", .VALOR = 300.5, .N_CBTE = "PAG-77"});
    const Document wanted = numbered("545", "S2");
    GLO.F_I = GLO.F_F = the_day;

    user.opens([] {
        dicta::request() = dicta::Request::select;
        zolta::SLCFACJITEMS();
    });
    // 140 is left out as a split document and 141 as dated the day before.
    EXPECT_THAT(user.column(list, "Factura"), ElementsAre("100", "451", "545"));

    // "45" occurs in both 451 and 545, and the second of them is the one expected.
    for (const auto& [tab, entry, text, found] : {std::tuple{"Por Factura", "?LOC:FACTURA", "45", "545"},
                                                  {"Por Tercero", "?LOC:TERCERO", "1", "451"},
                                                  {"Por Razon Social", "?LOC:RAZ_SOCIAL", "gio p", "545"},
                                                  {"Por Pagare", "?LOC:PAGARE", "77", "451"}}) {
        searches(tab, entry, text);
        EXPECT_EQ(user.highlighted(list)[0], found) << tab;
    }
    EXPECT_THAT(user.column(list, "Factura"), ElementsAre("545", "451")) << "still by name, and without state A";
    EXPECT_THAT(user.column("?List", "Total"), ElementsAre("300.50"));

    // The last search left 451 highlighted with 545 just above it, so one step up reaches the
    // wanted document.
    user.presses("Up");
    user.presses("Return");
    EXPECT_TRUE(completed());
    EXPECT_EQ(user.gets(dicta::buffer<FACJ>).CNSFACJ, wanted.CNSFACJ);
}

TEST_F(Queries, VouchersAreListedAndAddedUpByDatesOrByShift)
{
    for (int key = 0;
         const auto& [desk, date, value] :
         {std::tuple{"01", the_day, 1'000.5}, {"02", the_day, 200}, {"01", the_day - 1, 30}, {"01", the_day - 2, 4}}) {
        ++key;
        db::insert(CIG{.CNSCIG = concat(key),
                       .N_CBTE = concat(10 - key),
                       .FECHA = date,
                       .CAJA = desk,
                       .TURNO = no_shift,
                       .VALOR = value});
    }
    const auto totals = [this] {
        return user.reads("?loc:Con_Rbo_caja") + " for " + user.reads("?loc:total_recibido");
    };

    user.opens(zolta::CAJ830);
    user.clicks("Consulta Fecha");
    // Nothing is listed until the dates are entered.
    EXPECT_EQ(totals(), "0 for 0.00");
    user.presses("Esc");

    user.types("Fecha Inicial :", "09.03.2026");
    user.enters("Fecha Final :", "10.03.2026");
    EXPECT_THAT(user.column(list, "Comprobante"), ElementsAre("0000000000007", "0000000000008", "0000000000009"));
    user.opens_tab("Por Fecha");
    // By date and then by key: voucher 3 is a day older than 1 and 2.
    EXPECT_THAT(user.column(list, "Nro"), ElementsAre("3", "1", "2"));
    // 1000.50 + 200 + 30; the voucher of 4 lies a day before the range.
    EXPECT_EQ(totals(), "3 for 1,230.50");
    user.presses("Esc");

    user.clicks("Consulta Turno Activo");
    // Voucher 1 alone has both the desk 01 and the current day.
    EXPECT_EQ(totals(), "1 for 1,000.50");
    user.leaves();

    user.opens(zolta::CAJ831C);
    EXPECT_EQ(totals(), "4 for 1,234.50");
}

} // namespace

} // namespace zolta
