/*
 * Tests how a desk is admitted to work, in two steps. OVALI_TU finds the desk, its user and shift
 * and sets the opening date in the globals; OVAL_APE then judges the opening for a purpose given
 * as a letter, and may move the date back to an opening left open. Problems are shown as messages
 * besides the returned code, so a check is compared as an Outcome that holds both. `enter_desk` is
 * tested last, on the code left in GLO.ERROR.
 */
#include "ledger/validation.h"

#include "support/club.h"

namespace zolta {

namespace {

using namespace testing;
using support::Message;
using support::Texts;

class Validation : public support::Club {
protected:
    struct Outcome {
        int code;
        Texts messages{};

        bool operator==(const Outcome&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const Outcome& outcome)
        {
            return out << outcome.code << ' ' << PrintToString(outcome.messages);
        }
    };

    Outcome outcome_of(const std::function<int()>& check)
    {
        // -1 stays if the check never ran; no expected outcome has that code.
        Outcome outcome{-1};
        user.opens([&] { outcome.code = check(); });
        // Takes the messages in the order shown until none is left; a remaining one would be
        // counted for the next check.
        while (user.sees_message())
            outcome.messages.push_back(user.dismisses_message());
        return outcome;
    }

    Outcome validated() { return outcome_of(zolta::OVALI_TU); }

    Outcome checked(std::string_view mode)
    {
        // The code of OVALI_TU is dropped, but its messages are collected, and OVAL_APE works on
        // the globals it has set.
        return outcome_of([=] { return zolta::OVALI_TU(), zolta::OVAL_APE(mode); });
    }

