/*
 * Adds up a document's items and payments with the sign that each carries, and stores the rounded
 * sums in its row.
 */
#include "ledger/document_totals.h"

#include "frame/codes.h"

namespace zolta::ledger {

std::vector<FAIJ> items_of(const FACJ& document)
{
    return db::naming("FAIJ", [&] { return db::select<FAIJ>("WHERE CNSFACJ = ? ORDER BY ITEM_F", document.CNSFACJ); });
}

std::vector<FAF> payments_of(const FACJ& document)
{
    return db::naming("FAF", [&] {
        return db::select<FAF>("WHERE CNSFACJ = ? AND CAJA = ? ORDER BY CNSFAF", document.CNSFACJ, document.CAJA);
    });
}

int sign_of(const FAIJ& item)
{
    if (item.TIPO_P == item_kind::article)
        return 1;
    // Here ARTICULO holds the key of a concept, not of an article.
    const auto cash_concept = db::find<CPJ>(item.ARTICULO);
    if (!cash_concept || cash_concept->NTZ == nature::none)
        return 0;
    return cash_concept->NTZ == nature::debit ? 1 : -1;
}

double items_total(const FACJ& document)
{
    double total = 0;
    // Two articles at 5000 and one concept of sign -1 at 1500 give 10000 - 1500 = 8500.
    for (const FAIJ& item : items_of(document))
        total += sign_of(item) * item.Q_FACTURA * item.PRECIO;
    return total;
}

double payments_total(const FACJ& document)
{
    double total = 0;
    // The sign comes from the form of payment. The call is qualified because the sign_of for items
    // in this namespace would hide the other.
    for (const FAF& payment : payments_of(document))
        total += zolta::sign_of(db::find_or_blank<FPF>(payment.FORMAPAGO)) * payment.VALOR;
    return total;
}

void store_total(FACJ& document)
{
    // Rounded once, on the sum, so that fractions of single lines do not pile up as rounding
    // differences.
    document.TOTAL_FRA = rounded(items_total(document));
    db::update(document, &FACJ::TOTAL_FRA);
}

void store_paid_value(FACJ& document)
{
    document.VALOR_PAGADO = rounded(payments_total(document));
    db::update(document, &FACJ::VALOR_PAGADO);
}

} // namespace zolta::ledger
