/*
 * Locks a document together with its accounting period, draws and checks voucher numbers, and
 * stores voucher lines with their account balances. A posting first takes the lock, then draws a
 * number, checks it and the voucher's key, and only then numbers and stores the lines. Some
 * functions take the type and number as arguments; others pass them through the shared globals
 * COMPROBANTE and NRODOCTO and must be called in that order. Statements are held back and sent
 * together where possible, so the usual case costs few round trips, and a slower path finds the
 * reason when the usual one comes back empty.
 */
#include "posting/vouchers.h"

#include <algorithm>

#include "frame/clock_key.h"
#include "frame/module_state.h"
#include "platform/treno.h"
#include "posting/items.h"

namespace zolta::posting {
namespace {

// A number is in use only within its company, type, year and month: number 15 in one month does
// not stand in the way of number 15 in the next. This is a bare condition, so that it can be asked
// alone or along with the key.
db::Sql number_in_use(const Voucher& voucher)
{
    return {
        "EXISTS (SELECT 1 FROM MCP WHERE DOCUMENTO = ? AND COMPROBANTE = ? AND ANO = ? AND MES = ? AND COMPANIA = ?)",
        voucher.number,
        voucher.type,
        GLO.ANO,
        GLO.MES,
        GLO.CIAUSR};
}

// Both headers and lines are searched, since a key found on lines alone would still mix them with
// those of a new voucher.
db::Sql key_in_use(std::string_view company, std::string_view key)
{
    return {"(EXISTS (SELECT 1 FROM MCP WHERE COMPANIA = ? AND MCPCNS = ?) "
            "OR EXISTS (SELECT 1 FROM MCH WHERE COMPANIA = ? AND MCPCNS = ?))",
            company, key, company, key};
}

std::string objection_to(const Voucher& voucher, bool number_is_used)
{
    return number_is_used ? concat("Numero ", voucher.number, " del Comprobante ", voucher.type, " ya Utilizado") : "";
}

std::string without_number(const Voucher& voucher) { return concat("Comprobante ", voucher.type, " sin Numero"); }

Voucher of_globals() { return {own::GLO.COMPROBANTE, own::GLO.NRODOCTO}; }

} // namespace

// Whatever the indicator holds, a filled one means monthly numbering; a type that is not on file
// counts as numbered by year.
bool is_numbered_per_month(std::string_view type)
{
    return !db::find_or_blank<CBT>(GLO.CIAUSR, type).IND_MENSUAL.empty();
}

std::optional<CPC> chosen_period() { return db::find<CPC>(GLO.CIAUSR, GLO.ANO, GLO.MES); }

namespace {

/// One statement locks both rows. The period goes first, as on every path, so that postings and a period's closing
/// never wait for each other in a circle: PostgreSQL locks in the order that FOR UPDATE names the tables.
db::Sql both_locked(int document)
{
    // A closed period fails the join just as a missing period or document does, so an empty result
    // does not tell which it was.
    return {"JOIN CPC ON CPC.COMPANIA = ? AND CPC.ANO = ? AND CPC.MES = ? AND CPC.CERRADO = 0 "
            "WHERE FACJ.CNSFACJ = ? FOR UPDATE OF CPC, FACJ",
            GLO.CIAUSR, GLO.ANO, GLO.MES, document};
}

/// What a voucher is made of: the columns of a document and of its items that a posting reads. A posting reads
/// thousands of documents, each under its lock, and the rest of their many columns would only travel.
const db::Columns& voucher_columns_of_documents()
{
    // A posting that comes to need another field must have it added here, or it will find that
    // field unfilled. The list is built once and shared.
    static const db::Columns columns = db::only(&FACJ::CNSFACJ, &FACJ::FACTURA, &FACJ::F_EMISION, &FACJ::IDTERCERO,
                                                &FACJ::COMPANIA, &FACJ::TIPO_FAC, &FACJ::ANULADO);
    return columns;
}

const db::Columns& voucher_columns_of_items()
{
    static const db::Columns columns =
        db::only(&FAIJ::CNSFAIJ, &FAIJ::CNSFACJ, &FAIJ::ITEM_F, &FAIJ::TIPO_P, &FAIJ::ARTICULO, &FAIJ::Q_FACTURA,
                 &FAIJ::PRECIO, &FAIJ::MONEDA, &FAIJ::MCPCNS, &FAIJ::IDTERCERO, &FAIJ::AREA, &FAIJ::CCOSTO,
                 &FAIJ::GRUPO, &FAIJ::SUBGRUPO, &FAIJ::DPTO, &FAIJ::UBICACION, &FAIJ::SECCION, &FAIJ::SUCURSAL,
                 &FAIJ::PROYECTO, &FAIJ::PRODUCTO, &FAIJ::NIVEL, &FAIJ::DIVISION, &FAIJ::SUBDIVISION);
    return columns;
}

/// Only when the statement finds no open period beside the document is each locked alone, to tell why.
LedgerLock each_locked(int document)
{
    // The period is locked before the document here too, in the same order as the joint statement.
    // Only a period that exists and is closed is reported as closed.
    const auto period = db::lock<CPC>(GLO.CIAUSR, GLO.ANO, GLO.MES);
    return {db::lock<FACJ>(document), period && period->CERRADO != 0};
}

} // namespace

LedgerLock lock_for_ledger(int document)
{
    // A row found proves the period open, as the join asks for that, so no second look at it is
    // needed.
    if (const auto both = db::select<FACJ>(both_locked(document)); !both.empty())
        return {both.front(), false};
    return each_locked(document);
}

std::pair<LedgerLock, std::vector<FAIJ>> lock_for_ledger_with_items(int document)
{
    std::vector<FACJ> both;
    std::vector<FAIJ> items;
    // The lock goes first, so the items are read once it is held. Neither vector is filled until
    // the held statements are sent, and their order must stay as it is.
    db::select_held(both, voucher_columns_of_documents(), both_locked(document));
    db::select_held(items, voucher_columns_of_items(), items_selection(document));
    db::send_held();
    if (!both.empty())
        return {{both.front(), false}, std::move(items)};
    // The joint statement locked nothing, so the items that came with it were read without a lock
    // and are dropped in favour of a new reading.
    LedgerLock lock = each_locked(document);
    return {std::move(lock), items_of(document)}; // as they are under the lock
}

Text<20> voucher_type_of(const FACJ& document) { return db::find_or_blank<JTFJ>(document.TIPO_FAC).COMPROBANTE; }

// Must come before draw_number, which takes the type from this global.
void use_voucher_type_of(const FACJ& document) { own::GLO.COMPROBANTE = voucher_type_of(document); }

void draw_number(std::string_view year)
{
    own::GLO.NRODOCTO = next_number(own::GLO.COMPROBANTE, year, is_numbered_per_month(own::GLO.COMPROBANTE));
}

Text<20> next_number(std::string_view type, std::string_view year, bool per_month)
{
    // The series is named by the year, or by year and month when each month counts apart: with
    // year 2024 and month 03, "2024" or "202403".
    return treno::OGENCBT(type, concat(year, per_month ? GLO.MES : ""));
}

std::string objection_to_number()
{
    const Voucher voucher = of_globals();
    if (voucher.number.empty())
        return without_number(voucher);
    // The statement gives no row when the number is free, and that reads as false.
    return objection_to(voucher, db::value<bool>(db::Sql{"SELECT 1 WHERE"} + number_in_use(voucher)));
}

bool is_key_taken(std::string_view company, std::string_view key)
{
    return db::value<bool>(db::Sql{"SELECT 1 WHERE"} + key_in_use(company, key));
}

namespace {

// Unlike the single questions, this one answers with exactly one row whatever it finds, which is
// why its callers may take the front without looking.
db::Sql number_and_key_in_use(const Voucher& voucher, std::string_view key)
{
    return db::Sql{"SELECT CASE WHEN"} + number_in_use(voucher) + db::Sql{"THEN 1 ELSE 0 END, CASE WHEN"} +
           key_in_use(GLO.CIAUSR, key) + db::Sql{"THEN 1 ELSE 0 END"};
}

} // namespace

NumberCheck check_number_and_key(const Voucher& voucher, std::string_view key)
{
    // Without a number there is nothing to look up, and the objection alone stops the voucher.
    if (voucher.number.empty())
        return {without_number(voucher)};
    const auto [number_is_used, key_is_taken] = db::rows<bool, bool>(number_and_key_in_use(voucher, key)).front();
    return {objection_to(voucher, number_is_used), key_is_taken};
}

LockedAndDrawn lock_and_draw(int document, const Voucher& expected, std::string_view year, bool per_month)
{
    LockedAndDrawn read;
    std::vector<FACJ> locked;
    std::vector<std::tuple<bool, bool>> in_use;
    // The locks, the items and the check of the expected number wait here to travel with the draw.
    // The check is written before the number is known, so it asks about the expected one, and
    // about the document's plain key.
    db::select_held(locked, voucher_columns_of_documents(), both_locked(document));
    db::select_held(read.items, voucher_columns_of_items(), items_selection(document));
    db::rows_held(in_use, number_and_key_in_use(expected, concat(document)));
    read.drawn = next_number(expected.type, year, per_month);
    db::send_held(); // had the draw sent nothing
    if (!locked.empty())
        read.document = std::move(locked.front());
    // The check holds only for the number it asked about. If 42 was expected and 43 is drawn, it
    // is left empty and the caller has to check again.
    if (!read.drawn.empty() && read.drawn == expected.number) {
        const auto [number_is_used, key_is_taken] = in_use.front();
        read.check = NumberCheck{objection_to(expected, number_is_used), key_is_taken};
    }
    return read;
}

void number_lines(std::vector<MCH>& lines, std::string_view front)
{
    // Starting from zero suits a single voucher. A run that stores several should pass a clock of
    // its own, so that keys do not repeat between them.
    int clock = 0;
    number_lines(lines, front, clock);
}

void number_lines(std::vector<MCH>& lines, std::string_view front, int& clock)
{
    const auto never_taken = [](const std::string&) { return false; }; // the voucher is new
    // The clock moves up to the present time but never back. When earlier lines have brought it to
    // 5003 and the time gives 5000, the next key starts from 5003.
    clock = std::max(clock, now().number());
    for (MCH& line : lines) {
        line.NROASIENTO = frame::clock_key(front, key_width, never_taken, clock);
        // Without this step the next line would start from the value just used.
        ++clock;
    }
}

void store_lines(const std::vector<MCH>& lines)
{
    db::insert_all<MCH>(lines);
    add_to_balances(lines);
}

void add_to_balances(const std::vector<MCH>& lines)
{
    for (const MCH& line : lines) {
        // The balance routine is not given the line as an argument, so the line must be in the
        // shared buffer before each call. The last line stays there afterwards.
        dicta::buffer<MCH>() = line;
        trenor::CONTROLCUENTAS(1, {});
    }
}

} // namespace zolta::posting
