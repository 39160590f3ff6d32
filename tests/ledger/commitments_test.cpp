/*
 * Checks how credit payments on documents become commitments: a header in FCT and lines in FCTI
 * for each third party billed. Tests build documents, mark their payments as deferred, and bill
 * them through generate(), as the generation window does, or through close(), as a closing does.
 * They then compare the stored lines, the printed report, the log and the payments' own state. A
 * run that fails is not committed, so its payments stay deferred and can be billed by a later one.
 */
#include "ledger/commitments.h"

#include "frame/operation_log.h"
#include "support/club.h"

namespace zolta {

namespace {

using support::Document;
using support::Texts;
using testing::Contains;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::IsSupersetOf;

// Thirty characters, to show that a long code reaches the stored line; lines() prints its first
// four, "ALOJ".
constexpr auto long_imputation = "ALOJAMIENTO Y SERVICIOS VARIOS";

class Commitments : public support::Club {
protected:
    Commitments()
    {
        set_system_variable("IPF:CONSUMOS", "CONS");
        for (const auto& [code, description] : {std::pair{"CONS", "Consumos"},
                                                {"PROP", "Propinas"},
                                                {long_imputation, "Alojamiento"},
                                                {"ARR", "Casillero"},
                                                {"CXC", "Cuentas por cobrar"}})
            db::insert(IPF{"01", code, description});
        db::insert(IPF{"01", "IVA", "Impuesto", "I", "R1", 16});
        // IVA, PROP and CENA are given imputations of their own, so that their amounts come out as
        // separate lines. CAFE keeps what the club gives it and is billed under CONS.
        db::insert(CPJ{.CPTCDJ = "IVA", .NTZ = "DB", .IPF_FACTURACION = "IVA"});
        db::execute("UPDATE CPJ SET IPF_FACTURACION = 'PROP' WHERE CPTCDJ = 'PROP'");
        db::execute("UPDATE CPJ SET IPF_FACTURACION = ? WHERE CPTCDJ = 'CENA'", long_imputation);
        db::insert(TRF{"01", "MES", "Mensual", 10, 5});
        // The range of days that a general run takes documents from. Tests that need another range
        // move its start.
        GLO.F_I = GLO.F_F = the_day;
    }

    static FAIJ tax(double amount, const char* nature = "DB")
    {
        return {.ARTICULO = "IVA", .Q_FACTURA = 1, .PRECIO = amount, .NTZ = nature, .TASA = 16};
    }
    // The third party on the item itself is the one billed for the tip, whoever the document
    // belongs to.
    static FAIJ tip(double amount, const char* giver)
    {
        return {.ARTICULO = "PROP", .Q_FACTURA = 1, .PRECIO = amount, .IDTERCERO = giver};
    }
    // Has the same form as a credit payment, and differs in its percentage: it lowers the
    // consumption billed and is not billed itself.
    static FAF discount(double value) { return {.FORMAPAGO = "CS", .VALOR = value, .PORCTJ = 10}; }

    /// As a closing that defers commitments leaves it.
    static Document deferred(const Document& document)
    {
        // Every payment except cash is deferred, card payments included, so a test can show that a
        // deferred card is still not taken as credit.
        db::execute("UPDATE FAF SET ESTADO = 'D' WHERE CNSFACJ = ? AND FORMAPAGO <> 'EF'", document.CNSFACJ);
        return document.closed();
    }

    static void keep_receivable_lines()
    {
        // With this setting each commitment also gets a line that balances it against an account
        // receivable. Only S1 is given such an account here; other parties have to be added by the
        // test.
        db::execute("UPDATE EPR SET TP_APLICACION = '1'");
        db::insert(VGSD{"Tercero", "S1", "PRO:CXC", "CXC"});
    }

    /// As the generation window does.
    void generate(const char* process = "F")
    {
        user.opens([=, this] {
            const frame::OperationLog log;
            db::Transaction transaction;
            result = zolta::O_CREAFCT("g", false, process);
            // On any other result the transaction ends without a commit and undoes whatever the
            // run wrote.
            if (result == 0)
                transaction.commit();
        });
    }

    /// As a closing does, with every payment of the form "CS".
    void close(bool commit = true)
    {
        user.opens([=] {
            const frame::OperationLog log;
            db::Transaction transaction;
            ledger::ClosingCommitments commitments{false};
            // In order of identity, so commitments get their numbers in the order in which the
            // payments were made.
            for (const FAF& payment : db::select<FAF>("WHERE FORMAPAGO = 'CS' ORDER BY CNSFAF"))
                commitments.bill(payment);
            if (commit)
                transaction.commit();
        });
    }

