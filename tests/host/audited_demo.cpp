/*
 * Starts the demo company in a test database and audits its books with plain queries. The
 * constructor copies the opening stock and number series, which later serve as the base for what
 * has moved. close_and_audit() compares a desk's closing lines with payments summed beforehand,
 * and post_and_audit() posts and then runs the laws, whose queries must return no rows. Both turn
 * query rows into short texts through listed(), so a failure names the culprits.
 */
#include "audited_demo.h"

#include "host/start_up.h"

namespace zolta {

namespace {

using namespace testing;

// listed() reads the two columns by position, as text and as a double, so a new query must select
// them in that order.
struct Law {
    const char* breach;
    std::string culprits; // a query that gives a name and a figure for each
};

/// What the lines of the document FACJ come to.
const std::string its_items =
    "(SELECT COALESCE(SUM(Q_FACTURA * PRECIO * CASE CPJ.NTZ WHEN 'CR' THEN -1 ELSE 1 END), 0) "
    "FROM FAIJ LEFT JOIN CPJ ON CPTCDJ = ARTICULO WHERE CNSFACJ = FACJ.CNSFACJ)";
// Stands inside a query on FACJ, whose row it refers to. Kinds marked CR count against the rest:
// 1200 of an ordinary kind and 200 of a CR kind come to 1000. A document without payments gives 0
// instead of null.
const std::string its_payments = "(SELECT COALESCE(SUM(VALOR * CASE FPF.NTZ WHEN 'CR' THEN -1 ELSE 1 END), 0) "
                                 "FROM FAF JOIN FPF USING (FORMAPAGO) WHERE CNSFACJ = FACJ.CNSFACJ)";

/// Each number in use, with its owner. A payment that goes by its document's number uses none.
const std::string numbers = "(SELECT FACTURA AS NUMBER FROM FACJ UNION ALL "
                            "SELECT N_CBTE FROM FAF JOIN FACJ USING (CNSFACJ) WHERE N_CBTE NOT IN ('', FACTURA) "
                            "UNION ALL SELECT N_FACTURA FROM FCT WHERE TRANSACCION > '') AS NUMBERS";

// A line that is not DB counts as credit: DB 500 with CR 300 and CR 200 gives 0, a balanced
// voucher. The laws are put together from these strings at start-up, in the order of definition,
// so the strings must stay above them.
const std::string debit_less_credit = "SUM(CASE TIPO WHEN 'DB' THEN VALOR ELSE -VALOR END)";

// Totals are whole pesos, and a ledger line is rounded to the cent.
const Law laws[] = {
    {"a total that is not that of its items",
     "SELECT FACTURA, TOTAL_FRA FROM FACJ WHERE ABS(TOTAL_FRA - " + its_items + ") > 0.501"},
    {"a closed document that is not paid in full",
     "SELECT FACTURA, TOTAL_FRA FROM FACJ WHERE ESTADO = '2' AND ABS(TOTAL_FRA - " + its_payments + ") > 0.501"},
    {"a complete document that no closing took", "SELECT FACTURA, TOTAL_FRA FROM FACJ WHERE ESTADO = '1'"},
    {"a split whose parts do not add up",
     "SELECT FACTURA, TOTAL_FRA FROM FACJ WHERE ESTADO = 'D' AND ABS(TOTAL_FRA - (SELECT SUM(Q_FACTURA * PRECIO) "
     "FROM FAIJ JOIN FACJ PART USING (CNSFACJ) WHERE PART.CNSFACJ_DIV = CAST(FACJ.CNSFACJ AS TEXT) "
     "AND IND_PROPINA = '')) > 0.501"},

    {"a number given twice", "SELECT NUMBER, COUNT(*) FROM " + numbers + " GROUP BY 1 HAVING COUNT(*) > 1"},
    {"a series that has lost a number",
     "SELECT PREFIJO, GCSS.CONSECUTIVO FROM GCSS JOIN GCSS_AT_START START USING (PREFIJO) "
     "WHERE GCSS.CONSECUTIVO - START.CONSECUTIVO <> (SELECT COUNT(*) FROM " +
         numbers + " WHERE CAST(NUMBER AS BIGINT) BETWEEN START.CONSECUTIVO + 1 AND GCSS.CONSECUTIVO)"},
    {"a voucher number given twice",
     "SELECT COMPROBANTE || DOCUMENTO, COUNT(*) FROM MCP GROUP BY COMPROBANTE, DOCUMENTO HAVING COUNT(*) > 1"},

    {"stock that is not its start plus its movements",
     "SELECT ARTICULO || ' ' || SAI.MES, SAI.EXIST FROM SAI JOIN SAI_AT_START START USING (ARTICULO) "
     "WHERE ABS(SAI.EXIST - START.EXIST - (SELECT COALESCE(SUM(CASE DB_CR WHEN 'DB' THEN Q_MVMES ELSE -Q_MVMES END), "
     "0) FROM MVM WHERE ARTICULO = SAI.ARTICULO AND MES <= SAI.MES)) > 1e-6"},
    {"an article that was sold and has not left the stock",
     "SELECT FACTURA, ITEM_F FROM FAIJ JOIN FACJ USING (CNSFACJ) WHERE ESTADO = '2' AND ANULADO = '' AND TIPO_P = 'A' "
     "AND NOT EXISTS (SELECT 1 FROM MVM WHERE CAST(CNS AS TEXT) = FAIJ.NROINVENT AND ARTICULO = FAIJ.ARTICULO "
     "AND Q_MVMES = FAIJ.Q_FACTURA)"},
    {"a movement that is no item's, nor an ingredient of one",
     "SELECT N_FACTURA || ' ' || ARTICULO, Q_MVMES FROM MVM WHERE NOT EXISTS (SELECT 1 FROM FAIJ "
     "JOIN MVM OWN ON CAST(OWN.CNS AS TEXT) = NROINVENT WHERE OWN.CNSMVI = MVM.CNSMVI AND OWN.LOTE = MVM.LOTE)"},

    {"a voucher that does not balance",
     "SELECT MCPCNS, " + debit_less_credit + " FROM MCH GROUP BY 1 HAVING ABS(" + debit_less_credit + ") > 0.001"},
    {"a document that is not posted exactly once",
     "SELECT FACTURA, TOTAL_FRA FROM FACJ WHERE ESTADO = '2' AND ABS(CASE ANULADO WHEN 'A' THEN 0 ELSE " + its_items +
         " END - (SELECT COALESCE(" + debit_less_credit +
         ", 0) FROM MCH WHERE CNSTABLA = CAST(FACJ.CNSFACJ AS TEXT) "
         "AND (CUENTA IN ('110510', '110520') OR CUENTA = '110505' AND TIPO_FAC > ''))) > 0.05"},
    {"an account whose balance is not that of its lines",
     "SELECT CUENTA, SUM(AMOUNT) FROM (SELECT CUENTA, MES, CREDITO - DEBITO AS AMOUNT FROM SAC UNION ALL "
     "SELECT CUENTA, MES, " +
         debit_less_credit +
         " FROM MCH GROUP BY 1, 2) AS BOTH_SIDES GROUP BY CUENTA, MES HAVING ABS(SUM(AMOUNT)) > 0.001"},

    {"credit that is neither billed nor deferred",
     "SELECT FACTURA, VALOR FROM FAF JOIN FACJ USING (CNSFACJ) WHERE FACJ.ESTADO = '2' AND ANULADO = '' "
     "AND FORMAPAGO = 'CS' AND NOT (FAF.ESTADO = 'D' AND CNSFCT = '' OR "
     "FAF.ESTADO = '1' AND CNSFCT IN (SELECT CNSFCT FROM FCT WHERE IDTERCERO = FAF.IDTERCERO))"},
    {"a commitment that is no payment's",
     "SELECT N_FACTURA, VR_TOTAL FROM FCT WHERE TRANSACCION > '' AND CNSFCT NOT IN (SELECT CNSFCT FROM FAF)"},
};

support::Texts listed(const db::Sql& query)
{
    support::Texts found;
    // Rounding to two decimals keeps tiny differences between sums of doubles out of the
    // comparison. No rows give an empty list, which is what a law that holds returns.
    for (const auto& [name, figure] : db::rows<std::string, double>(query))
        found.push_back(concat(name, ": ", rounded(figure, 2)));
    return found;
}

} // namespace

AuditedDemo::AuditedDemo()
{
    // Done ahead of start_up(), so rows that the start-up may write to SPR are kept.
    db::execute("DELETE FROM SPR");
    host::start_up({.database = database, .demo = true});
    // The copies must be taken after the demo data is in and before the first sale. The laws count
    // from them: if a series stood at 10 and now stands at 13, exactly three numbers from 11 to 13
    // must be in use.
    for (const char* table : {"SAI", "GCSS"})
        db::execute(concat("CREATE TABLE ", table, "_AT_START AS SELECT * FROM ", table));
}

// The payments must be summed before the closing, which takes complete documents from state 1 to
// state 2. Afterwards the query would miss a document whose FEC_APERT is not today, and the
// closing would seem to hold too much.
void AuditedDemo::close_and_audit(const char* desk)
{
    // Whichever day they were paid on; a desk that is closed again also keeps what it has closed today.
    const auto takings =
        listed({"SELECT FORMAPAGO, SUM(VALOR * CASE FPF.NTZ WHEN 'CR' THEN -1 ELSE 1 END) "
                "FROM FAF JOIN FPF USING (FORMAPAGO) JOIN FACJ USING (CNSFACJ) WHERE FACJ.CAJA = ? AND "
                "ANULADO = '' AND (FACJ.ESTADO = '1' OR FACJ.ESTADO = '2' AND FEC_APERT = ?) "
                "GROUP BY 1 ORDER BY 1",
                desk, today()});

    // A failure here leaves only this function; the calling test goes on. The && keeps a desk from
    // being closed if it could not be selected.
    ASSERT_TRUE(clerk.selects_desk(desk) && clerk.closes_desk()) << PrintToString(clerk.told);

    // Both lists are ordered by FORMAPAGO and compared in full, so a missing kind, an extra one or
    // a different sum fails.
    EXPECT_EQ(
        listed({"SELECT FORMAPAGO, VLR_DB - VLR_CR FROM CIE WHERE CAJA = ? AND FEC_MOV = ? ORDER BY 1", desk, today()}),
        takings)
        << "at the desk " << desk;
}

void AuditedDemo::post_and_audit()
{
    // Posting comes first because a closed document without its ledger lines breaks one of the
    // laws.
    clerk.posts();
    // EXPECT_THAT lets the loop run on after a breach, so one run reports all the laws that fail.
    for (const auto& [breach, culprits] : laws)
        EXPECT_THAT(listed({culprits}), IsEmpty()) << breach;
}

} // namespace zolta
