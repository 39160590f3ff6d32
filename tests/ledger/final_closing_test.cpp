/*
 * Drives the cash desk's final closing, BALANCAJA "S", against a real database and compares the
 * resulting rows with exact text. The first fixture seeds payment forms, counters and an open desk
 * with a base of 200; its tests build sales, close, and then read documents, payments,
 * commitments, loans, stock, bank movements and credit notes. Several inject a failure at a chosen
 * SQL statement to show whether the whole closing or just one piece is undone. The second fixture
 * divides one date into shifts and checks which of them may still be counted or closed. A window
 * left open by a closing must be dismissed or read before the next step.
 */
#include "ledger/validation.h"
#include "rows.h"
#include "runtime/db/database.h"
#include "runtime/os/files.h"
#include "support/club.h"

namespace zolta {

namespace {

using namespace testing;
using support::Document;
using support::Texts;

class FinalClosing : public support::Club {
protected:
    // These rows are the minimum that the kinds of settlement draw on. The numbers matter to later
    // expectations: the NDC counter at 70 makes the first note 71, the term of 12 makes a loan of
    // 600 repay 50 at a time, and the base of 200 is part of the cash totals.
    FinalClosing()
    {
        set_system_variable("IPF:CONSUMOS", "CONSUMO");
        db::insert(IPF{"01", "CONSUMO"});
        db::insert(CNS{.MODULO = "TNP", .CONSECUTIVO = 6});
        db::insert(CMP{.CONCEPTO = "EMP", .DESCRIPCION = "Empleados", .TP_TASA = "DTF", .TASA = 1.5, .FACTOR = 2});
        db::insert(FPF{.FORMAPAGO = "PE",
                       .NTZ = "DB",
                       .TIPO_FP = "pr",
                       .PLAZO = 12,
                       .AMORTIZACION = 1,
                       .TP_AMORTIZA = "FIJA",
                       .CPTPRESTAMO = "EMP"});
        db::insert(FPF{.FORMAPAGO = "CH", .NTZ = "DB", .CPTBANCO = "CONSIGNA"});
        db::insert(CPJ{.CPTCDJ = "ANT", .NTZ = "DB", .IND_ANTICIPO = "1", .IMPUTACION = "ANTICIPO"});
        db::insert(GCSS{"01", "NDC", "01", 70});
        open_desk({.base = 200});
    }

    void close()
    {
        user.opens([] { zolta::BALANCAJA("S", false); });
    }

    /// A complete document whose item names a voucher of 900: an authorised cheque of 600 and a pending one of 300.
    Document voucher_sale(std::string_view key, std::string_view form = "CH")
    {
        // The lines are deliberately unequal: just the first carries an invoice key, the two
        // accounts and ESTADO "1". Tests that expect an account or a currency on the movement
        // therefore depend on this line, while the movement's value is the sum of both, 600 + 300
        // = 900.
        db::insert(CIG{.COMPANIA = "01", .CNSCIG = key, .CLASE = "C", .N_CBTE = "31", .IDTERCERO = "S2", .VALOR = 900});
        db::insert(CIGD{.CNSCIG = key,
                        .CNSFCT = "F1",
                        .REFERENCIA = "R1",
                        .FORMAPAGO = form,
                        .CTA_BCO = "propia",
                        .N_CHEQUE = "441",
                        .VALOR = 600,
                        .CTA_BCOT = "destino",
                        .ESTADO = "1"});
        db::insert(CIGD{.CNSCIG = key, .REFERENCIA = "R2", .FORMAPAGO = form, .N_CHEQUE = "442", .VALOR = 300});
        return sale("S2")
            .line({.ARTICULO = "CENA", .Q_FACTURA = 1, .PRECIO = 900, .CNSCIG = key})
            .paid("CH", 900)
            .complete();
    }

    /// Documents "1" to "5": a dish of two coffees paid in cash, a wine on credit, a loan, a voucher and an advance.
    void sell_one_of_each()
    {
        // Discharge at closing leaves stock untouched while selling, so the inventory writes
        // happen inside the closing, where tests can make them fail and see them undone.
        set_desk(&CDJ::IND_BALANCEO, discharge::at_closing);
        // DOBLE is a composed article whose recipe takes 2 CAFE. Selling 3 must move 6 CAFE as
        // well as the 3 DOBLE, which is why both appear in the movements and the stock.
        db::insert(ART{.COMPANIA = "01", .BODEGA = "01", .ARTICULO = "DOBLE", .TIPO = "C"});
        db::insert(POCO{"01", "01", "DOBLE", "I", 1});
        db::insert(POCI{"01", "01", "DOBLE", "I", "", "CAFE", 2});
        db::insert(PORP{"01", "01", "VENTA", "1", "SV"});
        sale("S1").line("DOBLE", 5'000, 3).paid("EF", 15'000).complete();
        sale("S2").line("VINO", 40'000).paid("CS", 40'000).complete();
        sale("S1").line("CENA", 600).paid("PE", 600).complete();
        voucher_sale("V1");
        sale("S1").line("CENA", 100).line("ANT", 250, 2).paid("EF", 600).complete();
    }

    static Texts document_states() { return rows("ORDER BY CNSFACJ", &FACJ::FACTURA, &FACJ::ESTADO); }
    static Texts payment_states() { return rows("ORDER BY CNSFAF", &FAF::FORMAPAGO, &FAF::ESTADO); }
    static Texts stock() { return rows("ORDER BY ARTICULO", &SAI::ARTICULO, &SAI::EXIST); }