    static Texts lines()
    {
        Texts lines;
        // The order follows the commitment's key and then the line number, so a party's lines
        // stand together with the receivable last.
        for (const FCTI& line : db::select<FCTI>("ORDER BY CNSFCT, N_CUOTA"))
            lines.push_back(concat(line.IDTERCERO, " ", left(line.IMPUTACION, 4), " ", line.DB_CR, " ", line.VR_TOTAL));
        return lines;
    }

    static std::vector<FCT> headers() { return db::select<FCT>("ORDER BY N_FACTURA"); }

    // Neither of the values a run returns here, 0 and 1, so a test cannot pass on a run that did
    // not take place.
    int result = -1;
};

TEST_F(Commitments, AThirdPartyIsBilledWhatItsDocumentsCharge)
{
    keep_receivable_lines();
    own::GLO.TRANSACCIONADI = "MES";
    own::GLO.OBSERVACION = "Consumos de marzo";
    // Amounts are billed in whole units: CONS is 2 x 50 less the discount of 30 = 70, CENA 10.5
    // becomes 11, the tip 10.4 becomes 10 and the tax is 11, together 102. The 500 of nature NO
    // and the 7 of BASE are left out. The payments add up to 109, so the bill follows the charges
    // and not what was paid.
    deferred(sale()
                 .line("CAFE", 50, 2)
                 .line("CENA", 10.5)
                 .line(tip(10.4, "S1"))
                 .line(tax(11))
                 .line(tax(500, "NO"))
                 .line("BASE", 7)
                 .paid(discount(30))
                 .paid("CS", 60)
                 .paid("CS", 49));

    generate();
    const auto report = user.prints();

    EXPECT_EQ(result, 0);
    const std::string key = "010120260310"
                            "3780002";
    ASSERT_EQ(headers().size(), 1);
    EXPECT_FALSE(db::differs(headers()[0], FCT{.CNSFCT = key,
                                               .COMPANIA = "01",
                                               .CLASE = "C",
                                               .IDTERCERO = "S1",
                                               .N_FACTURA = "00000001",
                                               .TRANSACCION = "MES",
                                               .F_FACTURA = the_day,
                                               .F_VENCE = the_day + 10,
                                               .PLAZO = 10,
                                               .AMORTIZACION = 5,
                                               .VR_FACTURA = 102,
                                               .VR_TOTAL = 102,
                                               .TIPO_CAL = "C",
                                               .GEN_CUOTA = "0",
                                               .PAG_INTERES = "N",
                                               .CUOTA = 102,
                                               .OBSERVACION = "Consumos de marzo",
                                               .USUARIO = "ANA",
                                               .GRUPOUS = "CAJ",
                                               .ANO = "2026",
                                               .MES = "03",
                                               .DIA = "10",
                                               .TOTALDEBITO = 102,
                                               .TP_APLICACION = "1"}));
    EXPECT_THAT(lines(),
                ElementsAre("S1 CONS CR 70", "S1 PROP CR 10", "S1 ALOJ CR 11", "S1 IVA CR 11", "S1 CXC DB 102"));
    EXPECT_THAT((db::rows<Date, int, std::string, double, double, std::string, std::string>(
                    "SELECT F_P_C, PLAZO, TP_IMPT, BASE, TASA, CPTORETEN, CXP_CXC FROM FCTI "
                    "WHERE N_CUOTA >= 4 AND TP_APLICACION = '1' ORDER BY N_CUOTA")),
                ElementsAre(FieldsAre(the_day + 30, 20, "I", 70, 16, "R1", ""),
                            FieldsAre(the_day + 10, 25, "", 0, 0, "", "1")));
    // The discount stays deferred without a commitment, while both credit payments are settled
    // under the same key.
    EXPECT_THAT((db::rows<std::string, std::string>("SELECT ESTADO, CNSFCT FROM FAF ORDER BY CNSFAF")),
                ElementsAre(FieldsAre("D", ""), FieldsAre("1", key), FieldsAre("1", key)));
    EXPECT_THAT(report.lines(), IsSupersetOf({"No. 00000001 S1  Sofía Mora Transacción MES Fecha 10.03.2026",
                                              "4 IVA Impuesto 09.04.2026 70.00 16.00 CR 11.00", "Total 102.00"}));

    // The discount that is still deferred must not be enough to start another bill.
    generate();
    EXPECT_EQ(user.dismisses_message(), "No Existen Registros para Procesar");
    EXPECT_EQ(result, 0);
}

TEST_F(Commitments, OnlyDeferredCreditOfClosedDocumentsInTheRangeIsTaken)
{
    db::insert(FPF{.FORMAPAGO = "C2", .NTZ = "DB", .TIPO_FP = "co", .TRANSACCION = "MES"});
    // The prices are powers of two, so a sum tells exactly which documents went into it: 3 can
    // only be 1 + 2.
    const auto coffee = [&](double price, FAF payment) { return deferred(sale().line("CAFE", price).paid(payment)); };
    // Widens the range to two days, which lets in the document of the day before but not that of
    // the day after.
    GLO.F_I = the_day - 1;
    // After the first two, each document misses one condition: its day, being closed, not being
    // annulled, a credit form, or a third party.
    coffee(1, {.FORMAPAGO = "CS", .FEC_APERT = the_day - 1});
    coffee(2, {.FORMAPAGO = "C2"});
    coffee(4, {.FORMAPAGO = "CS", .FEC_APERT = the_day + 1});
    coffee(8, {.FORMAPAGO = "CS"}).complete();
    coffee(16, {.FORMAPAGO = "CS"}).with(&FACJ::ANULADO, annulled_mark);
    coffee(32, {.FORMAPAGO = "TC"});
    deferred(sale("").line("CAFE", 64).paid("CS", 64));
    deferred(sale("S2").line(tax(16)).paid("CS", 16));

    generate();
    user.prints();

    EXPECT_THAT(lines(), ElementsAre("S1 CONS CR 3", "S2 IVA CR 16"));
    // S2 has no consumption to serve as the base, so it is worked back from the tax and its rate:
    // 16 / 16% = 100.
    EXPECT_EQ(db::value<double>("SELECT BASE FROM FCTI WHERE IMPUTACION = 'IVA'"), 100);
    // S1's two payments share one commitment, with the transaction of the form C2, although the
    // other payment is of the form CS.
    EXPECT_THAT((db::rows<std::string, double, double>("SELECT TRANSACCION, VR_TOTAL, CUOTA FROM FCT ORDER BY CNSFCT")),
                ElementsAre(FieldsAre("MES", 3, 0), FieldsAre("SOC", 16, 0)));
    // The payments of 4, 8, 16, 32 and 64 were not touched.
    EXPECT_EQ(db::count("FAF WHERE ESTADO = 'D'"), 5);
}

TEST_F(Commitments, EachPayerIsBilledTheDocumentOnceAndEachTipItsGiver)
{
    // S1 pays twice and is still charged the 100 once, and S2 is charged it in full as well. GUEST
    // pays nothing but owes the tip of 4, while CASH paid in cash and gets no bill for its 3.
    deferred(sale()
                 .line("CAFE", 100)
                 .line(tip(1, "S1"))
                 .line(tip(2, "S2"))
                 .line(tip(3, "CASH"))
                 .line(tip(4, "GUEST"))
                 .paid("CS", 30, "S1")
                 .paid("CS", 30, "S2")
                 .paid("CS", 30, "S1")
                 .paid("EF", 20, "CASH"));

    // Both ways of billing must give the same result, so the commitments are removed and the
    // payments deferred again before each.
    for (const bool at_closing : {false, true}) {
        db::execute("DELETE FROM FCT");
        db::execute("DELETE FROM FCTI");
        db::execute("UPDATE FAF SET ESTADO = 'D', CNSFCT = '' WHERE FORMAPAGO = 'CS'");

        at_closing ? close() : generate();

        // 101 for S1, 102 for S2 and 4 for GUEST.
        EXPECT_THAT(user.prints().lines(), Contains("Total General (3) 207.00"));
        EXPECT_EQ(user.title(), "");
        EXPECT_THAT(lines(),
                    ElementsAre("GUEST PROP CR 4", "S1 CONS CR 100", "S1 PROP CR 1", "S2 CONS CR 100", "S2 PROP CR 2"));
        // GUEST has a commitment but no payment that points to it, so it does not appear here.
        EXPECT_THAT(db::values<std::string>("SELECT FCT.IDTERCERO FROM FAF JOIN FCT ON FCT.CNSFCT = FAF.CNSFCT "
                                            "WHERE FAF.ESTADO = '1' ORDER BY CNSFAF"),
                    ElementsAre("S1", "S2", "S1"));
    }
}

TEST_F(Commitments, ATipOnADocumentWhosePayerOwesNothingIsNotBilledAtEveryRun)
{
    // S2 pays on credit, but the tip, the document's one charge, is owed by S1. S2's payment has
    // to be settled all the same, or the next run would find it and bill the tip again.
    deferred(sale("S1").line(tip(4, "S1")).paid("CS", 4, "S2"));
    generate();
    user.prints();

    generate();

    EXPECT_EQ(user.dismisses_message(), "No Existen Registros para Procesar");
    EXPECT_THAT(lines(), ElementsAre("S1 PROP CR 4"));
}

TEST_F(Commitments, CreditIsBilledBesideAPaymentThatPaysOffAnOlderCommitment)
{
    sale()
        .line("BASE", 900)
        .paid({.FORMAPAGO = "EF", .VALOR = 900, .CNSFCT = "OLDER"})
        .line("CAFE", 100)
        .line(tip(4, "GUEST"))
        .paid("CS", 104);

    close();

    user.prints();
    EXPECT_THAT(lines(), ElementsAre("GUEST PROP CR 4", "S1 CONS CR 100"));
}

TEST_F(Commitments, DiscountsAboveTheConsumptionAreOwedToTheThirdParty)
{
    keep_receivable_lines();
    // The consumption of 50 less a discount of 80 leaves -30, so the lines change sides: CONS is
    // debited and the receivable credited.
    const auto bill = sale().line("CAFE", 50).paid(discount(80)).paid("CS", 1).complete();
    // Puts the document outside the range, which must not matter when a single payment is billed.
    GLO.F_I = the_day + 5;
    const auto create = [&](const FAF& payment) {
        user.opens([=, this] {
            // The run for one payment takes it from the shared FAF buffer, so the buffer has to be
            // filled before the call.
            dicta::buffer<FAF>() = payment;
            result = zolta::O_CREAFCT("U", false, "F");
        });
    };

    // A discount cannot be billed by itself; it counts when the credit payment beside it is
    // billed.
    create(bill.payments()[0]);
    EXPECT_EQ(user.dismisses_message(), "No Existen Registros para Procesar");
    create(bill.payments()[1]);
    user.prints();

    EXPECT_EQ(result, 0);
    EXPECT_THAT(lines(), ElementsAre("S1 CONS DB 30", "S1 CXC CR 30"));
    EXPECT_THAT((db::rows<double, double, double>("SELECT VR_TOTAL, TOTALDEBITO, TOTALCREDITO FROM FCT")),
                ElementsAre(FieldsAre(-30, 0, 30)));
}

TEST_F(Commitments, APreInvoiceShowsFixedChargesAndTheNextNumbersAndWritesNothing)
{
    // The last number used is 41, so the bills must show 42 and 43 without moving the counter.
    db::execute("UPDATE GCSS SET CONSECUTIVO = 41");
    // Fixed charges follow the same rounding: 0.4 comes to nothing and -5 is no charge, so S3 and
    // S4 get no bill.
    for (const auto& [party, value] : {std::pair{"S1", "25"}, {"S2", "7"}, {"S3", "0.4"}, {"S4", "-5"}})
        db::insert(VGSD{"Tercero", party, "Pro:CpjARR", value});
    own::GLO.TRANSACCIONADI = "MES";
    own::GLO.GENADI = true;
    // Fixed charges alone do not start a run. Once a document is there to bill, S2 gets its 7
    // without having consumed anything.
    generate("P");
    EXPECT_EQ(user.dismisses_message(), "No Existen Registros para Procesar");

    const auto bill = deferred(sale().line("CAFE", 100).paid("CS", 100));
    // The run before has used up the request for fixed charges, so it is made again.
    own::GLO.GENADI = true;
    generate("P");

    EXPECT_THAT(user.prints("Archivo").text(), HasSubstr("PreFacturación"));
    EXPECT_THAT(lines_of(file("reporte.syt")),
                ElementsAre("00000042,S1,1,CONS,CR,000000000100.00,", "00000042,S1,2,ARR,CR,000000000025.00,",
                            "00000043,S2,1,ARR,CR,000000000007.00,"));
    EXPECT_THAT(headers(), IsEmpty());
    EXPECT_EQ(db::find<GCSS>("01", "FCT", "01")->CONSECUTIVO, 41);
    EXPECT_EQ(bill.payments()[0].ESTADO, payment_state::deferred);

    generate();
    user.prints();
    EXPECT_THAT(lines(), ElementsAre("S1 CONS CR 100")); // the fixed charges were asked for one run only
}

TEST_F(Commitments, WhatIsNotDefinedIsLoggedAndNothingIsShownAsInvoiced)
{
    keep_receivable_lines();
    db::insert(VGSD{"Tercero", "S2", "PRO:CXC", "CXC"});
    db::insert(FPF{.FORMAPAGO = "C2", .TIPO_FP = "Co", .TRANSACCION = "MES"});
    deferred(sale("S1").line("CAFE", 100).paid("CS", 100));
    deferred(sale("S2").line("PROP", 5).paid("C2", 5));

    // Each case gives the table and column, the code to rename, the name it gets meanwhile, and
    // the log expected. CXC and the FCT counter serve both parties and are logged twice; PROP and
    // MES are used by S2 alone.
    const std::tuple<const char*, const char*, const char*, const char*, Texts> cases[] = {
        {"VGSD", "IDENTIFICADOR", "S2", "X", {"CUENTA POR COBRAR NO DEFINIDA PARA TERCERO S2"}},
        {"IPF", "IMPUTACION", "CXC", "X", {"IMPUTACION CXC NO DEFINIDA", "IMPUTACION CXC NO DEFINIDA"}},
        {"IPF", "IMPUTACION", "PROP", "X", {"IMPUTACION PROP NO DEFINIDA"}},
        {"TRF", "TRANSACCION", "MES", "X", {"TRANSACCION MES NO DEFINIDA PARA TERCERO S2"}},
        {"GCSS",
         "PREFIJO",
         "FCT",
         "X",
         {"CONSECUTIVO FCT NO DEFINIDO PARA TERCERO S1", "CONSECUTIVO FCT NO DEFINIDO PARA TERCERO S2"}},
    };
    for (const auto& [table, column, code, away, log] : cases) {
        const std::string rename = concat("UPDATE ", table, " SET ", column, " = ? WHERE ", column, " = ?");
        db::execute(rename, away, code);
        // A single undefined item makes the whole run return 1, so nothing is committed and the
        // next case finds the same two payments deferred.
        generate();
        EXPECT_EQ(user.reads_log(), log);
        EXPECT_EQ(user.title(), "");
        EXPECT_EQ(result, 1);
        db::execute(rename, code, away);
    }

    set_system_variable("IPF:CONSUMOS", "");
    own::GLO.GENADI = true;
    generate();
    EXPECT_EQ(user.dismisses_message(), "Concepto de Caja para Consumos no Encontrado");
    EXPECT_EQ(result, 1);
    // The run stopped before it began billing, so the request for fixed charges still stands for
    // the next one.
    EXPECT_TRUE(own::GLO.GENADI);
}

TEST_F(Commitments, APaymentIsBilledWholeOrNotAtAll)
{
    keep_receivable_lines();
    // The bill for GUEST's tip needs a receivable account that GUEST does not have, so S1's share
    // of this payment must not be billed either.
    const auto shared = sale().line("CAFE", 100).line(tip(4, "GUEST")).paid("CS", 104);
    const auto alone = sale().line("CAFE", 7).paid("CS", 7);

    close(false);
    EXPECT_THAT(user.reads_log(), ElementsAre("CUENTA POR COBRAR NO DEFINIDA PARA TERCERO GUEST"));
    EXPECT_EQ(user.title(), "");

    refuse("UPDATE FAF");
    user.opens([this, payment = alone.payments()[0]] {
        dicta::buffer<FAF>() = payment;
        result = zolta::O_CREAFCT("U", false, "F");
    });
    EXPECT_THAT(user.dismisses_message(), HasSubstr("refused by the test"));
    EXPECT_EQ(result, 1);
    refuse_nothing();

    // The shared payment comes first and fails again, which must not keep the one after it from
    // being billed.
    close();
    EXPECT_THAT(user.prints().lines(), Contains("Total General (1) 7.00"));
    user.reads_log();
    EXPECT_THAT(lines(), ElementsAre("S1 CONS CR 7", "S1 CXC DB 7"));
    // The attempts that failed have used up no number.
    EXPECT_EQ(headers()[0].N_FACTURA, "00000001");
    EXPECT_EQ(shared.payments()[0].CNSFCT, "");
}

TEST_F(Commitments, OneThirdPartyCanBeTraced)
{
    // In lower case on purpose: it has to match the party S2. S1 is billed in the same run but
    // leaves nothing in the log.
    set_system_variable("Zolta:WinGenFCTpro", "s2");
    deferred(sale("S1").line("CAFE", 100).paid("CS", 100));
    deferred(sale("S2").line(tax(16)).paid("CS", 16));

    generate();
    user.prints();

    EXPECT_THAT(user.reads_log(),
                ElementsAre(" Proceso General G IDTERCERO S2 faf:CNSfACJ 2",
                            " QFCT:TRANSACCION SOC QFCT:IDTERCERO S2 QFCT:VALOR 16 FAF:VALOR 16",
                            "Grabando iva  QIVA:CNSFACJ 2 factura 2 QIVA:IDTERCERO S2 QIVA:ARTICULO IVA QIVA:PRECIO 16 "
                            "FAIJ:PRECIO 16"));
}

} // namespace

} // namespace zolta