    // A shift needs its hours, its link to the desk and the user's assignment: without the link
    // the answer is 3, with the assignment at "I" it is 5.
    void assign(const char* shift, TimeOfDay from, TimeOfDay to, const char* state = "A")
    {
        set_desk(&CDJ::INDCTLTURNO, "1");
        db::insert(TUJ{shift, "", from, to});
        db::insert(TCJ{"01", shift});
        db::insert(UTJ{.CAJA = "01", .TURNO = shift, .USUARIO = "ANA", .ESTADO = state});
    }
};

TEST_F(Validation, ADeskWithoutShiftsOpensTodayAndSignsItsAdministratorOn)
{
    set_desk(&CDJ::MONT_MIN, 50.5);
    db::execute("UPDATE USJ SET IDADMINISTRADOR = 'S', NOMBRE = 'Ana María Ruiz de la Peña'");
    // Stale values that must be replaced: a desk without shifts gets "NN" and today.
    GLO.TURNO = "X";
    GLO.FEC_APERT = {};

    EXPECT_EQ(validated(), Outcome{0});

    EXPECT_EQ(GLO.TURNO, "NN");
    EXPECT_EQ(GLO.FEC_APERT, the_day);
    EXPECT_EQ(own::GLO.CMF, "C1");
    EXPECT_EQ(own::GLO.MONT_MIN, 50.5);
    // Cut to 20 characters, while USJADM keeps the whole name.
    EXPECT_EQ(own::GLO.NOM_USUARIO, "Ana María Ruiz de la");
    EXPECT_EQ(GLO.USJADM, "Ana María Ruiz de la Peña");
    EXPECT_EQ(GLO.BOTON[100], 'A');
    EXPECT_EQ(user.gets([] { return dicta::buffer<CDJ>().DESCRIPCION + dicta::buffer<CCJ>().DESCRIPCION; }),
              "RestauranteSede");
}

TEST_F(Validation, TheFirstFailureIsNamed)
{
    // The changes pile up, so each new failure must be found before the earlier ones. Read from
    // the bottom, this is the order of the checks: desk, cash centre, user, shift, assignment,
    // closed days.
    const std::pair<const char*, Outcome> worsening[] = {
        {"UPDATE CDH SET CAJA = '01'", {6, {"Hoy no se abre la CAJA ANA M ,Error= 6"}}},
        {"UPDATE UTJ SET ESTADO = 'I'", {5, {"Cajero ANA No Activo M ,Error= 5"}}},
        {"DELETE FROM TCJ", {3, {"No hay turno definido en esta hora 10:30, Error= 3"}}},
        {"DELETE FROM USJ", {7, {"Cajero ANA No Existe M ,Error= 7"}}},
        {"DELETE FROM CCJ", {2, {"Centro de Caja no encontrado C1 ,Error= 2"}}},
        {"DELETE FROM CDJ", {1, {"Caja no encontrada 01 ,Error= 1"}}},
    };
    assign("M", TimeOfDay::from(6, 0), TimeOfDay::from(14, 0));
    db::insert(CDH{"02", the_day});
    EXPECT_EQ(validated(), Outcome{0});
    for (const auto& [change, expected] : worsening) {
        db::execute(change);
        EXPECT_EQ(validated(), expected);
    }
}

TEST_F(Validation, WhatCannotBeReadIsNeverAccepted)
{
    assign("M", TimeOfDay::from(6, 0), TimeOfDay::from(14, 0));
    // A refused read gives 255, apart from the codes for missing rows, so that it cannot pass for
    // a desk or shift that does not exist.
    refuse("FROM CDJ");
    EXPECT_EQ(validated(), (Outcome{255, {"90 refused by the test"}}));
    refuse("FROM TCJ");
    EXPECT_EQ(validated(), (Outcome{255, {"TCJ  90"}}));
    refuse("FROM SCJ");
    EXPECT_EQ(checked("M"), (Outcome{255, {"refused by the test  90"}}));
}

TEST_F(Validation, TheClockChoosesTheShiftAndANightShiftOpensOnTheNextWorkingDay)
{
    // At 10:30 there are A, which runs over midnight until 11:00, B, which ended a minute before,
    // and C, which begins at that very minute. C wins.
    assign("A", TimeOfDay::from(22, 0), TimeOfDay::from(11, 0));
    assign("B", TimeOfDay::from(6, 0), TimeOfDay::from(10, 29));
    assign("C", TimeOfDay::from(10, 30), TimeOfDay::from(18, 0));
    db::execute("UPDATE TCJ SET IND_DIASIG = 'S' WHERE TURNO = 'C'");
    // Today and the two days after are closed, so the opening lands on the third day.
    for (const int days : {0, 1, 2})
        db::insert(CDH{"01", the_day + days});

    EXPECT_EQ(validated(), Outcome{0});

    EXPECT_EQ(GLO.TURNO, "C");
    EXPECT_EQ(own::GLO.HO_FIN, TimeOfDay::from(18, 0));
    EXPECT_EQ(GLO.FEC_APERT, the_day + 3);
}

TEST_F(Validation, TheTraceStopsAtEachStep)
{
    assign("M", TimeOfDay::from(10, 0), TimeOfDay::from(14, 0));
    set_system_variable("Debugcaja", 1);
    EXPECT_THAT(validated().messages,
                ElementsAre("Valida Usuario 01 Usuario ANA Turno  glo:nom_usuario Ana Ruiz",
                            "caja 01 Usuario ANA Turno M",
                            EndsWith(" hora_act$ 10.30.00 tuj:hora_ini 10.00.00 tuj:hora_fin 14.00.00")));
}

TEST_F(Validation, TheOpeningIsJudgedByItsStateAndThePurpose)
{
    const char *must_open = "Debe ABRIR la Caja - Atienda el Mensaje",
               *not_open = "Caja No Ha Sido Abierta Atienda el Mensaje ",
               *closed_for = "Caja Ya Fue Cerrada para este TURNO", *closed_in = "Caja Ya Fue Cerrada en este Turno",
               *stays = "Caja QUEDA Abierta Mensaje Informativo";
    const struct {
        // A null `state` stands for no SCJ row.
        const char *by_shifts, *state;
        Outcome outcomes[5]; // for A, M, C, I and S
    } cases[] = {
        {"0", nullptr, {{88, {must_open}}, {15, {not_open}}, {15, {not_open}}, {88, {must_open}}, {0}}},
        {"0", "A", {{0}, {0}, {0}, {0}, {0, {stays}}}},
        {"0", "C", {{0}, {0}, {0}, {0}, {0}}},
        {"1", "A", {{11, {"Caja Ya está Abierta"}}, {0}, {0}, {0, {"Caja Abierta Mensaje Informativo"}}, {0, {stays}}}},
        {"1", "C", {{12, {closed_for}}, {13, {closed_in}}, {13, {closed_in}}, {14, {closed_for}}, {0}}},
    };
    assign("M", TimeOfDay::from(6, 0), TimeOfDay::from(14, 0));
    for (const auto& [by_shifts, state, outcomes] : cases) {
        set_desk(&CDJ::INDCTLTURNO, by_shifts);
        db::execute("DELETE FROM SCJ");
        if (state)
            db::insert(SCJ{.CAJA = "01", .FEC_MOV = the_day, .ESTADO = state});
        // Walks the outcomes in step with the modes, so the list below must keep the order A, M,
        // C, I, S.
        const Outcome* expected = outcomes;
        for (const char* mode : {"A", "M", "C", "I", "S"})
            EXPECT_EQ(checked(mode), *expected++) << mode << ' ' << by_shifts << ' ' << (state ? state : "none");
    }
}

TEST_F(Validation, TheOldestOpeningLeftOpenMustBeClosedFirst)
{
    // The closed opening of three days ago is passed over; of the two open ones the older is
    // chosen.
    for (const auto& [days, state] : {std::pair{1, "A"}, {2, "A"}, {3, "C"}})
        db::insert(SCJ{.CAJA = "01", .FEC_MOV = the_day - days, .ESTADO = state});
    db::insert(MEJ{"01", "NN", the_day - 2, 500, 120, 700, 20});
    const char* close_it = "Caja EN Fecha anterior Abierta Debe Cerrarla";

    for (const auto& [mode, expected] : {std::pair{"A", Outcome{10, {close_it}}},
                                         {"M", {10, {close_it}}},
                                         {"I", {0, {close_it}}},
                                         {"C", {0, {"01 Restaurante Atienda el Mensaje"}}}}) {
        // Clears the amounts of the previous mode, so that 500 - 120 = 380 and 700 - 20 = 680 are
        // computed anew.
        own::reset();
        EXPECT_EQ(checked(mode), expected);
        EXPECT_EQ(GLO.FEC_APERT, the_day - 2);
        EXPECT_EQ(own::GLO.VLR_EFEC, 380);
        EXPECT_EQ(own::GLO.VLR_DISPON, 680);
    }
}

TEST_F(Validation, AnUnknownModeIsRefusedAndChangesNothing)
{
    // An opening left open, which a known mode would take up by moving the date back and filling
    // in the amounts; here both must stay.
    db::insert(SCJ{.CAJA = "01", .FEC_MOV = the_day - 1, .ESTADO = "A"});
    db::insert(MEJ{"01", "NN", the_day - 1, 500, 120, 700, 20});
    for (const char* mode : {"", "X", "a", "AM"}) {
        own::reset();
        GLO.ANO = "2025";
        EXPECT_EQ(checked(mode), Outcome{zolta::code::unknown_argument}) << mode;
        EXPECT_EQ(GLO.FEC_APERT, the_day);
        EXPECT_EQ(own::GLO.VLR_EFEC, 0);
        EXPECT_EQ(GLO.ANO, "2025");
        EXPECT_EQ(user.gets(zolta::last_error).code, zolta::code::unknown_argument);
    }
}

TEST_F(Validation, ADeskWithArticlesNeedsItsPeriodAndItsWarehouse)
{
    open_desk();
    GLO.BODEGA = "";
    EXPECT_EQ(checked("M"), Outcome{0});
    EXPECT_EQ(concat(GLO.ANO, GLO.MES, GLO.BODEGA, GLO.TIPO_COSTO), "20260301P");

    const char* no_period = "Periodo de Inventario No Encontrado - Revise Para la Fecha 10.03.2026";
    db::execute("UPDATE CAI SET F_FINAL = ?", the_day - 1);
    EXPECT_EQ(checked("M"), (Outcome{16, {no_period}}));
    db::execute("DELETE FROM BDG");
    // Both problems are reported, but the code is that of the later one.
    EXPECT_EQ(checked("M"), (Outcome{17, {no_period, "Bodega 01 No Existe - Revise"}}));

    // Period and warehouse are still missing, but a desk of cash concepts needs neither.
    set_desk(&CDJ::TIPO_P, item_kind::cash_concept);
    EXPECT_EQ(checked("M"), Outcome{0});
    EXPECT_EQ(GLO.ANO, "0");
}

TEST_F(Validation, OnlyTheOpeningWindowEntersADeskThatIsYetToBeOpened)
{
    using ledger::Purpose;
    // `has_value` is turned into the outcome's code, so 1 means that the desk was entered and 0
    // that it was not.
    const auto enters = [&](Purpose purpose) {
        return outcome_of([=] { return ledger::enter_desk(purpose).has_value(); }).code == 1;
    };
    // 88 is the code for a desk that must be opened first: the counter is turned away, the opening
    // window enters and clears it.
    GLO.ERROR = 88;
    EXPECT_FALSE(enters(Purpose::counter));
    EXPECT_TRUE(enters(Purpose::opening));
    EXPECT_EQ(GLO.ERROR, 0);

    GLO.CAJA = "09";
    user.opens([] { EXPECT_FALSE(ledger::enter_desk(Purpose::count, "Error ")); });
    EXPECT_EQ(user.reads_message().caption, "Error: Apertura de Caja 09");
    user.dismisses_message();
    EXPECT_EQ(user.reads_message(), (Message{"Corrija errores ", "Error 1", ui::Icon::error}));
    user.dismisses_message();
}

} // namespace

} // namespace zolta
