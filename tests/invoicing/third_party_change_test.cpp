/*
 * Drives the window that moves a day's closed documents from one third party to another, then
 * checks the database. The fixture adds a target party, builds closed sales and marks them in the
 * window. parties_on reads the party from a document's header, first item and first payment, which
 * must agree after a change as well as after a failed one.
 */
#include "support/club.h"

namespace zolta {

namespace {

using namespace testing;

struct ThirdPartyChange : support::Club {
    // Twenty characters long, so a column or field that cut the code short would fail the
    // comparison with the stored parties.
    static constexpr auto long_code = "S2345678901234567890";

    ThirdPartyChange() { db::insert(PRO{.IDTERCERO = long_code, .RAZONSOCIAL = "Selva Ríos"}); }

    support::Document closed_sale() { return sale().line("CENA", 300).paid("EF", 200).closed(); }

    void mark_the_days_documents()
    {
        user.opens(zolta::WINCHGFACJ);
        user.types("?LOC:IDTERCERO", "S1");
        user.clicks("?Button6");
        user.clicks("Aceptar");
        user.clicks("Filtrar");
        EXPECT_FALSE(user.can_use("?Ok"));
        user.clicks("Invertir Marcas");
    }

    static support::Texts parties_on(const support::Document& document)
    {
        return {stored(document).IDTERCERO, document.items()[0].IDTERCERO, document.payments()[0].IDTERCERO};
    }
};

TEST_F(ThirdPartyChange, MarkedDocumentsMoveWithTheirLines)
{
    // These become rows 1, 2 and 3 of the list. The next three sales, one annulled, one issued a
    // day later and one complete but not closed, must stay off it.
    const auto moved = closed_sale(), unmarked = closed_sale(), annulled_meanwhile = closed_sale();
    closed_sale().with(&FACJ::ANULADO, annulled_mark);
    closed_sale().with(&FACJ::F_EMISION, the_day + 1);
    sale().complete();

    mark_the_days_documents();
    EXPECT_THAT(user.rows("?List"),
                ElementsAre(ElementsAre("", "S1", "01", "1", "10.03.2026", "300.00", "200.00", "100.00"), _, _));
    // Inverting has marked all three rows, so marking row 2 again takes it out of the change.
    user.marks("?List", "2");
    // Annulled after it was listed and marked, so the change has to look at the stored state
    // again.
    annulled_meanwhile.with(&FACJ::ANULADO, annulled_mark);
    user.clicks("?Ok");
    EXPECT_EQ(user.dismisses_message(), "Digite el Codigo del Tercero a Cambiar");
    user.types("?LOC:CHG_IDTERCERO", long_code);
    user.clicks("?Ok");
    EXPECT_EQ(user.dismisses_message(), "Cambio Realizado");

    EXPECT_THAT(parties_on(moved), Each(long_code));
    EXPECT_EQ(stored(moved).RAZ_SOCIAL, "Selva Ríos");
    EXPECT_THAT(parties_on(unmarked), Each("S1"));
    EXPECT_THAT(parties_on(annulled_meanwhile), Each("S1"));
    EXPECT_THAT(user.column("?List", "Nro Factura"), ElementsAre("2"));
}

TEST_F(ThirdPartyChange, NothingMovesAfterAFailureOrToAThirdPartyThatHasGone)
{
    const auto first = closed_sale();
    closed_sale();
    mark_the_days_documents();
    user.types("?LOC:CHG_IDTERCERO", "S2");

    refuse("UPDATE FAF", 1);
    user.clicks("?Ok");
    EXPECT_EQ(user.dismisses_message(), "refused by the test");
    EXPECT_EQ(user.dismisses_message(), "Proceso no Realizado");
    refuse_nothing();

    // S2 existed when it was typed. The refusal is lifted by now, so this second failure comes
    // from the missing party.
    db::execute("DELETE FROM PRO WHERE IDTERCERO = 'S2'");
    user.clicks("Invertir Marcas");
    user.clicks("?Ok");
    EXPECT_EQ(user.dismisses_message(), "Proceso no Realizado");
    EXPECT_THAT(parties_on(first), Each("S1"));
}

} // namespace

} // namespace zolta
