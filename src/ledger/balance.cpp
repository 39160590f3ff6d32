/*
 * Rebuilds the cash totals of the working opening and tells the user where its cash stands. Both
 * forms of recompute_balance pass a start to rebuild_totals and leave announce to run after the
 * commit; one opens its own transaction, the other relies on the caller's. The exported entry
 * chooses between this recount and the final closing.
 */
#include "ledger/balance.h"

#include "frame/codes.h"
#include "frame/module.h"
#include "frame/module_state.h"
#include "ledger/closing_lines.h"
#include "runtime/ui/message.h"
#include "zolta/zolta.h"

namespace zolta::ledger {
namespace {

void announce(const MEJ& balance)
{
    own::GLO.VLR_DISPON = available_funds_of(balance);
    // The limits themselves are allowed: with 100 and 500, cash of 100 or 500 gives no warning, 99
    // gives the first and 501 the second.
    if (cash_of(balance) < own::GLO.MONT_MIN)
        ui::message("Caja con Saldo  ! inferior ! al MONTO MINIMO ", " !Atencion ", ui::Icon::warning);
    else if (cash_of(balance) > own::GLO.MONT_MAX)
        ui::message("Caja con Saldo  ! Superior ! al MONTO MAXIMO ", "! Atencion ", ui::Icon::warning);
}

} // namespace

std::optional<SCJ> lock_opening() { return db::lock<SCJ>(GLO.CAJA, GLO.FEC_APERT); }

bool has_closed(const std::optional<SCJ>& opening, bool is_shift_recorded)
{
    return opening && (opening->ESTADO == opening_state::closed || is_shift_recorded);
}

bool has_closed(const std::optional<SCJ>& opening)
{
    // The opening is tested first because the query reads its fields; without one the answer is
    // false and nothing is queried.
    return has_closed(opening, opening && db::exists("CLOSED_SHIFT WHERE CAJA = ? AND TURNO = ? AND FEC_MOV = ?",
                                                     opening->CAJA, GLO.TURNO, opening->FEC_MOV));
}

MEJ recompute_balance(bool trace)
{
    GLO.TREG = 0;
    db::Transaction transaction;
    const auto balance = rebuild_totals(start_recount(), trace);
    if (balance)
        db::after_commit([balance] { announce(*balance); });
    transaction.commit();
    return balance.value_or(MEJ{});
}

MEJ recompute_balance(const BalanceStart& start, bool trace)
{
    GLO.TREG = 0;
    const auto balance = rebuild_totals(start, trace);
    // The lambda needs its own copy, as this function returns before the caller commits.
    if (balance)
        db::after_commit([balance] { announce(*balance); });
    return balance.value_or(MEJ{});
}

} // namespace zolta::ledger

void zolta::BALANCAJA(std::string_view mode, bool trace)
{
    // Any mode other than S recounts without closing.
    frame::exported("BALANCAJA", frame::Needs::windows,
                    [=] { clip(mode) == "S" ? ledger::close_opening(trace) : ledger::recompute_balance(trace); });
}
