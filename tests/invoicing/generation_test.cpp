/*
 * Drives the window that bills deferred credit payments as commitments and can extract them again.
 * A test leaves closed sales whose payments are in state D, opens zolta::WINGENFCT, runs it
 * through generate() or extract(), and compares the tables with what the user sees. Billing adds
 * up what each third party owes in one row of FCT and marks the payments with it; extracting
 * deletes those rows and defers the payments again. The desk and system variables have to be set
 * before the window opens, since they decide what it offers.
 */
#include <future>
#include <thread>

#include "support/club.h"

namespace zolta {

namespace {

using namespace testing;
using support::Texts;

struct Generation : support::Club {
    Generation()
    {
        db::insert(IPF{"01", "CONSUMOS", "Consumos"});
        set_system_variable("IPF:CONSUMOS", "CONSUMOS");
        set_system_variable("Zolta:WinGenFCTExt", 1);
        // The closing leaves credit unbilled for this window. Tests of a desk that bills at its
        // closing set this to 0.
        set_desk_variable("Cdj:DiferirFCT", 1);
    }

    /// Coffee on credit, on a day of March, left deferred by its closing.
    support::Document on_credit(const char* party, int day, double value)
    {
        // The payment below is given no date of its own; it counts on the opening date set here.
        GLO.FEC_APERT = Date::from(2026, 3, day);
        return sale(party)
            .line("CAFE", value)
            .paid({.FORMAPAGO = "CS", .VALOR = value, .ESTADO = payment_state::deferred})
            .closed();
    }

    void close_desk()
    {
        user.opens([] { zolta::BALANCAJA("S", false); });
    }

    // The process has to be chosen first: accepted as it opens, the window makes a pre-invoicing
    // run that writes nothing.
    void generate()
    {
        user.chooses("?LOC:PROCESO", "Facturación");
        user.clicks("Aceptar");
        user.prints();
    }

    // Leaves a message that may follow to the caller, as an extraction tells of commitments that
    // it had to spare.
    void extract()
    {
        user.clicks("Extraer");
        EXPECT_EQ(user.answers(ui::Answer::yes), "Extrae Compromisos ? ");
    }

    Texts dates() { return {user.reads("?GLO:F_I"), user.reads("?GLO:F_F")}; }

    // One text for each commitment, as "00000001 S1 1300", in the order of their numbers.
    static Texts commitments()
    {
        Texts found;
        for (const FCT& each : db::select<FCT>("ORDER BY N_FACTURA"))
            found.push_back(concat(each.N_FACTURA, " ", each.IDTERCERO, " ", each.VR_TOTAL));
        return found;
    }

