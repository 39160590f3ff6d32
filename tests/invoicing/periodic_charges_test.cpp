/*
 * Checks the window that gives third parties a variable for each periodic charge, and the
 * selection of such variables. Imputations are moved between two lists, and Crear writes a row of
 * VGSD for each third party and chosen imputation that lacks one. Tests compare those rows through
 * variables().
 */
#include "support/club.h"

namespace zolta {

namespace {

using namespace testing;

struct PeriodicCharges : support::Club {
    PeriodicCharges()
    {
        db::insert(IPF{"01", "CUOTA", "Cuota mensual"});
        db::insert(IPF{"01", "ESTACIONAMIEN", "Estacionamiento"});
        // Begins with the whole name of the one above. The window names it in a message and
        // creates no variable for it.
        db::insert(IPF{"01", "ESTACIONAMIENTO2", "Segundo puesto"});
        // Already there with a value, which the creation must not overwrite.
        db::insert(VGSD{"Tercero", "S2", "Pro:CpjCUOTA", "450"});
    }

    static support::Texts variables()
    {
        return db::values<std::string>("SELECT IDENTIFICADOR || ' ' || IDVARIABLE || ' ' || DATO FROM VGSD"
                                       " WHERE USO = 'Tercero' ORDER BY IDENTIFICADOR, IDVARIABLE");
    }
};

TEST_F(PeriodicCharges, EveryThirdPartyGetsTheVariablesThatItLacks)
{
    user.opens(zolta::WINCPJPRO);
    // CUOTA stands among the chosen as soon as the window opens.
    EXPECT_THAT(user.column("?Chosen", "Imputacion"), ElementsAre("CUOTA"));
    user.clicks(">>");
    user.clicks("Crear");
    user.answers(ui::Answer::ok);
    EXPECT_THAT(user.dismisses_message(), HasSubstr("ESTACIONAMIENTO2"));
    // The new variables start at 0, while S2 keeps its 450.
    EXPECT_THAT(variables(), ElementsAre("S1 Pro:CpjCUOTA 0", "S1 Pro:CpjESTACIONAMIEN 0", "S2 Pro:CpjCUOTA 450",
                                         "S2 Pro:CpjESTACIONAMIEN 0"));

    user.clicks("Consultar");
    EXPECT_FALSE(user.sees("Seleccionar"));
    user.types("?VGSD:IDENTIFICADOR", "S2");
    EXPECT_THAT(user.highlighted("?List"),
                ElementsAre("S2", "Sergio Paz", "Pro:CpjCUOTA", "Valor Concepto Periodico Cuota mensual", "450", "450",
                            "Tercero"));
}

TEST_F(PeriodicCharges, NothingIsCreatedWhenDeclinedRefusedOrNothingIsChosen)
{
    user.opens(zolta::WINCPJPRO);
    user.clicks("Crear");
    user.answers(ui::Answer::no);
    EXPECT_EQ(user.dismisses_message(), "Proceso No Continuado ");

    user.clicks(">");
    refuse("INSERT INTO VGSD", 1);
    user.clicks("Crear");
    user.answers(ui::Answer::ok);
    EXPECT_EQ(user.dismisses_message(), "90 refused by the test");

    user.clicks("<<");
    user.clicks("Crear");
    EXPECT_EQ(user.dismisses_message(), "No existen Conceptos ");
    // The refused creation has left nothing behind, though it had been confirmed.
    EXPECT_THAT(variables(), ElementsAre("S2 Pro:CpjCUOTA 450"));
}

TEST_F(PeriodicCharges, TheSelectionShowsADateAsADateAndLeavesTheChosenVariable)
{
    db::insert(VGS{"Pro:CpjDESDE", "Tercero", "Desde", "Fecha"});
    // Dates are stored as a count of days, in which 4 is 01.01.1801.
    db::insert(VGSD{"Tercero", "S1", "Pro:CpjDESDE", "4"});
    // Not listed below, as its name does not begin with Pro:Cpj.
    db::insert(VGSD{"Tercero", "S1", "Pro:DescuentoFijo", "10"});
    user.opens([] {
        dicta::request() = dicta::Request::select;
        zolta::SLCVGSDPRO();
    });
    EXPECT_THAT(user.column("?List", "Dato"), ElementsAre("01.01.1801", "450"));
    user.clicks("Seleccionar");
    EXPECT_TRUE(completed());
    EXPECT_EQ(user.gets([] { return dicta::buffer<VGSD>().IDVARIABLE; }), "Pro:CpjDESDE");
}

} // namespace

} // namespace zolta
