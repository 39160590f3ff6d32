/*
 * Writes and removes the rows of an opening: SCJ for the desk and date, MEJ for the shift, and for
 * a base a document in FACJ with its item in FAIJ and its payment in FAF. The shift must be open
 * before its base is recorded, because record_base() stores the document's number in the MEJ row.
 * cancel_opening() finds the document again through that number. A return before the commit leaves
 * the stored rows as they were.
 */
#include "shift/opening.h"

#include "frame/clock_key.h"
#include "frame/codes.h"
#include "ledger/balance.h"
#include "platform/treno.h"
#include "runtime/ui/message.h"

namespace zolta::shift {
namespace {

/// A desk without the series can still be opened: its base is then numbered by the date and the clock.
std::string draw_base_number()
{
    constexpr std::size_t width = 16;
    GLO.PREFIJOCNS = "FACJ";
    if (std::string number = treno::OGENGCSS(GLO.PREFIJOCNS); !number.empty())
        return number;

    ui::message("Revise Consecutivos para Prefijo " + GLO.PREFIJOCNS, " Revise GCSP", ui::Icon::warning);
    // The function passed in tells whether a number is already taken by a document.
    return frame::clock_key(concat(today()), width,
                            [](const std::string& number) { return db::exists("FACJ WHERE FACTURA = ?", number); });
}

/// The key of the base document, or 0. Its number alone does not tell it: other desks and series give the same ones.
int base_of(const MEJ& day)
{
    if (day.FACTURA_FOFI.empty())
        return 0;
    // The fields compared are those that record_base() writes, so a change to one needs the same
    // change to the other.
    return db::value<int>("SELECT MIN(CNSFACJ) FROM FACJ "
                          "WHERE FACTURA = ? AND COMPANIA = ? AND CAJA = ? AND TURNO = ? AND F_EMISION = ?",
                          day.FACTURA_FOFI, GLO.CIAUSR, day.CAJA, day.TURNO, day.FEC_MOV);
}

/// An opening covers every shift of its date.
bool has_business_besides(const SCJ& opening, int base)
{
    // The base's first payment is excluded by its own key, so a second payment on the base
    // document counts as business. With no base both keys are 0, and every document or payment of
    // the date counts.
    const int base_payment = base == 0 ? 0 : db::value<int>("SELECT MIN(CNSFAF) FROM FAF WHERE CNSFACJ = ?", base);
    return db::exists("FACJ WHERE CAJA = ? AND F_EMISION = ? AND CNSFACJ <> ?", opening.CAJA, opening.FEC_MOV, base) ||
           db::exists("FAF WHERE CAJA = ? AND FEC_APERT = ? AND CNSFAF <> ?", opening.CAJA, opening.FEC_MOV,
                      base_payment);
}

void remove_document(int key)
{
    // The header goes last, after the payments and items that refer to it by key.
    for (const char* table : {"FAF", "FAIJ", "FACJ"})
        db::execute(concat("DELETE FROM ", table, " WHERE CNSFACJ = ?"), key);
}

} // namespace

bool open_shift(const Shift& shift)
{
    db::Transaction transaction;
    // The insertion itself decides who opens the desk. Looking first and inserting later would
    // leave a gap for another workstation.
    if (!db::insert_if_absent(SCJ{.CAJA = shift.CAJA, .FEC_MOV = shift.date, .ESTADO = opening_state::open}))
        return false;
    // The result is not needed: a day row that already exists is kept.
    db::insert_if_absent(MEJ{.CAJA = shift.CAJA, .TURNO = shift.TURNO, .FEC_MOV = shift.date});
    transaction.commit();
    return true;
}

void record_base(const Shift& shift, const CDJ& desk, const CPJ& base_concept, Decimal amount, bool trace)
{
    db::Transaction transaction;
    // Holds the opening's row, which cancel_opening() locks as well, so that the two do not
    // interleave for the same desk and date.
    db::lock<SCJ>(shift.CAJA, shift.date);

    const double value = amount.to_double();
    const FACJ header{.FACTURA = draw_base_number(),
                      .CAJA = shift.CAJA,
                      .CLASE_FAC = desk.CLASE_FAC,
                      .TURNO = shift.TURNO,
                      .F_EMISION = shift.date,
                      .TOTAL_FRA = value,
                      .ESTADO = document_state::complete,
                      .VALOR_PAGADO = value,
                      .COMPANIA = GLO.CIAUSR};
    // The key given to the header links the item and the payment to it, so the header is inserted
    // first.
    const int key = db::insert(header);
    db::insert(FAIJ{.CNSFACJ = key,
                    .TIPO_P = item_kind::cash_concept,
                    .ITEM_F = 1,
                    .ARTICULO = base_concept.CPTCDJ,
                    .Q_FACTURA = 1,
                    .PRECIO = value});
    db::insert(FAF{.CNSFACJ = key,
                   .CAJA = shift.CAJA,
                   .FORMAPAGO = base_concept.FORMAPAGO,
                   .FEC_APERT = shift.date,
                   .TURNO = shift.TURNO,
                   .VALOR = value,
                   .COMPANIA = GLO.CIAUSR});
    // Names the one field to write; the others given are the key of the row.
    db::update(MEJ{.CAJA = shift.CAJA, .TURNO = shift.TURNO, .FEC_MOV = shift.date, .FACTURA_FOFI = header.FACTURA},
               &MEJ::FACTURA_FOFI);
    // Comes after the payment is inserted, so that the balance counts it, and before the commit,
    // so that both are stored together.
    ledger::recompute_balance(trace);
    transaction.commit();
}

bool cancel_opening(const Shift& shift)
{
    db::Transaction transaction;
    const auto opening = db::lock<SCJ>(shift.CAJA, shift.date);
    // Without an opening there is nothing to undo, which counts as success.
    if (!opening)
        return true;
    // Must be read before the MEJ row is deleted, as only that row holds the base's number.
    const int base = base_of(db::find_or_blank<MEJ>(shift.CAJA, shift.TURNO, shift.date));
    if (opening->ESTADO == opening_state::closed || has_business_besides(*opening, base))
        return false;

    db::remove(*opening);
    // With no payment left, the shift has neither a day balance nor closing lines.
    for (const char* table : {"MEJ", "CIE"})
        db::execute(concat("DELETE FROM ", table, " WHERE CAJA = ? AND TURNO = ? AND FEC_MOV = ?"), shift.CAJA,
                    shift.TURNO, shift.date);
    if (base != 0)
        remove_document(base);
    transaction.commit();
    return true;
}

} // namespace zolta::shift