    // States the full result of closing the five documents, with exact rows and not minimums. It
    // can therefore be called again after a second closing to show that nothing was duplicated,
    // and after a repeated one to show that nothing was lost.
    static void expect_one_of_each_settled()
    {
        // Cash is the base of 200, plus 15000 for the dishes and 600 for the advance sale: 15800.
        // Credit, loan and voucher payments have lines of their own and stay out of the day's
        // balance.
        EXPECT_THAT(closing_lines(), ElementsAre("CH|900|0", "CS|40000|0", "EF|15800|0", "PE|600|0"));
        EXPECT_EQ(day_balance(), "15800|0|15800|0");
        EXPECT_THAT(rows("", &SCJ::ESTADO), ElementsAre("C"));
        EXPECT_THAT(rows("", &CDJ::ULT_TURNO, &CDJ::ULT_FEC_APE), ElementsAre(concat("NN|", the_day)));
        EXPECT_THAT(document_states(), ElementsAre("BASE|2", "1|2", "2|2", "3|2", "4|2", "5|2"));
        EXPECT_THAT(payment_states(), ElementsAre("EF|1", "EF|1", "CS|1", "PE|1", "CH|1", "EF|1"));

        // The dish itself moves at cost 0 and its coffee carries the 6000, so the cost is not
        // counted twice. The wine, on another document, has a movement of its own.
        EXPECT_THAT(
            rows("ORDER BY ARTICULO", &MVM::N_FACTURA, &MVM::ARTICULO, &MVM::TRANS, &MVM::Q_MVMES, &MVM::COSTO_TOTAL),
            ElementsAre("1|CAFE|SV|6|6000", "1|DOBLE|SV|3|0", "2|VINO|SV|1|25000"));
        // One header per discharged document, not per article: document 1 has two movements but a
        // single header, and document 2 has the other.
        EXPECT_EQ(db::count("MVI"), 2);
        // CAFE goes from 100 to 94 and VINO from 100 to 99. DOBLE had no stock, so discharging it
        // leaves -3; a negative quantity is an accepted outcome here.
        EXPECT_THAT(stock(), ElementsAre("CAFE|94", "DOBLE|-3", "VINO|99"));
        EXPECT_THAT(rows("WHERE NROINVENT > '' ORDER BY ARTICULO", &FAIJ::ARTICULO), ElementsAre("DOBLE", "VINO"));

        EXPECT_THAT(rows("", &FCT::N_FACTURA, &FCT::IDTERCERO, &FCT::TRANSACCION, &FCT::VR_TOTAL, &FCT::F_VENCE),
                    ElementsAre(concat("00000001|S2|SOC|40000|", the_day + 30)));
        EXPECT_THAT(rows("", &FCTI::IMPUTACION, &FCTI::DB_CR, &FCTI::VR_TOTAL), ElementsAre("CONSUMO|CR|40000"));
        // The payment must point to the commitment made from it. Comparing the two lists also
        // shows that no other payment received a key.
        EXPECT_EQ(rows("WHERE CNSFCT > ''", &FAF::CNSFCT), rows("", &FCT::CNSFCT));

        EXPECT_THAT(rows("", &MSP::NRO_PRESTAMO, &MSP::EMPLEADO, &MSP::DESCRIPCION, &MSP::VALOR, &MSP::CUOTA,
                         &MSP::TP_TASA, &MSP::TASA, &MSP::DIAS, &MSP::FACTOR, &MSP::FECHA),
                    ElementsAre(concat("202600000007|S1|Empleados|600|50|V|1.5|15|2|", the_day)));

        const std::string movement = "01#01###2026#03#10#3780001";
        EXPECT_THAT(rows("", &MBC::CNSMBC, &MBC::TABLACNS, &MBC::N_CBTE, &MBC::IDTERCERO, &MBC::DOCUMENTO, &MBC::VALOR),
                    ElementsAre(movement + "|V1|31|S2|441|900"));
        EXPECT_THAT(rows("ORDER BY ITEM", &MBCD::CNSMBC, &MBCD::ITEM, &MBCD::CONCEPTO, &MBCD::REFERENCIA, &MBCD::VALOR),
                    ElementsAre(movement + "|1|CONSIGNA|R1|600", movement + "|2|CONSIGNA|R2|300"));
        // Both voucher lines are tied to the movement, including the one that was still pending.
        // That link is what keeps a later closing from moving the voucher again.
        EXPECT_THAT(rows("", &CIGD::TABLA, &CIGD::TABLACNS), ElementsAre("MBC|" + movement, "MBC|" + movement));

        // The note is headed with the document's total of 600, while its detail holds just the
        // advance, item 2, for 250 x 2 = 500.
        EXPECT_THAT(rows("", &NDC::NDCCNS, &NDC::NRO_NOTA, &NDC::IDTERCERO, &NDC::VALOR), ElementsAre("6|71|S1|600"));
        EXPECT_THAT(rows("", &NDCH::NDCCNS, &NDCH::ITEM, &NDCH::IMPUTACION, &NDCH::VALOR),
                    ElementsAre("6|2|ANTICIPO|500"));
    }
};

TEST_F(FinalClosing, SettlesEverythingOnceAndASecondOneAddsNothing)
{
    sell_one_of_each();

    close();
    EXPECT_THAT(user.prints().text(), HasSubstr("Sergio Paz"));
    EXPECT_EQ(user.title(), "");
    expect_one_of_each_settled();

    // Nothing is left to settle, so this run prints no report. The empty title confirms that no
    // window is waiting, and the same exact rows confirm that no counter, balance or stock moved
    // again.
    close();
    EXPECT_EQ(user.title(), "");
    expect_one_of_each_settled();
}

TEST_F(FinalClosing, OneWhoseCommitWentUnansweredIsFoundClosed)
{
    if (!on_postgresql())
        GTEST_SKIP() << "the answer of a database in a file is not lost on the way";
    sell_one_of_each();
    // The commit takes effect but its answer never arrives. The closing has to find out that its
    // work is stored and go on to the usual report; treating this as a failure would invite a
    // repeat of a day that is already closed.
    lose_answer_to_commit(Loss::ended);

    close();
    EXPECT_THAT(user.prints().text(), HasSubstr("Sergio Paz"));
    EXPECT_EQ(user.title(), "");
    expect_one_of_each_settled();
}

TEST_F(FinalClosing, OneThatFailsOrFindsTheDataBusyLeavesNothingAndCanBeRepeated)
{
    sell_one_of_each();
    // After each failure the message is dismissed first, since it would otherwise still be the
    // open window. The counts of 6 are the opening document with the five sales, and their six
    // payments, all as they were before closing.
    const auto expect_untouched = [&](const Matcher<std::string>& told) {
        EXPECT_THAT(user.dismisses_message(), told);
        EXPECT_EQ(user.title(), "");
        EXPECT_EQ(db::count("FACJ WHERE ESTADO = '1'"), 6);
        EXPECT_EQ(db::count("FAF WHERE ESTADO = ''"), 6);
        EXPECT_THAT(rows("", &SCJ::ESTADO), ElementsAre("A"));
        EXPECT_EQ(GLO.TREG, 0);
    };

    refuse("UPDATE CDJ");
    close();
    expect_untouched(HasSubstr("refused by the test"));

    db::on_statement([](const db::Sql& statement) {
        // The last argument marks the error as a busy database. The user is then told to try again
        // in plain words and does not see the error's own text, unlike the refusal before it.
        if (statement.text.starts_with("UPDATE GCSS"))
            throw db::Error{"5", "refused by the test", statement.text, true};
    });
    close();
    expect_untouched(Eq("Otra estación está usando estos datos. Intente de nuevo."));

    refuse_nothing();
    close();
    user.prints();
    expect_one_of_each_settled();
}

TEST_F(FinalClosing, StockRefusedAtTheEndUndoesTheWholeClosingSoThatARepeatDoesItAll)
{
    sell_one_of_each();
    // Stock is updated late, when commitments, loans, movements and notes have already been
    // written. A failure here must take all of them back, or the repeat would create them a second
    // time.
    refuse("UPDATE SAI");

    close();
    EXPECT_THAT(user.dismisses_message(), HasSubstr("refused by the test"));
    EXPECT_EQ(db::count("FACJ WHERE ESTADO = '1'"), 6);
    EXPECT_THAT(rows("", &SCJ::ESTADO), ElementsAre("A"));
    for (const char* table : {"FCT", "MSP", "MVI", "MVM", "MBC", "NDC"})
        EXPECT_EQ(db::count(table), 0) << table;
    EXPECT_THAT(stock(), ElementsAre("CAFE|100", "VINO|100"));

    refuse_nothing();
    close();
    user.prints();
    expect_one_of_each_settled();
}

TEST_F(FinalClosing, WhatFailsInsideIsUndoneAloneAndLogged)
{
    sell_one_of_each();
    db::on_statement([](const db::Sql& statement) {
        // Each of these is a late write of one kind of settlement, so earlier rows of that piece
        // already exist when it fails. Expecting empty tables afterwards shows that each piece is
        // rolled back to its own start, while the closing itself goes on.
        for (const char* last_write :
             {"INSERT INTO FCTI", "UPDATE MSP", "UPDATE FAIJ", "UPDATE CIGD", "INSERT INTO NDCH"})
            if (statement.text.starts_with(last_write))
                throw db::Error{"90", "refused"};
    });

    close();

    EXPECT_THAT(user.reads_log(), IsSupersetOf<Matcher<std::string>>(
                                      {"Factura 2 PAGO DIFERIDO: CS de S2 por 40000 queda sin compromiso",
                                       "Factura 3 PRESTAMO NO CREADO: refused", HasSubstr("NO GENERADO EN INVENTARIOS"),
                                       "Factura 4 MOVIMIENTO BANCARIO NO GENERADO del comprobante V1: refused",
                                       "Factura 5 NOTA DE ANTICIPO NO GENERADA: refused"}));
    EXPECT_EQ(db::count("FACJ WHERE ESTADO = '2'"), 6);
    // The states tell what remains to be done: credit without its commitment becomes "D" and the
    // loan's payment stays blank, but the cheque counts as settled although its bank movement
    // failed. The documents are closed in all cases.
    EXPECT_THAT(payment_states(), ElementsAre("EF|1", "EF|1", "CS|D", "PE|", "CH|1", "EF|1"));
    for (const char* table : {"FCT", "MSP", "MVI", "MVM", "MBC", "MBCD", "NDC"})
        EXPECT_EQ(db::count(table), 0) << table;
    EXPECT_THAT(stock(), ElementsAre("CAFE|100", "VINO|100"));
    // Numbers taken by the failed pieces are given back with them: the note counter stands at its
    // seeded 70 again, and the one in CNS at 6.
    EXPECT_THAT(rows("WHERE PREFIJO IN ('FCT', 'NDC') ORDER BY PREFIJO", &GCSS::CONSECUTIVO), ElementsAre("0", "70"));
    EXPECT_THAT(rows("", &CNS::CONSECUTIVO), ElementsAre("6"));
}

TEST_F(FinalClosing, OneReportShowsItsCommitmentsAndCreditThatWasNotBilledStaysDeferred)
{
    // One document with three credit payments yields one commitment of 200 + 250 = 450. The
    // payment of 50 with PORCTJ 10 is settled too but adds nothing to it.
    sale("S1")
        .line("VINO", 500)
        .paid("CS", 200)
        .paid("CS", 250)
        .paid({.FORMAPAGO = "CS", .VALOR = 50, .PORCTJ = 10})
        .complete();
    sale("S2").line("VINO", 700).paid("CS", 700).complete();
    // Credit with no client cannot be billed to anyone, so it stays "D" and is logged, without
    // stopping the other two commitments.
    sale("").line("VINO", 900).paid("CS", 900).complete();

    close();

    EXPECT_THAT(user.prints().text(), AllOf(HasSubstr("Sofía Mora"), HasSubstr("Sergio Paz")));
    EXPECT_THAT(user.reads_log(), Contains("Factura 3 PAGO DIFERIDO: CS de  por 900 queda sin compromiso"));
    EXPECT_THAT(rows("ORDER BY N_FACTURA", &FCT::IDTERCERO, &FCT::VR_TOTAL), ElementsAre("S1|450", "S2|700"));
    EXPECT_THAT(payment_states(), ElementsAre("EF|1", "CS|1", "CS|1", "CS|1", "CS|1", "CS|D"));
}

TEST_F(FinalClosing, DeferredCreditWithoutAPayerIsLoggedForNothingWillBillIt)
{
    // With this variable on, credit is left deferred on purpose and no commitment is made. Only
    // the sale without a client is logged; the one of S2 also ends in "D" but is no problem to
    // report.
    set_desk_variable("Cdj:DiferirFCT", 1);
    sale("").line("VINO", 900).paid("CS", 900).complete();
    sale("S2").line("VINO", 700).paid("CS", 700).complete();

    close();

    EXPECT_THAT(user.reads_log(), AllOf(Contains("Factura 1 PAGO DIFERIDO: CS de  por 900 queda sin compromiso"),
                                        Not(Contains(HasSubstr("Factura 2")))));
    EXPECT_THAT(payment_states(), ElementsAre("EF|1", "CS|D", "CS|D"));
    EXPECT_EQ(db::count("FCT"), 0);
}

TEST_F(FinalClosing, OnlyCompleteDocumentsWithACountedPaymentAreSettled)
{
    set_desk_variable("Cdj:DiferirFCT", 1);
    // Four documents, one condition each: a known form next to an unknown one, a document not
    // completed, a form that has no definition, and an annulled document. The first and the last
    // close; the second and the third keep their states.
    sale().line("VINO", 500).paid("CS", 500).paid("OTRA", 1).complete();
    sale().line("VINO", 500).paid("EF", 500);
    sale().line("VINO", 500).paid("OTRA", 500).complete();
    sale().line("ANT", 500).paid("PE", 500).complete().with(&FACJ::ANULADO, annulled_mark);

    close();

    EXPECT_THAT(document_states(), ElementsAre("BASE|2", "1|2", "2|", "3|1", "4|2"));
    EXPECT_THAT(payment_states(), ElementsAre("EF|1", "CS|D", "OTRA|", "EF|", "OTRA|", "PE|1"));
    // The annulled document is closed and its loan payment settled, yet it must produce neither a
    // loan nor a credit note for its ANT line.
    EXPECT_EQ(db::count("FCT") + db::count("MSP") + db::count("NDC") + db::count("MVM"), 0);
}

TEST_F(FinalClosing, ClosesWhenNoPaymentIsInAFormStillHeld)
{
    sale().line("VINO", 500).paid("OTRA", 500).complete();
    // This removes the form of the opening base as well, so not one payment of the day can be
    // matched. The closing must cope with an empty set of lines and still mark the day closed.
    db::execute("DELETE FROM FPF WHERE FORMAPAGO = 'EF'");

    close();

    EXPECT_EQ(user.title(), "");
    EXPECT_THAT(rows("", &SCJ::ESTADO), ElementsAre("C"));
    EXPECT_THAT(closing_lines(), IsEmpty());
}

TEST_F(FinalClosing, ADischargeRefusedAmongOthersIsUndoneAloneAndNoNumberIsGivenTwice)
{
    set_desk(&CDJ::IND_BALANCEO, discharge::at_closing);
    for (int number = 1; number <= 4; ++number)
        sale().line("VINO", 10).paid("EF", 10).complete();
    int movements = 0;
    db::on_statement([&](const db::Sql& statement) {
        // Fails just the second movement, which belongs to document 2. Its discharge is undone
        // alone: movements remain for 1, 3 and 4, and stock drops from 100 to 97. The document
        // itself still closes.
        if (statement.text.starts_with("INSERT INTO MVM") && ++movements == 2)
            throw db::Error{"90", "refused"};
    });

    close();
    db::on_statement({});

    EXPECT_THAT(user.reads_log(), Contains("CONSECUTIVO DE INVENTARIO (MVM.CNSMVM) NO GENERADO"));
    EXPECT_EQ(db::count("FACJ WHERE ESTADO = ?", document_state::closed), 1 + 4);
    EXPECT_THAT(rows("ORDER BY CNS", &MVM::N_FACTURA), ElementsAre("1", "3", "4"));
    EXPECT_EQ(db::count("MVI"), 3);
    // Ties each discharged line to its movement and header, and the movement to the line's own
    // document. After a failure in the middle, keys shifted by one would break this match even
    // though the counts were right.
    EXPECT_EQ(db::count("FAIJ JOIN MVM ON MVM.CNS || '' = FAIJ.NROINVENT AND MVM.CNSMVI || '' = FAIJ.CNSMVI "
                        "AND MVM.N_FACTURA = (SELECT FACTURA FROM FACJ WHERE FACJ.CNSFACJ = FAIJ.CNSFACJ)"),
              3);
    EXPECT_THAT(stock(), Contains("VINO|97"));
    // Inserts one more movement after the closing to check that its key is above those already
    // handed out. A counter left behind by the failed discharge would give a used number again.
    EXPECT_GT(db::insert(MVM{}), db::value<int>("SELECT MAX(CNS) FROM MVM WHERE N_FACTURA > ''"));
}

TEST_F(FinalClosing, ALostConnectionBlamesNoDocumentAndASecondClosingDoesEachOnce)
{
    sell_one_of_each();
    for (int more = 0; more < 25; ++more)
        sale("S1").line("VINO", 10).paid("EF", 10).complete();
    // A lost connection differs from a refused statement: nothing more can be written, so the
    // whole closing is abandoned. Blaming the document in progress would log a failure that it did
    // not cause.
    lose_connection_at("INSERT INTO MVM", 2);

    close();
    refuse_nothing();

    EXPECT_EQ(user.dismisses_message(), lost_words() + ". No se cerró nada, y el cierre puede hacerse de nuevo.");
    EXPECT_EQ(user.title(), ""); // no log of documents that failed
    EXPECT_EQ(db::count("FACJ WHERE ESTADO = ?", document_state::closed), 0);
    for (const char* table : {"FCT", "MSP", "MVI", "MVM", "MBC", "NDC"})
        EXPECT_EQ(db::count(table), 0) << table;

    close();
    user.prints();
    EXPECT_EQ(user.title(), "");
    EXPECT_EQ(db::count("FACJ WHERE ESTADO <> ?", document_state::closed), 0);
    // The dish and its coffee give 2 movements, the first wine 1, and the extra sales 25.
    // Likewise, wine falls by 1 + 25 to 74. Larger figures would mean that part of the broken run
    // had survived.
    EXPECT_EQ(db::count("MVM"), 2 + 1 + 25);
    EXPECT_THAT(stock(), ElementsAre("CAFE|94", "DOBLE|-3", "VINO|74"));
    for (const char* table : {"FCT", "MSP", "MBC", "NDC"})
        EXPECT_EQ(db::count(table), 1) << table;
}

TEST_F(FinalClosing, ADayOfManyPagesOfDocumentsIsSettledWhole)
{
    for (int number = 1; number <= 1200; ++number) {
        auto sold = sale().line("VINO", 10).paid("EF", 10);
        // Each hundredth sale is left incomplete, 12 of the 1200. They are spread through the day
        // so that skipped documents fall among settled ones; the other 1188 and the opening
        // document must close.
        if (number % 100 != 0)
            sold.complete();
    }

    close();

    EXPECT_EQ(db::count("FACJ WHERE ESTADO = ?", document_state::closed), 1 + 1188);
    EXPECT_EQ(db::count("FACJ WHERE ESTADO = ''"), 12);
    EXPECT_EQ(db::count("FAF WHERE ESTADO = ?", payment_state::settled), 1 + 1188);
}

// Documents paid in cash add nothing to a closing's statements; one on credit adds its commitment, numbered and billed.
TEST_F(FinalClosing, FourDocumentsOnCreditAddTheStatementsAndTripsOfTheirCommitments)
{
    const auto traffic_of_closing = [&](int documents) {
        for (int number = 0; number < documents; ++number)
            sale().line("VINO", 10).paid("CS", 10).complete();
        // The count starts after the sales are made, so only the closing is measured. Subtracting
        // the run of two from the run of six cancels the fixed cost and leaves that of four
        // documents.
        const db::Traffic before = db::traffic();
        close();
        return db::traffic() - before;
    };
    traffic_of_closing(1); // what is read once a run is known
    const db::Traffic two = traffic_of_closing(2), six = traffic_of_closing(6);
    EXPECT_EQ(six.statements - two.statements, 50);
    // On PostgreSQL several statements share a trip, so 50 statements need 22 trips; elsewhere
    // each counts as one. A change that adds a query per document shows up here.
    EXPECT_EQ(six.trips - two.trips, on_postgresql() ? 22 : 50);
    EXPECT_EQ(db::count("FACJ WHERE ESTADO = ?", document_state::closed), 1 + 9);
}

TEST_F(FinalClosing, ADeskThatDeletesKeepsTheDocumentsWithLooseEnds)
{
    set_desk(&CDJ::IND_BORRAR, "1");
    set_desk(&CDJ::IND_BALANCEO, discharge::at_closing);
    set_desk_variable("Cdj:DiferirFCT", 1);
    // Without the counter in CNS the loan of document 4 cannot be numbered. Together with the
    // deferred credit of document 2 and the article of document 3 that is not in stock, this gives
    // three kinds of loose end.
    db::execute("DELETE FROM CNS");
    sale().line("CAFE", 10).paid("EF", 10).complete();
    sale().line("CENA", 20).paid("CS", 20).complete();
    sale()
        .line({.TIPO_P = item_kind::article, .ARTICULO = "FALTA", .Q_FACTURA = 1, .PRECIO = 30})
        .paid("EF", 30)
        .complete();
    sale().line("CENA", 40).paid("PE", 40).complete();

    close();

    EXPECT_THAT(user.reads_log(), Contains(StartsWith("Factura 4 PRESTAMO NO CREADO")));
    // The opening document and sale 1 have nothing pending and are deleted. The payments are kept
    // for all five, which lets the later run still total cash as 200 + 10 + 30 = 240.
    EXPECT_THAT(document_states(), ElementsAre("2|2", "3|2", "4|2"));
    EXPECT_EQ(db::count("FAIJ"), 3);
    EXPECT_THAT(payment_states(), ElementsAre("EF|1", "EF|1", "CS|D", "EF|1", "PE|"));
    EXPECT_THAT(stock(), ElementsAre("CAFE|99", "VINO|100"));

    user.opens([] { zolta::BALANCAJA("C", false); });
    EXPECT_THAT(closing_lines(), ElementsAre("CS|20|0", "EF|240|0", "PE|40|0"));
}

TEST_F(FinalClosing, LaterRunsAddToWhatItSettledButForWhatWasAnnulled)
{
    const auto annulled_later = sale().paid("EF", 30).complete();
    close();
    annulled_later.with(&FACJ::ANULADO, annulled_mark);
    sale().paid("EF", 5).complete();
    // Leaves a payment whose document no longer exists. Its 1000 must not be counted, nor the 30
    // annulled after closing, so cash is the base of 200 plus 5.
    db::remove<FACJ>(sale().paid("EF", 1000));

    user.opens([] { zolta::BALANCAJA("N", false); });

    EXPECT_THAT(closing_lines(), ElementsAre("EF|205|0"));
    EXPECT_EQ(day_balance(), "205|0|205|0");
}

TEST_F(FinalClosing, ItWarnsOnlyOfCashBelowTheFixedFund)
{
    // Values that the closing must not use or change: MONT_MIN is far above the cash in the desk
    // and still causes no warning, and VLR_DISPON has to be 7 at the end.
    own::GLO.MONT_MIN = 1000;
    own::GLO.VLR_DISPON = 7;
    set_desk(&CDJ::MONT_FOFI, 200);
    close();
    EXPECT_EQ(user.title(), "");

    // Cash equal to the fund of 200 gave no warning. Taking out 0.01 leaves 199.99, the smallest
    // step below it, and the warning appears.
    expense().paid("DEV", 0.01).complete();
    close();
    EXPECT_EQ(user.dismisses_message(), "Caja cerrada con Saldo por debajo del FOFI ");
    EXPECT_EQ(own::GLO.VLR_DISPON, 7);
}

TEST_F(FinalClosing, ALoansInstalmentFollowsItsTermAndItsAmortisationType)
{
    install_library("amortisation", "Decimo.DLL");
    install_library("amortisation", "Tope.DLL");
    os::write_file(GLO.PATHDLL + "Rota.DLL", "no library");
    // Each loan is for 100. Without a calculating type the term is divided by the period in whole
    // numbers: 10 / 3 gives 3 instalments of 33.33, while 2 / 3 gives none, so the loan is due in
    // one payment of 100, as with a period of 0. Where the type's requirements are not met or its
    // library cannot give a result, the instalment is 1.
    const struct {
        int term, period;
        MAM type;
        double instalment;
        std::string message{};
    } cases[] = {
        {10, 3, {}, 100.0 / 3},
        {10, 0, {}, 100},
        {2, 3, {}, 100},
        {10, 0, {.REQ_AMORTIZA = 1}, 1},
        {0, 1, {.IND_CALCULO = "C", .REQ_PLAZO = 1}, 1},
        {10, 1, {.IND_CALCULO = "C", .LIBRERIA = "Decimo"}, 11},
        {10, 1, {.IND_CALCULO = "C"}, 1, "Revise Tipo de Amortizacion FIJA"},
        {10,
         1,
         {.IND_CALCULO = "C", .LIBRERIA = "Falta"},
         1,
         "Error de Ejecución del DLL : 0 " + GLO.PATHDLL + "Falta.DLL"},
        {10,
         1,
         {.IND_CALCULO = "C", .LIBRERIA = "Rota"},
         1,
         "Error de Ejecución del DLL : 0 " + GLO.PATHDLL + "Rota.DLL"},
        {10, 1, {.IND_CALCULO = "C", .LIBRERIA = "Tope"}, 1},
    };
    // The case is copied, not bound by reference, because its type is completed with the form's
    // amortisation code before being inserted.
    for (auto [term, period, type, instalment, message] : cases) {
        db::execute("UPDATE FPF SET PLAZO = ?, AMORTIZACION = ?", term, period);
        db::execute("DELETE FROM MAM");
        type.TP_AMORTIZA = "FIJA";
        db::insert(type);
        sale().paid("PE", 100).complete();

        close();

        EXPECT_EQ(user.sees_message() ? user.dismisses_message() : "", message);
        EXPECT_EQ(db::first<MSP>("ORDER BY NRO_PRESTAMO DESC")->CUOTA, instalment) << term << '/' << period;
    }
    // All ten cases created a loan, including those that showed an error: a failed calculation
    // costs the instalment, not the loan.
    EXPECT_EQ(db::count("MSP"), 10);
    EXPECT_THAT(rows("WHERE TIPO = 'DECIMO'", &MSP::CUOTA), ElementsAre("11"));
}

TEST_F(FinalClosing, AMissingLibraryIsToldWithTheLastResultOfTheClosingsCommitmentsAndLibraries)
{
    install_library("amortisation", "Tope.DLL");
    db::insert(FPF{.FORMAPAGO = "CX", .NTZ = "DB", .TIPO_FP = "Co", .TRANSACCION = "NADA"});
    // "Pr" here and "pr" in the fixture both make loans, so the kind of payment form is matched
    // without regard to case.
    db::insert(
        FPF{.FORMAPAGO = "PT", .NTZ = "DB", .TIPO_FP = "Pr", .PLAZO = 1, .AMORTIZACION = 1, .TP_AMORTIZA = "TOPE"});
    db::insert(MAM{.TP_AMORTIZA = "FIJA", .IND_CALCULO = "C", .LIBRERIA = "Falta"});
    db::insert(MAM{.TP_AMORTIZA = "TOPE", .IND_CALCULO = "C", .LIBRERIA = "Tope"});
    // A commitment of "CX" fails, one of "CS" is made, and a loan of "PT" runs a library that answers 7.
    const struct {
        std::vector<const char*> before;
        std::string code;
    } cases[] = {{{}, "0"}, {{"CX"}, "1"}, {{"PT"}, "7"}, {{"CX", "PT"}, "7"}, {{"PT", "CS"}, "0"}};
    // The number in the message is whatever the last commitment or library left behind, not a
    // result of the missing library. With "PT" and then "CS" the 7 is replaced by 0; with "CX" and
    // then "PT" the 1 is replaced by 7. The order of the sales therefore decides the text.
    for (const auto& [before, code] : cases) {
        for (const char* form : before)
            sale("S2").line("VINO", 100).paid(form, 100).complete();
        sale().paid("PE", 100).complete();

        close();

        const auto has = [&](std::string_view form) { return std::ranges::count(before, form) > 0; };
        // A commitment that was made also opens its report, which has to be dismissed before the
        // error message can be read.
        if (has("CS"))
            user.prints();
        EXPECT_EQ(user.dismisses_message(), "Error de Ejecución del DLL : " + code + " " + GLO.PATHDLL + "Falta.DLL");
        if (has("CX")) {
            EXPECT_THAT(user.reads_log(), Contains("TRANSACCION NADA NO DEFINIDA PARA TERCERO S2"));
        }
    }
    EXPECT_THAT(rows("WHERE TP_AMORTIZA = 'TOPE'", &MSP::CUOTA), ElementsAre("1", "1", "1"));
}

TEST_F(FinalClosing, AVouchersFormOfPaymentChoosesTheAccountsOfItsMovement)
{
    db::insert(FCT{.CNSFCT = "F1", .MONEDA = "USD"});
    db::insert(FPF{.FORMAPAGO = "TR", .NTZ = "CR", .TIPO_MOV = "T"});
    db::insert(FPF{.FORMAPAGO = "INV", .NTZ = "DB", .TIPO_MOV = "C", .IND_BCOT = "1"});
    for (const char* form : {"CH", "TR", "INV"})
        voucher_sale(form, form);
    // A voucher of mixed forms: the first line is CH, the second becomes TR, and the third has a
    // form that is not defined. The movement comes out like that of TR, with the accounts and
    // currency still taken from the first line.
    voucher_sale("mixto");
    db::execute("UPDATE CIGD SET FORMAPAGO = 'TR' WHERE CNSCIG = 'mixto' AND ESTADO = ''");
    db::insert(CIGD{.CNSCIG = "mixto", .FORMAPAGO = "OTRA"});

    close();

    EXPECT_THAT(rows("ORDER BY CNSMBC", &MBC::TABLACNS, &MBC::CTA_BCO, &MBC::CTA_BCOT, &MBC::NTZ, &MBC::MONEDA),
                ElementsAre("CH|propia|destino|DB|USD", "TR|destino|destino|CR|USD", "INV|destino|propia|DB|USD",
                            "mixto|destino|destino|CR|USD"));
}

TEST_F(FinalClosing, OnlyTheCompanysIncomeVouchersWithAWaitingLineAreMoved)
{
    // Each pass makes a valid voucher and then spoils one condition in it. The first five are
    // passed over silently; only the sixth, which qualifies but has no known payment form, is
    // logged.
    for (int key = 0;
         const char* change : {"CIG SET CLASE = 'P'", "CIG SET COMPANIA = '02'", "CIGD SET ESTADO = ''",
                               "CIGD SET TABLA = 'MBC'", "CIGD SET MCPCNS = '9'", "CIGD SET FORMAPAGO = 'OTRA'"}) {
        voucher_sale(concat(++key));
        db::execute(concat("UPDATE ", change, " WHERE CNSCIG = ?"), concat(key));
    }

    close();

    EXPECT_THAT(user.reads_log(), ElementsAre(HasSubstr("comprobante 6: ninguna de sus formas de pago existe")));
    EXPECT_EQ(db::count("MBC") + db::count("CIGD WHERE TABLACNS <> ''"), 0);
}

TEST_F(FinalClosing, AnAdvanceKeepsTheDimensionsThatItsImputationCarries)
{
    // With no counter for notes, the note takes the number of its document, as the last
    // expectation checks.
    db::execute("DELETE FROM GCSS WHERE PREFIJO = 'NDC'");
    db::insert(CPJ{.CPTCDJ = "LIBRE", .IND_ANTICIPO = "2", .IMPUTACION = "LIBRE"});
    db::insert(CPJ{.CPTCDJ = "NO", .IND_ANTICIPO = "0"});
    // ANTICIPO lists two dimensions, so its line loses UBICACION and DPTO. LIBRE lists none and
    // keeps all six. The line of "NO" is no advance and gives no detail.
    for (const char* dimension : {"area", "SubGrupo"})
        db::insert(IPFR{"01", "ANTICIPO", dimension});
    const Document advances = sale().paid("EF", 1).complete();
    for (const char* code : {"ANT", "LIBRE", "NO"})
        advances.line({.ARTICULO = code,
                       .CCOSTO = "c",
                       .UBICACION = "u",
                       .AREA = "a",
                       .DPTO = "d",
                       .GRUPO = "g",
                       .SUBGRUPO = "s"});

    close();

    EXPECT_THAT(
        rows("ORDER BY ITEM", &NDCH::CCOSTO, &NDCH::UBICACION, &NDCH::AREA, &NDCH::DPTO, &NDCH::GRUPO, &NDCH::SUBGRUPO),
        ElementsAre("c||a||g|s", "c|u|a|d|g|s"));
    EXPECT_THAT(rows("", &NDC::NRO_NOTA), ElementsAre(advances.FACTURA));
}

/// A desk by shifts, opened in the morning, where each shift of the date has a complete sale.
class ShiftsOfADate : public support::Club {
protected:
    ShiftsOfADate() { set_desk(&CDJ::INDCTLTURNO, "1"); }

