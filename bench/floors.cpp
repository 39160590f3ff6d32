#include "floors.h"

#include <map>
#include <utility>

namespace bench {
namespace {

using Row = BareConnection::Row;

void write_totals(BareConnection& database)
{
    double cash = 0;
    for (const Row& form :
         database.run("SELECT FORMAPAGO, SUM(VALOR) FROM FAF JOIN FACJ ON FACJ.CNSFACJ = FAF.CNSFACJ "
                      "WHERE FAF.CAJA = '01' AND FEC_APERT = '2026-03-10' AND FAF.TURNO = 'NN' AND FACJ.ESTADO = '1' "
                      "AND ANULADO <> 'A' GROUP BY FORMAPAGO")) {
        database.run(
            "INSERT INTO CIE (CAJA, TURNO, FEC_MOV, FORMAPAGO, VLR_DB) VALUES ('01', 'NN', '2026-03-10', $1, $2) "
            "ON CONFLICT (CAJA, TURNO, FEC_MOV, FORMAPAGO) DO UPDATE SET VLR_DB = $2",
            {form[0], form[1]});
        cash += form[0].text() == "EF" ? form[1].number() : 0;
    }
    database.run("UPDATE MEJ SET VLR_DB_EF = $1, VLR_DBDISPON = $1 "
                 "WHERE CAJA = '01' AND TURNO = 'NN' AND FEC_MOV = '2026-03-10'",
                 {cash});
}

/// The movement tables start empty, so their numbers are known without asking.
void discharge_stock(BareConnection& database)
{
    const auto items = database.run(
        "SELECT FACJ.CNSFACJ, FACTURA, FACJ.IDTERCERO, CNSFAIJ, ITEM_F, ARTICULO, Q_FACTURA "
        "FROM FACJ JOIN FAIJ ON FAIJ.CNSFACJ = FACJ.CNSFACJ WHERE ESTADO = '1' ORDER BY FACJ.CNSFACJ, ARTICULO");
    std::map<std::string, double> sold;
    int header = 0, line = 0;
    for (Value document; const Row& item : items) {
        if (std::exchange(document, item[0]) != item[0]) {
            database.run("INSERT INTO MVI (COMPANIA, BODEGA, ANO, MES, TRANS, F_TRANS, USUARIO, GRUPOUS, DIA) "
                         "VALUES ('01', '01', '2026', '03', 'SV', '2026-03-10', 'ANA', 'CAJ', '10')");
            ++header;
        }
        const Value &number = item[1], &party = item[2], &key = item[3], &article = item[5];
        const double quantity = item[6].number();
        database.run("INSERT INTO MVM (COMPANIA, BODEGA, ANO, MES, DIA, TRANS, F_TRANS, PRIORIDAD, CRONOLOGIA, "
                     "COSTO, UND, DB_CR, USUARIO, FECHA, HORA, PROGRAMA, CNSMVI, ARTICULO, DOCTO, N_FACTURA, "
                     "IDTERCERO, LOTE, Q_MVMES, COSTO_TOTAL) "
                     "VALUES ('01', '01', '2026', '03', '10', 'SV', '2026-03-10', '2', '3780001', 1000, 'UND', "
                     "'CR', 'ANA', '2026-03-10', 3780001, 'Zolta:BrwFAC', $1, $2, $3, $3, $4, $5, $6, $7)",
                     {header, article, number, party, "00000" + item[4].text(), quantity, quantity * 1000});
        database.run("UPDATE FAIJ SET NROINVENT = $1, CNSMVI = $2 WHERE CNSFAIJ = $3",
                     {std::to_string(++line), std::to_string(header), key});
        sold[article.text()] += quantity;
    }
    for (const auto& [article, quantity] : sold)
        database.run("UPDATE SAI SET EXIST = EXIST - $1 "
                     "WHERE COMPANIA = '01' AND BODEGA = '01' AND ARTICULO = $2 AND ANO = '2026' AND MES = '03'",
                     {quantity, article});
}

void write_voucher(BareConnection& database, int number, const Row& document)
{
    const std::string key = document[0].text(), voucher = std::to_string(number);
    const Value &invoice = document[1], &total = document[2], &party = document[3], &description = document[4];

    database.run("INSERT INTO CBTN (COMPANIA, COMPROBANTE, PERIODO, NUMERO) VALUES ('01', 'ING', '2026', $1)",
                 {number});
    database.run("INSERT INTO MCP (COMPANIA, COMPROBANTE, ANO, MES, FECHACTABLE, USUARIO, FECHA_MDF, FECHA_MDF_TIME, "
                 "PROCEDENCIA, DETALLE, GRUPOUS, MCPCNS, DOCUMENTO, REFERENCIA1) "
                 "VALUES ('01', 'ING', '2026', '03', '2026-03-10', 'ANA', '2026-03-10', 3780001, 'CAJA', "
                 "'AUTOMATICO DE CAJA', 'CAJ', $1, $2, $3)",
                 {key, voucher, invoice});
    const auto write_line = [&](const std::string& entry, const char* account, const char* nature,
                                const Value& third_party) {
        database.run("INSERT INTO MCH (COMPANIA, ANO, MES, DIA, COMPROBANTE, FECHACTABLE, CANTIDAD, MONEDA, USUARIO, "
                     "FECHA_MDF, FECHA_MDF_TIME, PROGRAMA, TABLA, IDMANUAL, MCPCNS, CNSTABLA, DOCUMENTO, REFERENCIA1, "
                     "DETALLE, VALOR, NROASIENTO, CUENTA, TIPO, IDTERCERO) "
                     "VALUES ('01', '2026', '03', '10', 'ING', '2026-03-10', 1, 'COP', 'ANA', '2026-03-10', 3780001, "
                     "'Zolta:RptContableFAIJ', 'FAIJ', '0', $1, $1, $2, $3, $4, $5, $6, $7, $8, $9)",
                     {key, voucher, invoice, description, total, entry, account, nature, third_party});
    };
    // The lines of a run take their keys in turn from the clock, which stands at 10:30.
    const int first_line = 3780001 + 2 * (number - 1);
    write_line(concat("01#01###2026#03#10#", first_line), "1105", "DB", "");
    write_line(concat("01#01###2026#03#10#", first_line + 1), "4140", "CR", party);
    database.run("INSERT INTO SAC (COMPANIA, CUENTA, ANO, MES, DEBITO, CREDITO) "
                 "VALUES ('01', '1105', '2026', '03', $1, 0), ('01', '4140', '2026', '03', 0, $1) "
                 "ON CONFLICT (COMPANIA, CUENTA, ANO, MES) DO UPDATE "
                 "SET DEBITO = SAC.DEBITO + EXCLUDED.DEBITO, CREDITO = SAC.CREDITO + EXCLUDED.CREDITO",
                 {total});
    database.run("UPDATE FAIJ SET MCPCNS = $1 WHERE CNSFACJ = $2", {key, document[0]});
}

} // namespace

void bare_balance(BareConnection& database)
{
    database.run("BEGIN");
    write_totals(database);
    database.run("COMMIT");
}

void bare_closing(BareConnection& database)
{
    database.run("BEGIN");
    write_totals(database);
    discharge_stock(database);
    database.run("UPDATE FAF SET ESTADO = '1' WHERE CAJA = '01' AND FEC_APERT = '2026-03-10' AND TURNO = 'NN'");
    database.run("UPDATE FACJ SET ESTADO = '2' WHERE CAJA = '01' AND ESTADO = '1'");
    database.run("UPDATE SCJ SET ESTADO = 'C' WHERE CAJA = '01' AND FEC_MOV = '2026-03-10'");
    database.run("UPDATE CDJ SET ULT_TURNO = 'NN', ULT_FEC_APE = '2026-03-10' WHERE CAJA = '01'");
    database.run("COMMIT");
}

void bare_posting(BareConnection& database)
{
    const auto documents =
        database.run("SELECT FACJ.CNSFACJ, FACTURA, TOTAL_FRA, PRO.NIT, 'VENTA ARTICULO ' || UPPER(ART.DESCRIPCION) "
                     "FROM FACJ JOIN FAIJ ON FAIJ.CNSFACJ = FACJ.CNSFACJ JOIN PRO ON PRO.IDTERCERO = FACJ.IDTERCERO "
                     "JOIN ART ON ART.COMPANIA = '01' AND ART.BODEGA = '01' AND ART.ARTICULO = FAIJ.ARTICULO "
                     "WHERE ITEM_F = 1 ORDER BY FACJ.CNSFACJ");
    for (int number = 0; const Row& document : documents) {
        database.run("BEGIN");
        write_voucher(database, ++number, document);
        database.run("COMMIT");
    }
}

} // namespace bench
