#include "lines/tips/tip_spread.h"

#include "frame/codes.h"
#include "ledger/document_totals.h"
#include "lines/line_rules.h"

namespace zolta::lines {
namespace {

/// A loan that the closing granted has no commitment, but it is billed all the same: its amount is lent already.
bool is_unbilled_credit(const FAF& payment)
{
    const auto accepted = db::find<JFP>(payment.CAJA, payment.FORMAPAGO);
    return accepted && !is_percentage(*accepted) && payment.CNSFCT.empty() &&
           payment.ESTADO != payment_state::settled && is_on_credit(db::find_or_blank<FPF>(payment.FORMAPAGO));
}

/// A desk without items has its totals typed, and the tip is the only line that they do not include.
void store_total(FACJ& document, double tip)
{
    if (is_on(db::find_or_blank<CDJ>(document.CAJA).IND_ITEMS))
        return ledger::store_total(document);
    const double typed = db::lock<FACJ>(document.CNSFACJ).value_or(document).TOTAL_FRA;
    document.TOTAL_FRA = rounded(typed + tip);
    db::update(document, &FACJ::TOTAL_FRA);
}

constexpr auto unbilled_payments = "FAF WHERE ESTADO = 'D' AND CNSFCT = ''";

} // namespace

db::Sql takes_tips(std::string_view receipt)
{
    return {concat("ANULADO <> ? AND CNSFACJ IN (SELECT CNSFACJ FROM ", unbilled_payments, " AND N_CBTE LIKE ?)"),
            annulled_mark, db::starting_with(receipt)};
}

bool takes_tips(const FACJ& document)
{
    return db::exists("FACJ WHERE CNSFACJ = ? AND ANULADO <> ?", document.CNSFACJ, annulled_mark) &&
           db::exists(concat(unbilled_payments, " AND CNSFACJ = ?"), document.CNSFACJ);
}

bool spread_tip(FACJ document, const FAIJ& tip, int sign)
{
    const double amount = sign * tip.Q_FACTURA * tip.PRECIO;
    // Locked, so that nobody bills them between the test and the write.
    auto payments = db::naming("FAF", [&] {
        return db::select<FAF>("WHERE CNSFACJ = ? AND CAJA = ? ORDER BY CNSFAF FOR UPDATE", document.CNSFACJ,
                               document.CAJA);
    });
    if (!takes_tips(document))
        return false;

    std::erase_if(payments, std::not_fn(is_unbilled_credit));
    double credit = 0;
    for (const FAF& payment : payments)
        credit += payment.VALOR;
    for (FAF& payment : payments) {
        payment.VALOR += rounded(share(payment.VALOR * amount, credit));
        db::update(payment, &FAF::VALOR);
    }
    ledger::store_paid_value(document);
    store_total(document, ledger::sign_of(tip) * amount);
    return true;
}

} // namespace zolta::lines