    /// The state of each payment, and the number of its commitment.
    static Texts payments()
    {
        Texts found;
        // The order is that of the payments' creation, so results can be compared with the sales
        // of a test one by one. A deferred payment reads "D", a billed one "1 00000001".
        for (const FAF& each : db::select<FAF>("ORDER BY CNSFAF"))
            found.push_back(each.CNSFCT.empty()
                                ? each.ESTADO.str()
                                : concat(each.ESTADO, " ", db::find_or_blank<FCT>(each.CNSFCT).N_FACTURA));
        return found;
    }
};

TEST_F(Generation, DeferredPaymentsAreBilledExtractedAndBilledAgainUnderNewNumbers)
{
    on_credit("S1", 5, 300);
    on_credit("S2", 7, 500);
    on_credit("S1", 9, 1'000);

    user.opens(zolta::WINGENFCT);
    // The window proposes the days of the first and the last deferred payment.
    EXPECT_THAT(dates(), ElementsAre("05.03.2026", "09.03.2026"));
    EXPECT_FALSE(user.sees("Extraer"));
    generate();
    // S1 gets one commitment for both of its sales, 300 + 1,000 = 1,300.
    EXPECT_THAT(commitments(), ElementsAre("00000001 S1 1300", "00000002 S2 500"));
    EXPECT_THAT(payments(), ElementsAre("1 00000001", "1 00000002", "1 00000001"));
    // With nothing left to bill, the button goes.
    EXPECT_FALSE(user.sees("Aceptar"));

    user.clicks("Extraer");
    user.answers(ui::Answer::no);
    EXPECT_EQ(user.dismisses_message(), " Proceso NO ejecutado ");
    extract();
    EXPECT_THAT(commitments(), IsEmpty());
    EXPECT_EQ(db::count("FCTI"), 0);
    EXPECT_THAT(payments(), Each("D"));

    generate();
    // Extracted numbers are not given out again, so the second run goes on at 3.
    EXPECT_THAT(commitments(), ElementsAre("00000003 S1 1300", "00000004 S2 500"));
}

TEST_F(Generation, TheTipOfOneWhoPaidNothingIsExtractedWithTheDocumentThatItWasLeftOn)
{
    db::execute("UPDATE CPJ SET IPF_FACTURACION = 'CONSUMOS' WHERE CPTCDJ = 'PROP'");
    // S1 pays for the coffee, while the tip on the same document is owed by S2, who has no payment
    // there.
    on_credit("S1", 5, 300).line({.ARTICULO = "PROP", .Q_FACTURA = 1, .PRECIO = 30, .IDTERCERO = "S2"});
    user.opens(zolta::WINGENFCT);
    generate();

    extract();
    // The commitment of S2 has no payment that leads to it. It has to be found through the
    // document, or it would stay behind and the tip be billed twice.
    EXPECT_THAT(commitments(), IsEmpty());

    generate();
    EXPECT_THAT(commitments(), ElementsAre("00000003 S1 300", "00000004 S2 30"));
}

TEST_F(Generation, APreInvoicingRunShowsTheCommitmentsAndWritesNothing)
{
    on_credit("S1", 5, 300);
    user.opens(zolta::WINGENFCT);
    user.clicks("Aceptar");
    EXPECT_THAT(user.prints().text(), AllOf(HasSubstr("Sofía Mora"), HasSubstr("300.00")));

    // Counts cannot be negative, so a sum of zero means that both tables are empty.
    EXPECT_EQ(db::count("FCT") + db::count("FCTI"), 0);
    EXPECT_THAT(payments(), ElementsAre("D"));
    // The run shows commitments without using up a number of the series.
    EXPECT_EQ(db::find<GCSS>("01", "FCT", "01")->CONSECUTIVO, 0);
    EXPECT_THAT(dates(), Each("")) << "nothing is billed yet";
    EXPECT_FALSE(user.sees("Aceptar") || user.sees("Extraer"));
    user.clicks("?Button3");
    user.presses("Return");
    EXPECT_EQ(user.reads("?GLO:F_I"), "10.03.2026") << "the calendar of a blank date opens on today";
}

TEST_F(Generation, TheOptionsReachTheCommitmentsAndEndWithTheWindow)
{
    db::insert(IPF{"01", "CUOTA", "Cuota"});
    // A periodic charge of S1, billed on top of its sales when the additional concepts are asked
    // for.
    db::insert(VGSD{"Tercero", "S1", "Pro:CpjCUOTA", "450"});
    on_credit("S1", 5, 300);

    user.opens(zolta::WINGENFCT);
    EXPECT_FALSE(user.sees("?GLO:TRANSACCIONADI"));
    user.clicks("?GLO:GENADI");
    // Asking for the additional concepts makes their transaction a required field, still blank
    // here.
    user.clicks("Aceptar");
    EXPECT_EQ(user.dismisses_message(), " Diligencie Campos Solicitados ");
    user.types("?GLO:TRANSACCIONADI", "S");
    user.clicks("Seleccionar");
    user.opens_tab("Observación General");
    user.types("?GLO:OBSERVACION", "Marzo");
    user.opens_tab("Parametros");
    generate();
    // 300 of coffee + 450 of the periodic charge = 750.
    EXPECT_THAT(commitments(), ElementsAre("00000001 S1 750"));
    EXPECT_EQ(db::value<std::string>("SELECT OBSERVACION FROM FCT"), "Marzo");
    EXPECT_EQ(user.reads("?GLO:GENADI"), "0");

    user.clicks("Salir");
    // The two texts are joined, so this holds only if both are blank.
    EXPECT_EQ(own::GLO.TRANSACCIONADI + own::GLO.OBSERVACION, "");
}

TEST_F(Generation, AProblemWithOneThirdPartyUndoesTheRunAndShowsTheLog)
{
    // No imputation NINGUNA exists, so the dinner of S2 cannot be billed.
    db::execute("UPDATE CPJ SET IPF_FACTURACION = 'NINGUNA' WHERE CPTCDJ = 'CENA'");
    on_credit("S1", 5, 300);
    on_credit("S2", 5, 500).line("CENA", 100);

    user.opens(zolta::WINGENFCT);
    user.chooses("?LOC:PROCESO", "Facturación");
    user.clicks("Aceptar");
    EXPECT_THAT(user.reads_log(), IsSupersetOf({"Para el Proceso Generacion de Compromisos Zolta:WinGenFCT 10.03.2026",
                                                "IMPUTACION NINGUNA NO DEFINIDA"}));
    // S1 could have been billed without trouble, yet its commitment is undone with the rest.
    EXPECT_THAT(commitments(), IsEmpty());
    EXPECT_THAT(payments(), Each("D"));
}

TEST_F(Generation, ARefusedRunIsToldWithItsCodeButForAReadingOfItems)
{
    on_credit("S1", 5, 300);
    // A failed reading of items is told by its text alone, a failed insertion with the code 90
    // before it.
    for (const auto& [refused, told] :
         {std::pair{"FROM FAIJ", "refused by the test"}, {"INSERT INTO FCT ", "90 refused by the test"}}) {
        user.opens(zolta::WINGENFCT);
        // Set after the opening, so that the refusal meets the run and not the window's own
        // reading.
        refuse(refused);
        user.chooses("?LOC:PROCESO", "Facturación");
        user.clicks("Aceptar");
        EXPECT_EQ(user.dismisses_message(), told);
        refuse_nothing();
        user.presses("Escape");
    }
    user.opens(zolta::WINGENFCT);
    generate();
    // The number 1 is still free, as the refused run gave back what it had taken.
    EXPECT_THAT(commitments(), ElementsAre("00000001 S1 300"));
}

TEST_F(Generation, ARunThatFindsTheTablesInUseDoesNothingAndCanBeRepeated)
{
    on_credit("S1", 5, 300);
    user.opens(zolta::WINGENFCT);
    user.chooses("?LOC:PROCESO", "Facturación");
    // One promise tells that the other transaction holds its locks, the other lets that
    // transaction end. The click thus falls surely between the two.
    std::promise<void> locked, release;
    std::jthread other_workstation{[&] {
        const db::Transaction transaction;
        db::execute("UPDATE FAF SET COMENTARIO = 'x'");
        locked.set_value();
        release.get_future().wait();
    }};
    locked.get_future().wait();
    user.clicks("Aceptar");
    // Released after the click has returned, so the run cannot have succeeded by waiting.
    release.set_value();
    other_workstation.join();
    EXPECT_EQ(user.dismisses_message(), "Otra estación está usando estos datos. Intente de nuevo.");

    generate();
    EXPECT_THAT(commitments(), ElementsAre("00000001 S1 300"));
}

TEST_F(Generation, ADeskThatDoesNotDeferOffersOnlyWhatItsClosingsCouldNotBill)
{
    set_desk_variable("Cdj:DiferirFCT", 0);
    // With nothing to offer, the window keeps the dates that it finds; they are read back below.
    GLO.F_I = GLO.F_F = the_day;
    user.opens(zolta::WINGENFCT);
    EXPECT_EQ(user.dismisses_message(), " Compromisos No se Difieren ");
    EXPECT_EQ(user.dismisses_message(), " No existen Compromisos para Generar ");
    EXPECT_THAT(dates(), Each("10.03.2026"));
    EXPECT_FALSE(user.sees("Aceptar") || user.sees("Informe de Verificacion"));
    user.clicks("Salir");

    // Stands for a payment that a closing left deferred, which is still offered although the desk
    // does not defer.
    on_credit("S1", 5, 300);
    user.opens(zolta::WINGENFCT);
    EXPECT_EQ(user.dismisses_message(), " Compromisos No se Difieren ");
    EXPECT_THAT(dates(), Each("05.03.2026"));
    // An end before the start of 05.03.2026 is not accepted, and the start is blanked to be typed
    // again.
    user.types("?GLO:F_F", "04.03.2026");
    user.clicks("Aceptar");
    EXPECT_EQ(user.dismisses_message(), " Diligencie Campos Solicitados ");
    EXPECT_THAT(dates(), ElementsAre("", "04.03.2026"));
}

TEST_F(Generation, WhatAClosingCouldNotBillIsBilledOnceItsImputationExists)
{
    set_desk_variable("Cdj:DiferirFCT", 0);
    // CENAS is not yet defined, so the closing cannot bill this dinner and leaves its payment
    // deferred.
    db::execute("UPDATE CPJ SET IPF_FACTURACION = 'CENAS' WHERE CPTCDJ = 'CENA'");
    open_desk();
    sale().line("CENA", 700).paid("CS", 700).complete();
    close_desk();
    EXPECT_THAT(user.reads_log(), Contains(HasSubstr("PAGO DIFERIDO")));

    db::insert(IPF{"01", "CENAS", "Cenas"});
    user.opens(zolta::WINGENFCT);
    EXPECT_EQ(user.dismisses_message(), " Compromisos No se Difieren ");
    generate();
    EXPECT_THAT(commitments(), ElementsAre("00000001 S1 700"));
    EXPECT_THAT(payments(), ElementsAre("1 00000001"));
}

TEST_F(Generation, ACommitmentWhoseDocumentTheClosingDeletedIsNotExtracted)
{
    set_desk_variable("Cdj:DiferirFCT", 0);
    // Makes the closing delete the documents that it has dealt with.
    set_desk(&CDJ::IND_BORRAR, "1");
    open_desk();
    sale().line("CAFE", 700).paid("CS", 700).complete();
    close_desk();
    user.prints();
    ASSERT_FALSE(db::exists("FACJ"));

    set_desk_variable("Cdj:DiferirFCT", 1);
    user.opens(zolta::WINGENFCT);
    extract();
    // The message ends with the numbers of the commitments that were spared. Without its document
    // this one could not be billed again.
    EXPECT_THAT(user.dismisses_message(), EndsWith("\n00000001"));
    EXPECT_THAT(payments(), ElementsAre("1 00000001"));

    user.clicks("Salir");
    EXPECT_EQ(GLO.F_I, Date{}) << "the blank start date must not hide everything from the next report";
}

TEST_F(Generation, AUserWhoMayOnlyLookNeitherBillsNorExtracts)
{
    set_rights("Zolta:WinGenFCT", {.view = true});
    on_credit("S1", 5, 300);
    for (const char* button : {"Aceptar", "Extraer"}) {
        user.opens(zolta::WINGENFCT);
        EXPECT_TRUE(user.sees(button) && user.can_use("Informe de Verificacion"));
        EXPECT_FALSE(user.can_use(button));
        user.clicks("Salir");
        // For the second round the payment is marked as billed, so the window offers Extraer in
        // place of Aceptar.
        db::execute("UPDATE FAF SET ESTADO = '1', CNSFCT = 'K'");
    }
}

TEST_F(Generation, AnExtractionFreesWholeCommitmentsAndSparesCollectedAndForeignOnes)
{
    // Inserts a commitment with one instalment, and a closed document with a credit payment for
    // each day. Its number equals its key, so the results below read by name.
    const auto billed = [&](FCT commitment, std::initializer_list<int> days) {
        commitment.N_FACTURA = commitment.CNSFCT;
        db::insert(commitment);
        db::insert(FCTI{.CNSFCT = commitment.CNSFCT, .N_CUOTA = 1});
        for (const int day : days)
            sale()
                .paid({.FORMAPAGO = "CS", .FEC_APERT = Date::from(2026, 3, day), .CNSFCT = commitment.CNSFCT})
                .closed();
    };
    // Only the payment of the 6th falls in the range typed below, but the one of the 2nd must be
    // freed with it.
    billed({.CNSFCT = "both", .COMPANIA = "01"}, {2, 6});
    billed({.CNSFCT = "earlier", .COMPANIA = "01"}, {1});
    billed({.CNSFCT = "collected", .COMPANIA = "01", .ACUM_PAG = 1}, {6});
    billed({.CNSFCT = "state", .COMPANIA = "01", .ESTADO = "C"}, {6});
    billed({.CNSFCT = "foreign", .COMPANIA = "02"}, {6});
    sale().paid({.FORMAPAGO = "EF", .FEC_APERT = the_day - 4, .CNSFCT = "earlier"}).closed(); // a collection, undone
    // Has no payment at all and is found by its own date and its observation.
    billed({.CNSFCT = "additional",
            .COMPANIA = "01",
            .CLASE = "C",
            .F_FACTURA = the_day - 4,
            .OBSERVACION = "OTROS Conceptos "},
           {});

    user.opens(zolta::WINGENFCT);
    user.types("?GLO:F_I", "05.03.2026");
    refuse("UPDATE FAF", 1);
    extract();
    EXPECT_EQ(user.dismisses_message(), "90 refused by the test");
    // The six instalments inserted above are all there, so the refused extraction was undone as a
    // whole.
    EXPECT_EQ(db::count("FCTI"), 6);

    refuse_nothing();
    extract();
    EXPECT_THAT(user.dismisses_message(), EndsWith("\ncollected, state"));
    // Both payments of "both" are deferred again. The cash payment of the 6th does not draw
    // "earlier" into the extraction, though it lies in the range.
    EXPECT_THAT(payments(), ElementsAre("D", "D", "1 earlier", "1 collected", "1 state", "1 foreign", "1 earlier"));
    EXPECT_THAT(db::values<std::string>("SELECT CNSFCT FROM FCTI ORDER BY CNSFCT"),
                ElementsAre("collected", "earlier", "foreign", "state"));
    // The range now starts on the 2nd, the day of a payment that was freed along with a later one.
    EXPECT_THAT(dates(), ElementsAre("02.03.2026", "06.03.2026"));
}

} // namespace

} // namespace zolta
