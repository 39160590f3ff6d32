/*
 * Fills a club's database in bulk, mostly by INSERT statements that select from a recursive series
 * of numbers. The constructor lays down members, settings and the first articles, and later calls
 * add or remove documents on top of them. Two counters keep the last article and document numbers
 * handed out, so that a later call carries on from there. The calls that fill tables commit before
 * they settle them, because PostgreSQL refuses VACUUM inside a transaction.
 */
#include "stage.h"

#include <limits>

namespace zolta::bench {
namespace {

// Items are drawn from the first 100 articles however many are stocked later, and a sale's spread
// of members must stay within these 1,000 to name ones that exist.
constexpr int sold_articles = 100, members = 1000, documents_a_day = 1000;

/// Begins a statement that may select N from NUMBERS.
db::Sql with_numbers(int first, int last)
{
    // The first number comes out before the bound is tested, so a range from 5 to 4 still yields
    // 5; callers need at least one number to add.
    return {"WITH RECURSIVE NUMBERS (N) AS (SELECT ? UNION ALL SELECT N + 1 FROM NUMBERS WHERE N < ?)", first, last};
}

} // namespace

Stage::Stage()
{
    db::Transaction transaction;
    db::execute(with_numbers(1, members) + db::Sql{"INSERT INTO PRO (IDTERCERO, RAZONSOCIAL, NIT) "
                                                   "SELECT 'M' || N, 'Socio ' || N, '79' || N FROM NUMBERS"});
    db::insert(IPF{"01", "CONSUMOS", "Consumos"});
    set_system_variable("IPF:CONSUMOS", "CONSUMOS");
    set_desk_variable("Cdj:DiferirFCT", 0); // or the first closing would have to write these two
    set_desk_variable("Cdj:VerEstruc", 1);
    set_desk(&CDJ::IND_SOLICITA, "N");
    set_desk(&CDJ::IND_BALANCEO, discharge::at_closing);
    set_desk(&CDJ::MONT_MAX, 1e9);
    own::GLO.MONT_MAX = desk().MONT_MAX;
    open_desk();
    // Committed here because stocking the articles opens a transaction of its own and then settles
    // its tables.
    transaction.commit();
    stock_articles(sold_articles);
}

void Stage::enter()
{
    setenv("XDG_DATA_HOME", folder.c_str(), true);
    set_clock(Moment{the_day, TimeOfDay::from(10, 30)});
    dicta::open_database(database);
}

void Stage::stock_articles(int total)
{
    db::Transaction transaction;
    // The numbers run on from the last article: going from 100 to 5,000 adds A101 to A5000. The
    // multiplier and the modulus share no factor, so descriptions stay distinct below 100,003
    // articles but do not follow the order of the codes: A1 gets 7919, A13 gets 2944.
    for (const char* statement :
         {"INSERT INTO ART (COMPANIA, BODEGA, ARTICULO, DESCRIPCION, UND, TIPO, POLCONTABLE) "
          "SELECT '01', '01', 'A' || N, 'Producto ' || (N * 7919 % 100003), 'UND', 'U', 'VENTA' FROM NUMBERS",
          "INSERT INTO PORA (COMPANIA, BODEGA, PROCESO, ARTICULO) SELECT '01', '01', 'VENTA', 'A' || N FROM NUMBERS",
          "INSERT INTO RLP (COMPANIA, BODEGA, CODIGO_USO, CODIGO_ITEM, LISTA_PRECIOS, CNSLIP, PRECIO, MONEDA_PATRON) "
          "SELECT '01', '01', 'Articulo', 'A' || N, '1', 1, 3000, 'COP' FROM NUMBERS",
          "INSERT INTO SAI (COMPANIA, BODEGA, ANO, MES, ARTICULO, Q_INICIAL, EXIST, COSTO_I, COSTO) "
          "SELECT '01', '01', '2026', '03', 'A' || N, 5000, 5000, 1000, 1000 FROM NUMBERS"})
        db::execute(with_numbers(articles_ + 1, total) + db::Sql{statement});
    transaction.commit();
    articles_ = total;
    settle({"ART", "PORA", "RLP", "SAI"});
}

void Stage::add_sales(const Sales& sales)
{
    db::Transaction transaction;
    add_documents(the_day, sales);
    transaction.commit();
    settle({"FACJ", "FAIJ", "FAF", "PRO"});
}

void Stage::remove_sales()
{
    db::Transaction transaction;
    // Items and payments go first, since they are found through the documents' own rows.
    for (const char* lines : {"FAIJ", "FAF"})
        db::execute(concat("DELETE FROM ", lines, " WHERE CNSFACJ IN (SELECT CNSFACJ FROM FACJ WHERE F_EMISION = ?)"),
                    the_day);
    db::execute("DELETE FROM FACJ WHERE F_EMISION = ?", the_day);
    transaction.commit();
}

void Stage::add_history(int documents)
{
    db::Transaction transaction;
    // Whole days only, ending the day before the stage's date: 2,500 documents make two days of
    // 1,000, and fewer than 1,000 make none.
    for (Date date = the_day - documents / documents_a_day; date < the_day; date = date + 1) {
        add_documents(date, {.count = documents_a_day, .state = document_state::closed, .items = 1});
        db::insert(SCJ{.CAJA = "01", .FEC_MOV = date, .ESTADO = opening_state::closed});
        db::insert(MEJ{"01", no_shift, date});
        for (const char* form : {"EF", "TC"})
            db::insert(CIE{"01", no_shift, date, form});
    }
    transaction.commit();
    settle({"FACJ", "FAIJ", "FAF", "PRO", "SCJ", "MEJ", "CIE"});
}

void Stage::add_documents(Date date, const Sales& sales)
{
    const std::string year = format(date.year(), "n04"), month = format(date.month(), "n02"),
                      day = format(date.day(), "n02");
    const bool is_past = date < the_day;
    // The highest number is read before the insert, so that the items and payments below join only
    // the documents added by this call.
    const db::Sql added{"WHERE CNSFACJ > ? ORDER BY CNSFACJ", db::value<int>("SELECT MAX(CNSFACJ) FROM FACJ")};

    // Member numbers wrap round: with 1,000 members, N = 999 gives M1000 and N = 1000 gives M1.
    // The total is the price of 3,000 times the items, so three items make 9,000.
    db::execute(with_numbers(documents_ + 1, documents_ + sales.count) +
                db::Sql{"INSERT INTO FACJ (FACTURA, CAJA, CLASE_FAC, TURNO, TABLA, COMPANIA, USUARIO, GRUPOUS, "
                        "TIPO_FAC, IDTERCERO, RAZ_SOCIAL, DESTINO, F_EMISION, ANO, MES, DIA, ESTADO, TOTAL_FRA, "
                        "VALOR_PAGADO) SELECT 1000000 + N, '01', 'C', 'NN', 'T', '01', 'ANA', 'CAJ', 'FV', "
                        "'M' || (N % ? + 1), 'Socio ' || (N % ? + 1), 'Mesa ' || (N % 40), ?, ?, ?, ?, ?, ?, ? "
                        "FROM NUMBERS",
                        sales.members, sales.members, date, year, month, day, sales.state, 3000 * sales.items,
                        3000 * sales.items});
    // Removing sales does not lower this, so invoice numbers are not used again.
    documents_ += sales.count;

    // Spliced in as SQL, not bound, because it has to be worked out for each row.
    const char* number = is_past ? "CNSFACJ || ''" : "''"; // of an item's movement and of its voucher
    // Each document is crossed with the item numbers. Document 7 with three items takes A23, A24
    // and A25, and document 8 goes on from A26.
    db::execute(with_numbers(1, sales.items) +
                db::Sql{concat("INSERT INTO FAIJ (CNSFACJ, ITEM_F, TIPO_P, ARTICULO, DESCRIPCION, Q_FACTURA, PRECIO, "
                               "MONEDA, NTZ, IDTERCERO, NROINVENT, MCPCNS) "
                               "SELECT CNSFACJ, N, 'A', 'A' || ((3 * CNSFACJ + N) % ? + 1), 'Producto', 1, 3000, "
                               "'COP', 'DB', IDTERCERO, ",
                               number, ", ", number, " FROM FACJ, NUMBERS"),
                        sold_articles} +
                added + db::Sql{", N"});

    // A credit payment of a closed document waits for the generation of commitments.
    const int credit_every = sales.credit_every > 0 ? sales.credit_every : std::numeric_limits<int>::max();
    const bool is_closed = sales.state == document_state::closed;
    // Credit is tested first: with one in 10, document 20 is on credit, 22 is EF and 21 is TC.
    // Zero was replaced by the largest int, which keeps the modulus valid and leaves practically
    // no document on credit.
    db::execute(db::Sql{"INSERT INTO FAF (CNSFACJ, CAJA, FEC_APERT, TURNO, COMPANIA, IDTERCERO, ANO, MES, DIA, VALOR, "
                        "N_CBTE, FORMAPAGO, ESTADO) SELECT CNSFACJ, CAJA, F_EMISION, TURNO, COMPANIA, IDTERCERO, ANO, "
                        "MES, DIA, TOTAL_FRA, FACTURA, CASE WHEN CNSFACJ % ? = 0 THEN 'CS' WHEN CNSFACJ % 2 = 0 "
                        "THEN 'EF' ELSE 'TC' END, CASE WHEN CNSFACJ % ? = 0 THEN ? ELSE ? END FROM FACJ",
                        credit_every, credit_every, is_closed ? payment_state::deferred : payment_state::pending,
                        is_closed ? payment_state::settled : payment_state::pending} +
                added);
}

void Stage::settle(std::initializer_list<const char*> tables)
{
    // On SQLite the list of tables is not used: the checkpoint copies the whole write-ahead log
    // into the database file and empties the log.
    if (!on_postgresql()) {
        db::execute("PRAGMA wal_checkpoint(TRUNCATE)");
        return;
    }
    // The server's own vacuum may have begun on a table just filled. It makes way for one who waits only after a
    // second, as long as a connection of ours waits for a lock before it gives up.
    const auto waits = db::value<std::string>("SELECT current_setting('lock_timeout')");
    db::execute("SET lock_timeout = '60s'");
    for (const char* table : tables)
        db::execute(concat("VACUUM ANALYZE ", table));
    // SET takes no bound parameter, hence the function; false makes the value last for the
    // session, not just the transaction.
    db::value<std::string>("SELECT set_config('lock_timeout', ?, false)", waits);
}

} // namespace zolta::bench
