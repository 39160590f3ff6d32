/*
 * Checks how a desk is chosen and how its day is opened, with or without a cash base. The
 * selection tests read the result from GLO.ERROR together with the request code, since neither
 * tells enough alone. The opening tests go through the window and then count the rows of six
 * tables, which shows whether a step was stored whole, undone whole or stored twice.
 */
#include "support/club.h"

namespace zolta {

namespace {

using namespace testing;
using support::Message;

struct DeskSelection : support::Club {
    DeskSelection()
    {
        db::insert(CCJ{"C2", "Playa"});
        db::insert(CDJ{.CAJA = "02", .DESCRIPCION = "Bar", .IDCCJ = "C2", .MONEDA = "USD", .TIMER = 30});
    }

    void select(const std::string& desk)
    {
        user.opens(zolta::INIAPERTURA);
        user.enters("Caja :", desk);
    }

    /// GLO.ERROR and the request code.
    std::pair<int, int> outcome() { return {GLO.ERROR, static_cast<int>(user.gets(dicta::request))}; }
};

TEST_F(DeskSelection, ADeskYetToBeOpenedGetsItsOwnNamesAndOnlyAnOpenOneIsAccepted)
{
    // Desk 02 has no SCJ row for the day, which gives 88 and no acceptance. Its names, currency
    // and timer are taken over all the same, the 30 of the desk becoming 3000.
    select("02");
    EXPECT_EQ(user.dismisses_message(), "Debe ABRIR la Caja - Atienda el Mensaje");
    EXPECT_THAT(outcome(), Pair(88, 0));
    EXPECT_EQ(concat(GLO.NOMCAJA, GLO.NOMCCJ, GLO.MONEDA, own::GLO.TIMER, HVK.SGAMODULO), "BarPlayaUSD3000Caja");

    db::insert(SCJ{.CAJA = "01", .FEC_MOV = the_day, .ESTADO = opening_state::open});
    select("01");
    EXPECT_THAT(outcome(), Pair(0, 1));
    EXPECT_EQ(concat(GLO.NOMCAJA, GLO.NOMCCJ, GLO.MONEDA, own::GLO.TIMER), "RestauranteSedeCOP0");
}

TEST_F(DeskSelection, TheOutcomeTellsARefusalFromACancellation)
{
    // No desk has this code. The error is 1, and the name of the desk in use before must survive
    // the failed choice.
    select("77");
    user.dismisses_message();
    EXPECT_EQ(user.reads_message(), (Message{"Corrija errores 77", "Revise 1", ui::Icon::error}));
    user.dismisses_message();
    EXPECT_THAT(outcome(), Pair(1, 0));
    EXPECT_EQ(GLO.NOMCAJA, "Restaurante");

    user.opens(zolta::INIAPERTURA);
    user.clicks("Cancelar");
    EXPECT_THAT(outcome(), Pair(99, 0));

    user.opens(zolta::INIAPERTURA);
    // Esc leaves GLO.ERROR at 0, just as an accepted desk does; only the request code, 0 here and
    // 1 there, tells the two apart.
    user.presses("Esc");
    EXPECT_THAT(outcome(), Pair(0, 0));
}

// The desk asks for a base of 200 under the concept BASE. Tests change one of these settings or
// type another amount to leave the normal path.
struct DeskOpening : support::Club {
    DeskOpening()
    {
        set_desk(&CDJ::CPTFOFI, "BASE");
        set_desk(&CDJ::MONT_FOFI, 200);
    }

    // The desk must not be open yet: the window then starts with a message, which has to be
    // dismissed before its buttons can be used.
    void start_the_day()
    {
        user.opens(zolta::WINAPERTURA);
        EXPECT_THAT(user.dismisses_message(), StartsWith("Debe ABRIR"));
    }

    // Leaves any message that follows the amount on the screen, so the caller must dismiss it when
    // one is due.
    void open_with_base(const std::string& base)
    {
        start_the_day();
        user.clicks("Abrir Caja");
        user.enters("Valor Base :", base);
    }

