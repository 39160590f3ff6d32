/*
 * Does the day's balance, the closing of a shift, the posting of vouchers and the billing of
 * deferred payments with plain SQL on a `BareConnection`. The helpers queue statements without
 * sending them; the four public functions decide when they are sent and where a transaction begins
 * and ends. Keys and numbers come from counters kept here, so the tables must be in the state that
 * these assume. Rows are passed on by column position, so a SELECT list and the helper that reads
 * it must change together.
 */
#include "floors.h"

#include <algorithm>
#include <span>
#include <utility>

namespace zolta::bench {
namespace {

using Row = BareConnection::Row;

/// `row` repeated `count` times, each of its marks ? numbered on after `marks_before`: "(?, ?)" twice is
/// "($1, $2), ($3, $4)".
std::string rows_of_marks(std::string_view row, int count, int marks_before = 0)
{
    // The marks run on from row to row: a row with two marks, taken twice after one earlier mark,
    // gets $2 to $5.
    std::string text;
    for (int at = 0, mark = marks_before; at < count; ++at) {
        text += at == 0 ? "" : ", ";
        for (const char character : row)
            text += character == '?' ? concat("$", ++mark) : std::string(1, character);
    }
    return text;
}

/// Rows of `row`'s shape, written a hundred to a statement between `front` and `back`: an engine takes longer for each
/// row of a longer list.
void queue_rows(BareConnection& database, std::string_view front, std::string_view row, std::string_view back,
                const std::vector<Value>& values)
{
    // `row` needs at least one mark, or the loop would not advance, and `values` has to hold whole
    // rows. With 5 marks a statement takes up to 500 values, and 250 rows go as 100, 100 and 50.
    // The full ones share one text and so one preparation. Without values nothing is queued.
    constexpr std::size_t rows_a_statement = 100;
    const auto marks = static_cast<std::size_t>(std::ranges::count(row, '?'));
    for (std::size_t first = 0; first < values.size(); first += marks * rows_a_statement) {
        const std::size_t last = std::min(values.size(), first + marks * rows_a_statement);
        database.queue(concat(front, rows_of_marks(row, static_cast<int>((last - first) / marks)), back),
                       {values.begin() + static_cast<long>(first), values.begin() + static_cast<long>(last)});
    }
}

void tell(const Progress& progress, std::size_t done, std::size_t of)
{
    if (progress)
        progress(done, of);
}

void queue_totals(BareConnection& database)
{
    // A total that exists is overwritten and not added to, so running this again over the same
    // payments gives the same figures.
    database.queue("INSERT INTO CIE (CAJA, TURNO, FEC_MOV, FORMAPAGO, VLR_DB) "
                   "SELECT '01', 'NN', '2026-03-10', FORMAPAGO, SUM(VALOR) FROM FAF "
                   "JOIN FACJ ON FACJ.CNSFACJ = FAF.CNSFACJ WHERE FAF.CAJA = '01' AND FEC_APERT = '2026-03-10' "
                   "AND FAF.TURNO = 'NN' AND FACJ.ESTADO = '1' AND ANULADO <> 'A' GROUP BY FORMAPAGO "
                   "ON CONFLICT (CAJA, TURNO, FEC_MOV, FORMAPAGO) DO UPDATE SET VLR_DB = EXCLUDED.VLR_DB");
    // Reads the totals that the statement before has just written, so the order of the two
    // matters. A shift without cash gives 0 instead of null.
    constexpr auto cash = "(SELECT COALESCE(SUM(VLR_DB), 0) FROM CIE WHERE CAJA = '01' AND TURNO = 'NN' "
                          "AND FEC_MOV = '2026-03-10' AND FORMAPAGO = 'EF')";
    database.queue(concat("UPDATE MEJ SET VLR_DB_EF = ", cash, ", VLR_DBDISPON = ", cash,
                          " WHERE CAJA = '01' AND TURNO = 'NN' AND FEC_MOV = '2026-03-10'"));
}

/// A document's items, in the order of their articles.
struct Sale {
    // Both members point into the rows that were read, which have to outlive the sale.
    std::span<const Row> items;
    const Row* credit; // its payment on a member's credit, if any
};

/// The movement tables start empty, so their numbers are known without asking.
struct Discharge {
    int headers = 0, lines = 0;
};

void queue_discharge(BareConnection& database, const Sale& sale, Discharge& discharge)
{
    const Row& document = sale.items.front();
    const int count = static_cast<int>(sale.items.size());
    const std::string header = std::to_string(++discharge.headers);
    database.queue("INSERT INTO MVI (COMPANIA, BODEGA, ANO, MES, TRANS, F_TRANS, USUARIO, GRUPOUS, DIA) "
                   "VALUES ('01', '01', '2026', '03', 'SV', '2026-03-10', 'ANA', 'CAJ', '10')");

    // `items` opens with the header's number as $1, and the pairs of item key and line number
    // follow from $2: two items make five values.
    std::vector<Value> lines, items{header};
    for (const Row& item : sale.items) {
        const double quantity = item[6].number();
        // Eight values for the eight marks of a line, in the order of its columns. The cost is
        // 1000 a unit, as in the fixed COSTO, so 2 units give 2000.
        lines.insert(lines.end(), {header, item[5], document[1], document[1], document[2], "00000" + item[4].text(),
                                   quantity, quantity * 1000});
        items.insert(items.end(), {item[3], std::to_string(++discharge.lines)});
    }
    database.queue(
        concat("INSERT INTO MVM (COMPANIA, BODEGA, ANO, MES, DIA, TRANS, F_TRANS, PRIORIDAD, CRONOLOGIA, "
               "COSTO, UND, DB_CR, USUARIO, FECHA, HORA, PROGRAMA, CNSMVI, ARTICULO, DOCTO, N_FACTURA, "
               "IDTERCERO, LOTE, Q_MVMES, COSTO_TOTAL) VALUES ",
               rows_of_marks("('01', '01', '2026', '03', '10', 'SV', '2026-03-10', '2', '3780001', 1000, "
                             "'UND', 'CR', 'ANA', '2026-03-10', 3780001, 'Zolta:BrwFAC', ?, ?, ?, ?, ?, ?, ?, "
                             "?)",
                             count)),
        std::move(lines));
    // Both engines call the columns of a bare VALUES list column1 and column2. The cast is for
    // PostgreSQL, which would otherwise take the mark for text and could not compare it with an
    // integer key.
    database.queue(concat("UPDATE FAIJ SET NROINVENT = ITEMS.column2, CNSMVI = $1 FROM (VALUES ",
                          rows_of_marks("(CAST(? AS INTEGER), ?)", count, 1),
                          ") AS ITEMS WHERE CNSFAIJ = ITEMS.column1"),
                   std::move(items));
}

/// Each payment on a member's credit is billed at once to the member, in a commitment of its own: the consumption of
/// its document, due in the 30 days of the form's transaction. Their keys and numbers follow from the clock, at 10:30,
/// and from the commitments' series, which starts at 0.
void queue_commitment(BareConnection& database, const Sale& sale, int number)
{
    // `credit` must not be null here. The amount billed is the sum of quantity times price over
    // the document's items, and not a figure of the payment: 2 at 3000 and 1 at 500 give 6500.
    const Row& payment = *sale.credit;
    double consumption = 0;
    for (const Row& item : sale.items)
        consumption += item[6].number() * item[7].number();
    const std::string key = concat("010120260310", 3780001 + number);
    // The number is padded to eight digits by cutting off the leading 1: number 7 makes 100000007
    // and then 00000007.
    database.queue("INSERT INTO FCT (CNSFCT, COMPANIA, CLASE, IDTERCERO, N_FACTURA, TRANSACCION, F_FACTURA, F_VENCE, "
                   "PLAZO, AMORTIZACION, VR_FACTURA, VR_TOTAL, TIPO_CAL, GEN_CUOTA, PAG_INTERES, USUARIO, GRUPOUS) "
                   "VALUES ($1, '01', 'C', $2, $3, 'SOC', '2026-03-10', '2026-04-09', 30, 30, $4, $4, 'C', '0', 'N', "
                   "'ANA', 'CAJ')",
                   {key, payment[1], concat(100'000'000 + number).substr(1), consumption});
    database.queue("INSERT INTO FCTI (CNSFCT, N_CUOTA, IMPUTACION, F_P_C, PLAZO, VR_TOTAL, DB_CR, IDMANUAL, IDTERCERO) "
                   "VALUES ($1, 1, 'CONSUMOS', '2026-04-09', 30, $2, 'CR', '1', $3)",
                   {key, consumption, payment[1]});
    database.queue("UPDATE FAF SET CNSFCT = $1 WHERE CNSFAF = $2", {key, payment[0]});
}

/// Today's documents, oldest first, and their payments on credit.
std::vector<Sale> sales_of(const std::vector<Row>& items, const std::vector<Row>& credit)
{
    // Walks both lists once, which works because both queries sort by document. Of several credit
    // payments for one document the first is taken. With items of documents 1, 1, 2 and 3 and a
    // credit payment for 2, there are three sales, and the second has the payment.
    std::vector<Sale> sales;
    auto payment = credit.begin();
    for (auto first = items.begin(); first != items.end();) {
        const auto last = std::find_if(first, items.end(), [&](const Row& item) { return item[0] != (*first)[0]; });
        // Compared as numbers, since as text 10 would come before 9 and upset the walk.
        while (payment != credit.end() && (*payment)[2].number() < (*first)[0].number())
            ++payment;
        const bool is_credit = payment != credit.end() && (*payment)[2] == (*first)[0];
        sales.push_back({{first, last}, is_credit ? &*payment : nullptr});
        first = last;
    }
    return sales;
}

void queue_voucher(BareConnection& database, int number, const Row& document)
{
    const std::string key = document[0].text(), voucher = std::to_string(number);
    const Value &invoice = document[1], &total = document[2], &party = document[3], &description = document[4];

    database.queue("INSERT INTO CBTN (COMPANIA, COMPROBANTE, PERIODO, NUMERO) VALUES ('01', 'ING', '2026', $1)",
                   {number});
    database.queue("INSERT INTO MCP (COMPANIA, COMPROBANTE, ANO, MES, FECHACTABLE, USUARIO, FECHA_MDF, FECHA_MDF_TIME, "
                   "PROCEDENCIA, DETALLE, GRUPOUS, MCPCNS, DOCUMENTO, REFERENCIA1) "
                   "VALUES ('01', 'ING', '2026', '03', '2026-03-10', 'ANA', '2026-03-10', 3780001, 'CAJA', "
                   "'AUTOMATICO DE CAJA', 'CAJ', $1, $2, $3)",
                   {key, voucher, invoice});
    // The lines of a run take their keys in turn from the clock, which stands at 10:30.
    const int first_line = 3780001 + 2 * (number - 1);
    // Two lines with the same total, one debit and one credit, so that the voucher balances.
    // Voucher 1 takes 3780001 and 3780002 for its lines' keys, and voucher 2 the next two. Only
    // the credit line names the party.
    database.queue(
        "INSERT INTO MCH (COMPANIA, ANO, MES, DIA, COMPROBANTE, FECHACTABLE, CANTIDAD, MONEDA, USUARIO, FECHA_MDF, "
        "FECHA_MDF_TIME, PROGRAMA, TABLA, IDMANUAL, MCPCNS, CNSTABLA, DOCUMENTO, REFERENCIA1, DETALLE, VALOR, "
        "NROASIENTO, CUENTA, TIPO, IDTERCERO) VALUES "
        "('01', '2026', '03', '10', 'ING', '2026-03-10', 1, 'COP', 'ANA', '2026-03-10', 3780001, "
        "'Zolta:RptContableFAIJ', 'FAIJ', '0', $1, $1, $2, $3, $4, $5, $6, '1105', 'DB', ''), "
        "('01', '2026', '03', '10', 'ING', '2026-03-10', 1, 'COP', 'ANA', '2026-03-10', 3780001, "
        "'Zolta:RptContableFAIJ', 'FAIJ', '0', $1, $1, $2, $3, $4, $5, $7, '4140', 'CR', $8)",
        {key, voucher, invoice, description, total, concat("01#01###2026#03#10#", first_line),
         concat("01#01###2026#03#10#", first_line + 1), party});
    // Unlike the day's totals, these add up: each voucher raises the debit of one account and the
    // credit of the other, so queueing it twice would count it twice.
    database.queue("INSERT INTO SAC (COMPANIA, CUENTA, ANO, MES, DEBITO, CREDITO) "
                   "VALUES ('01', '1105', '2026', '03', $1, 0), ('01', '4140', '2026', '03', 0, $1) "
                   "ON CONFLICT (COMPANIA, CUENTA, ANO, MES) DO UPDATE "
                   "SET DEBITO = SAC.DEBITO + EXCLUDED.DEBITO, CREDITO = SAC.CREDITO + EXCLUDED.CREDITO",
                   {total});
    // Goes by document, so that all its items are marked, though only one of them was read.
    database.queue("UPDATE FAIJ SET MCPCNS = $1 WHERE CNSFACJ = $2", {key, document[0]});
}

} // namespace

void bare_balance(BareConnection& database)
{
    database.queue("BEGIN");
    queue_totals(database);
    database.run("COMMIT");
}

void bare_closing(BareConnection& database, const Progress& progress)
{
    database.queue("BEGIN");
    database.queue("SELECT FACJ.CNSFACJ, FACTURA, FACJ.IDTERCERO, CNSFAIJ, ITEM_F, ARTICULO, Q_FACTURA, PRECIO "
                   "FROM FACJ JOIN FAIJ ON FAIJ.CNSFACJ = FACJ.CNSFACJ WHERE CAJA = '01' AND ESTADO = '1' "
                   "ORDER BY FACJ.CNSFACJ, ARTICULO");
    database.queue("SELECT CNSFAF, FAF.IDTERCERO, FAF.CNSFACJ FROM FAF JOIN FACJ ON FACJ.CNSFACJ = FAF.CNSFACJ "
                   "WHERE FAF.CAJA = '01' AND FEC_APERT = '2026-03-10' AND FAF.TURNO = 'NN' AND FACJ.ESTADO = '1' "
                   "AND FORMAPAGO = 'CS' ORDER BY FAF.CNSFACJ, CNSFAF");
    // The results keep the order of the queue: 0 is BEGIN, without rows, 1 the items and 2 the
    // credit payments.
    const auto read = database.send_all();

    Discharge discharge;
    int commitments = 0;
    const std::vector<Sale> sales = sales_of(read[1], read[2]);
    for (std::size_t done = 0; done < sales.size(); ++done) {
        tell(progress, done, sales.size());
        if (sales[done].credit)
            queue_commitment(database, sales[done], ++commitments);
        queue_discharge(database, sales[done], discharge);
        database.send();
    }
    tell(progress, sales.size(), sales.size());

    // The totals and the stock below both look for bills with ESTADO 1, so they have to come
    // before the update that moves FACJ to 2.
    queue_totals(database);
    // Sums by article first, because an UPDATE with FROM changes a row once even when several rows
    // match it: of two items of one article, only one would be taken off.
    database.queue("UPDATE SAI SET EXIST = EXIST - SOLD.Q FROM (SELECT ARTICULO, SUM(Q_FACTURA) AS Q FROM FAIJ "
                   "JOIN FACJ ON FACJ.CNSFACJ = FAIJ.CNSFACJ WHERE CAJA = '01' AND ESTADO = '1' GROUP BY ARTICULO) "
                   "AS SOLD WHERE COMPANIA = '01' AND BODEGA = '01' AND SAI.ARTICULO = SOLD.ARTICULO "
                   "AND ANO = '2026' AND MES = '03'");
    database.queue("UPDATE GCSS SET CONSECUTIVO = CONSECUTIVO + $1 "
                   "WHERE COMPANIA = '01' AND PREFIJO = 'FCT' AND IDSEDE = '01'",
                   {commitments});
    database.queue("UPDATE FAF SET ESTADO = '1' WHERE CAJA = '01' AND FEC_APERT = '2026-03-10' AND TURNO = 'NN'");
    database.queue("UPDATE FACJ SET ESTADO = '2' WHERE CAJA = '01' AND ESTADO = '1'");
    database.queue("INSERT INTO CLOSED_SHIFT (CAJA, TURNO, FEC_MOV) VALUES ('01', 'NN', '2026-03-10')");
    database.queue("UPDATE SCJ SET ESTADO = 'C' WHERE CAJA = '01' AND FEC_MOV = '2026-03-10'");
    database.queue("UPDATE CDJ SET ULT_TURNO = 'NN', ULT_FEC_APE = '2026-03-10' WHERE CAJA = '01'");
    database.run("COMMIT");
}

void bare_posting(BareConnection& database, const Progress& progress)
{
    // ITEM_F = 1 keeps a document with several items from bringing a voucher for each. The five
    // columns are those that `queue_voucher` reads.
    const auto documents =
        database.run("SELECT FACJ.CNSFACJ, FACTURA, TOTAL_FRA, PRO.NIT, 'VENTA ARTICULO ' || UPPER(ART.DESCRIPCION) "
                     "FROM FACJ JOIN FAIJ ON FAIJ.CNSFACJ = FACJ.CNSFACJ JOIN PRO ON PRO.IDTERCERO = FACJ.IDTERCERO "
                     "JOIN ART ON ART.COMPANIA = '01' AND ART.BODEGA = '01' AND ART.ARTICULO = FAIJ.ARTICULO "
                     "WHERE ITEM_F = 1 ORDER BY FACJ.CNSFACJ");
    for (std::size_t done = 0; done < documents.size(); ++done) {
        tell(progress, done, documents.size());
        // Each voucher is a transaction of its own, so 50 documents make 50 commits, and a failure
        // leaves the earlier ones posted.
        database.queue("BEGIN");
        queue_voucher(database, static_cast<int>(done) + 1, documents[done]);
        database.run("COMMIT");
    }
    tell(progress, documents.size(), documents.size());
}

/// Each member's deferred payments of the day are billed in a commitment of the member's consumption, in the order of
/// the members' codes, which is that of the commitments' keys and numbers. The rows go in trips of a hundred payments'
/// worth, which costs a trip in a hundred payments and lets the run's progress be followed.
void bare_generation(BareConnection& database, const Progress& progress)
{
    database.queue("BEGIN");
    // The sum is over the items of the payment's document. The loop below relies on the order,
    // which puts a member's payments side by side.
    const auto payments = database.run(
        "SELECT FAF.IDTERCERO, FAF.CNSFAF, SUM(Q_FACTURA * PRECIO) FROM FAF JOIN FAIJ ON FAIJ.CNSFACJ = FAF.CNSFACJ "
        "WHERE FAF.ESTADO = 'D' AND FAF.FEC_APERT = '2026-03-10' GROUP BY FAF.IDTERCERO, FAF.CNSFAF "
        "ORDER BY FAF.IDTERCERO, FAF.CNSFAF");

    constexpr std::size_t payments_a_trip = 100;
    std::vector<Value> headers, lines, billed;
    int members = 0;
    std::size_t sent = 0;
    for (auto first = payments.begin(); first != payments.end();) {
        const Value& member = (*first)[0];
        const std::string key = concat("010120260310", 3780001 + ++members);
        double consumption = 0;
        for (; first != payments.end() && (*first)[0] == member; ++first) {
            consumption += (*first)[2].number();
            billed.insert(billed.end(), {(*first)[1], key});
        }
        headers.insert(headers.end(), {key, member, concat(100'000'000 + members).substr(1), consumption, consumption});
        lines.insert(lines.end(), {key, consumption, member});

        const auto done = static_cast<std::size_t>(first - payments.begin());
        // Waits for a hundred payments or the end, and does not split a member. Members with 60,
        // 50 and 10 payments go in two trips: 110 after the second, then the last 10.
        if (done - sent < payments_a_trip && first != payments.end())
            continue;
        tell(progress, sent, payments.size());
        // `std::exchange` leaves the list empty for the next trip. The consumption stands in
        // `headers` twice, because each ? becomes a mark of its own.
        queue_rows(database,
                   "INSERT INTO FCT (CNSFCT, COMPANIA, CLASE, IDTERCERO, N_FACTURA, TRANSACCION, F_FACTURA, F_VENCE, "
                   "PLAZO, AMORTIZACION, VR_FACTURA, VR_TOTAL, TIPO_CAL, GEN_CUOTA, PAG_INTERES, USUARIO, GRUPOUS) "
                   "VALUES ",
                   "(?, '01', 'C', ?, ?, 'SOC', '2026-03-10', '2026-04-09', 30, 30, ?, ?, 'C', '0', 'N', 'ANA', 'CAJ')",
                   "", std::exchange(headers, {}));
        queue_rows(database,
                   "INSERT INTO FCTI (CNSFCT, N_CUOTA, IMPUTACION, F_P_C, PLAZO, VR_TOTAL, DB_CR, IDMANUAL, IDTERCERO) "
                   "VALUES ",
                   "(?, 1, 'CONSUMOS', '2026-04-09', 30, ?, 'CR', '1', ?)", "", std::exchange(lines, {}));
        queue_rows(database, "UPDATE FAF SET ESTADO = '1', CNSFCT = BILLED.column2 FROM (VALUES ",
                   "(CAST(? AS INTEGER), ?)", ") AS BILLED WHERE CNSFAF = BILLED.column1", std::exchange(billed, {}));
        database.send();
        sent = done;
    }

    tell(progress, payments.size(), payments.size());
    // Raised once by the number of members, which is 0 when there was nothing to bill. It is still
    // inside the transaction, so the series and the commitments change together or not at all.
    database.queue("UPDATE GCSS SET CONSECUTIVO = CONSECUTIVO + $1 "
                   "WHERE COMPANIA = '01' AND PREFIJO = 'FCT' AND IDSEDE = '01'",
                   {members});
    database.run("COMMIT");
}

} // namespace zolta::bench