    /// A sale of 100 in the morning, of 40 in the afternoon and of 7 at night, in the shifts named.
    void sell(std::initializer_list<std::string_view> shifts = {"AM", "PM"})
    {
        // Wipes the day so that a test can sell again inside a loop. The desk's last shift and
        // opening date must be cleared too, or the new opening would start from the previous pass.
        for (const char* table : {"FACJ", "FAF", "SCJ", "MEJ", "CIE", "CLOSED_SHIFT"})
            db::execute(concat("DELETE FROM ", table));
        set_desk(&CDJ::ULT_TURNO, "");
        set_desk(&CDJ::ULT_FEC_APE, Date{});
        GLO.TURNO = "AM";
        open_desk();
        for (const auto& [shift, price] : {std::pair{"AM", 100}, {"PM", 40}, {"NO", 7}})
            if (std::ranges::find(shifts, shift) != shifts.end()) {
                GLO.TURNO = shift;
                sale().line("CENA", price).paid("EF", price).complete();
            }
    }

    void close(const char* shift)
    {
        GLO.TURNO = shift;
        user.opens([] { zolta::BALANCAJA("S", false); });
    }

    /// What the count or the closing of the shift is told, or the counter: nothing when it may go on.
    std::string check(const char* shift, ledger::Purpose purpose = ledger::Purpose::count)
    {
        GLO.TURNO = shift;
        // Starts as unreadable so that a check which never finishes cannot pass for usable. The
        // expectation below holds the two answers together: a message appears exactly when the
        // opening is not usable.
        auto result = ledger::OpeningCheck::unreadable;
        user.opens([&] { result = ledger::check_opening(desk(), purpose); });
        const std::string message = user.sees_message() ? user.dismisses_message() : "";
        EXPECT_EQ(result == ledger::OpeningCheck::usable, message.empty()) << shift;
        return message;
    }