    /// The rows of SCJ, MEJ, CIE, FACJ, FAIJ and FAF.
    static std::vector<int> rows()
    {
        return {db::count("SCJ"),  db::count("MEJ"),  db::count("CIE"),
                db::count("FACJ"), db::count("FAIJ"), db::count("FAF")};
    }
};

TEST_F(DeskOpening, TheBaseBecomesACompleteDocumentThatTheBalanceCounts)
{
    GLO.ERROR = 88;
    // 150.50 is less than the 200 set for the desk, which brings a warning but does not stop the
    // opening.
    open_with_base("150.50");
    EXPECT_EQ(user.dismisses_message(), "Apertura de Caja con FOFI menor al Establecido ");
    EXPECT_EQ(GLO.ERROR, 0);
    EXPECT_EQ(user.reads("?Cash"), "150.50");
    EXPECT_FALSE(user.can_use("Abrir Caja"));
    user.presses("Return"); // leaves, rather than cancels the opening

    // One row in each table: the opening, its balance and the CIE row, then the document with its
    // line and its payment. The number 901 follows the 900 that Club stores as the last one given
    // in series FACJ.
    ASSERT_THAT(rows(), Each(1));
    const FACJ base = *db::first<FACJ>();
    EXPECT_EQ(concat(base.FACTURA, " ", base.CLASE_FAC, base.ESTADO, " ", base.TOTAL_FRA, " ", base.VALOR_PAGADO),
              "901 C1 150.5 150.5");
    EXPECT_TRUE(
        db::exists("FAIJ WHERE CNSFACJ = ? AND ARTICULO = 'BASE' AND Q_FACTURA * PRECIO = 150.5", base.CNSFACJ));
    EXPECT_TRUE(db::exists("MEJ WHERE FACTURA_FOFI = '901' AND VLR_DB_EF = 150.5"));

    // Opening the window again on an open desk must only show the balance. A second base would
    // show up in the row counts.
    user.opens(zolta::WINAPERTURA);
    EXPECT_FALSE(user.sees("Abrir Caja"));
    EXPECT_EQ(user.reads("?Available"), "150.50");
    user.presses("Esc");
    EXPECT_THAT(rows(), Each(1));
}

TEST_F(DeskOpening, ADeskThatCannotTakeABaseOpensWithoutOne)
{
    // The damage adds up, as no round restores what an earlier one deleted. The second round still
    // lacks FPF and yet complains of JFP, and the third complains of CPJ, so the cases run from
    // the last check to the first and cannot be reordered.
    const std::pair<const char*, const char*> cases[] = {
        {"DELETE FROM FPF", " Caja 01Pago no definido"},
        {"DELETE FROM JFP", " Caja 01No maneja Base"},
        {"DELETE FROM CPJ", " Concepto No definido BASE"},
    };
    for (const auto& [damage, complaint] : cases) {
        db::execute(damage);
        open_with_base("200");
        EXPECT_EQ(user.dismisses_message(), complaint);
        EXPECT_THAT(rows(), ElementsAre(1, 1, 0, 0, 0, 0));
        // Takes the opening back, so that the next round finds the desk unopened again.
        user.clicks("Cancelar Apertura");
    }
}

TEST_F(DeskOpening, ABaseThatIsNotAcceptedCountsAsNone)
{
    start_the_day();
    user.clicks("Abrir Caja");
    // Leaving the question for the base does not cancel the opening: SCJ and MEJ are stored, and
    // no document is written.
    user.presses("Esc");

    EXPECT_EQ(user.dismisses_message(), "Apertura de Caja con FOFI menor al Establecido ");
    EXPECT_THAT(rows(), ElementsAre(1, 1, 0, 0, 0, 0));
}

TEST_F(DeskOpening, WithoutItsSeriesTheBaseIsNumberedByTheClock)
{
    db::execute("DELETE FROM GCSS");
    // Takes the number that the clock would give, at another desk. The base must then move on to
    // the next one, ending in 2 instead of 1.
    db::insert(FACJ{.FACTURA = concat(the_day, 3'780'001), .CAJA = "02"});
    open_with_base("200");
    EXPECT_EQ(user.dismisses_message(), "Revise Consecutivos para Prefijo FACJ");
    EXPECT_EQ(db::first<MEJ>()->FACTURA_FOFI, concat(the_day, 3'780'002));
}

TEST_F(DeskOpening, AFailedWriteLeavesNothingAndCanBeRepeated)
{
    start_the_day();
    // SCJ is written in the same step as MEJ, so refusing the second must take the first back too.
    refuse("INSERT INTO MEJ");
    user.clicks("Abrir Caja");
    EXPECT_EQ(user.dismisses_message(), "90 SCJ refused by the test");
    EXPECT_THAT(rows(), Each(0));

    // The opening and its base are separate steps. Refusing the payment undoes the document and
    // its line but leaves SCJ and MEJ stored.
    refuse("INSERT INTO FAF");
    user.clicks("Abrir Caja");
    user.clicks("Aceptar");
    EXPECT_EQ(user.dismisses_message(), "90 refused by the test");
    EXPECT_THAT(rows(), ElementsAre(1, 1, 0, 0, 0, 0));

    refuse("DELETE FROM FACJ");
    // Repeats the base alone. It still gets 901, because the failed attempt gave its number back.
    user.clicks("Aceptar");
    EXPECT_EQ(db::first<FACJ>()->FACTURA, "901");
    user.clicks("Cancelar Apertura");
    // The refused delete must undo the whole cancellation, so the opening and its base are all
    // still there.
    EXPECT_THAT(user.dismisses_message(), MatchesRegex("90 refused by the test DELETE FROM FACJ .* = [0-9]+"));
    EXPECT_THAT(rows(), Each(1));
}

TEST_F(DeskOpening, ABaseWhoseCommitWentUnansweredIsStoredOnceThoughTypedAgain)
{
    if (!on_postgresql())
        GTEST_SKIP() << "the answer of a database in a file is not lost on the way";
    start_the_day();
    user.clicks("Abrir Caja");
    // The commit reaches the server but its answer does not come back, so the window cannot know
    // whether the base was stored.
    lose_answer_to_commit(Loss::cut_off);
    user.enters("Valor Base :", "200");
    user.turns_to("Esperando al servidor"); // for the fate of the commit
    user.clicks("Dejar de esperar");
    EXPECT_THAT(user.dismisses_message(), HasSubstr("Este paso pudo quedar guardado: revise antes de digitarlo"));
    // Released only after the user has given up waiting. The second attempt therefore has to find
    // out that the base is already there, and one row in each table proves that it did.
    release_commit();

    user.clicks("Aceptar");
    EXPECT_EQ(user.reads("?Cash"), "200.00");
    EXPECT_THAT(rows(), Each(1));
}

TEST_F(DeskOpening, TheSecondWorkstationToOpenGetsNoSecondBase)
{
    start_the_day();
    // Plays the other workstation by writing the rows directly, while this window still believes
    // the desk to be closed. These rows include none in CIE, hence the 0 in the counts below.
    open_desk({.base = 200});
    user.clicks("Abrir Caja");
    EXPECT_EQ(user.dismisses_message(), "Caja Ya está Abierta");
    EXPECT_EQ(user.title(), "Apertura de Caja");
    EXPECT_FALSE(user.sees("Abrir Caja"));
    EXPECT_THAT(rows(), ElementsAre(1, 1, 0, 1, 1, 1));
}

TEST_F(DeskOpening, CancellingRemovesThisOpeningsBaseAlone)
{
    // The base of this opening will be 901 as well. The first row has that number at another desk
    // and the second has it at this desk a day earlier, so deleting by number alone would take
    // them along.
    db::insert(FACJ{.FACTURA = "901", .CAJA = "02", .TURNO = no_shift, .F_EMISION = the_day, .COMPANIA = "01"});
    db::insert(FACJ{.FACTURA = "901", .CAJA = "01", .TURNO = no_shift, .F_EMISION = the_day - 1, .COMPANIA = "01"});
    // Has no number, for the second half: an opening without a base has no number to delete by
    // either, and must not take this document for its own.
    db::insert(FACJ{.CAJA = "02"});
    open_with_base("200");
    user.clicks("Cancelar Apertura");
    EXPECT_EQ(user.title(), "");
    EXPECT_THAT(rows(), ElementsAre(0, 0, 0, 3, 0, 0));

    set_desk(&CDJ::CPTFOFI, "");
    start_the_day();
    user.clicks("Abrir Caja");
    user.clicks("Cancelar Apertura");
    EXPECT_THAT(rows(), ElementsAre(0, 0, 0, 3, 0, 0));
}

TEST_F(DeskOpening, AnOpeningThatIsClosedOrHasHadBusinessStays)
{
    // Opens the window anew for each reason and compares the counts before and after, so a
    // cancellation that deletes something and then refuses is caught too.
    const auto expect_refusal = [this](const char* reason) {
        const auto before = rows();
        user.opens(zolta::WINAPERTURA);
        user.clicks("Cancelar Apertura");
        EXPECT_EQ(user.dismisses_message(), "No se puede Cancelar Apertura") << reason;
        EXPECT_EQ(rows(), before) << reason;
    };
    open_desk();

    const auto document = sale();
    expect_refusal("one document, and no base");

    // The order matters: paid() copies the document's date into the payment, and only then is the
    // document moved a day back. Today's payment is left as the one reason to refuse.
    document.paid("EF", 50).with(&FACJ::F_EMISION, the_day - 1);
    expect_refusal("a payment on an older document");

    // With the payment gone and the document dated yesterday, only the closed state can still
    // cause the refusal.
    db::execute("DELETE FROM FAF");
    db::execute("UPDATE SCJ SET ESTADO = ?", opening_state::closed);
    expect_refusal("closed");
}

} // namespace

} // namespace zolta