    static Texts document_states() { return rows("ORDER BY TURNO", &FACJ::TURNO, &FACJ::ESTADO); }
};

TEST_F(ShiftsOfADate, EachShiftClosesItsOwnInEitherOrderAndTheLastClosesTheDate)
{
    const std::string refused = "Caja Ya Fue Cerrada en este Turno";
    // Both orders are tried because closing the later shift first must not close the earlier one.
    // After the first closing the date stays "A"; it becomes "C" once no shift has sales left to
    // close.
    for (const auto& [first, second] : {std::pair{"PM", "AM"}, {"AM", "PM"}}) {
        sell();

        close(first);
        EXPECT_THAT(rows("", &SCJ::ESTADO), ElementsAre("A")) << first;
        EXPECT_EQ(check(first), refused);
        EXPECT_EQ(check(second), "");

        close(second);
        EXPECT_THAT(rows("", &SCJ::ESTADO), ElementsAre("C")) << first;
        EXPECT_THAT(document_states(), ElementsAre("AM|2", "PM|2"));
        EXPECT_THAT(rows("ORDER BY TURNO", &CIE::TURNO, &CIE::VLR_DB), ElementsAre("AM|100", "PM|40"));
        EXPECT_EQ(check(first), refused);
        EXPECT_EQ(check(second), refused);
    }
}

TEST_F(ShiftsOfADate, AShiftThatClosedStaysClosedWhileAnotherClosesAfterIt)
{
    const std::string refused = "Caja Ya Fue Cerrada en este Turno";
    sell({"AM", "PM", "NO"});

    close("AM");
    close("PM");
    // The morning is no longer the desk's last closed shift once the afternoon has closed, so a
    // check that looked only at the last one would let it be closed again.
    EXPECT_EQ(check("AM"), refused);
    EXPECT_EQ(check("NO"), "");
    EXPECT_THAT(rows("ORDER BY TURNO", &CIE::TURNO, &CIE::VLR_DB), ElementsAre("AM|100", "PM|40"));

    close("NO");
    EXPECT_THAT(rows("", &SCJ::ESTADO), ElementsAre("C"));
    EXPECT_THAT(document_states(), ElementsAre("AM|2", "NO|2", "PM|2"));
}

TEST_F(ShiftsOfADate, AShiftThatClosedWithNothingToSettleStaysClosedWhenOthersCloseAfterIt)
{
    const std::string refused = "Caja Ya Fue Cerrada en este Turno";
    for (const auto& [second, third] : {std::pair{"PM", "NO"}, {"NO", "PM"}}) {
        sell({"PM", "NO"});
        // The morning has no sale, so closing it leaves no closed document as evidence. The fact
        // must be recorded separately to survive the closings that follow.
        close("AM");
        close(second);

        // Reopening drops what was held in memory; the refusals after this must come from the
        // database.
        dicta::open_database(database); // as after a restart
        for (const auto purpose : {ledger::Purpose::count, ledger::Purpose::counter})
            EXPECT_EQ(check("AM", purpose), refused) << second;
        EXPECT_EQ(check(second), refused);
        EXPECT_EQ(check(third), "");
        EXPECT_THAT(rows("", &SCJ::ESTADO), ElementsAre("A"));

        close(third);
        EXPECT_THAT(rows("", &SCJ::ESTADO), ElementsAre("C"));
        EXPECT_THAT(document_states(), ElementsAre("NO|2", "PM|2"));
        EXPECT_EQ(check("AM"), refused);
    }
}

TEST_F(ShiftsOfADate, AnOlderDatabaseKeepsTheClosingsThatItKnewOf)
{
    const std::string refused = "Caja Ya Fue Cerrada en este Turno";
    sell({"AM", "PM", "NO"});
    close("AM");
    close("PM");
    // It knew the morning's closing by its closed sales, and the afternoon's as the desk's last.
    db::execute("DROP TABLE CLOSED_SHIFT");
    db::execute("UPDATE SCHEMA_VERSION SET VERSION = 2");

    // Opening a database of version 2 has to rebuild the closed shifts from those two traces. The
    // night has neither, so it must remain open for its closing.
    dicta::open_database(database);

    EXPECT_EQ(check("AM"), refused);
    EXPECT_EQ(check("PM"), refused);
    EXPECT_EQ(check("NO"), "");
    close("NO");
    EXPECT_THAT(rows("", &SCJ::ESTADO), ElementsAre("C"));
}

} // namespace

} // namespace zolta
