// The cash position of the working opening: that of GLO.CAJA, GLO.TURNO and GLO.FEC_APERT.
//
// Each run is one transaction, or a part of its caller's, and throws `db::Error` after undoing itself. Its problems and
// its trace go to the caller's operation log; its warnings are shown once its work is committed.
#pragma once

#include "ledger/closing_lines.h"
#include "platform/dicta.h"

namespace zolta::ledger {

/// Holds the opening until the transaction ends, so that no other workstation balances or closes it meanwhile. It is
/// the first lock to take. Nothing when the desk was not opened for that date.
std::optional<SCJ> lock_opening();

/// Whether the working shift has had its final closing. The opening of a date closes with the last of its shifts; one
/// that closed before has its row among the closed shifts.
bool has_closed(const std::optional<SCJ>& opening);
/// The same, told whether the shift has its row among the closed shifts.
bool has_closed(const std::optional<SCJ>& opening, bool is_shift_recorded);

/// Rebuilds the closing lines and the day balance, refreshes GLO:VLR_DISPON and warns when the cash is outside the
/// desk's limits. Returns the day balance, which is blank when the desk was not opened for that date.
MEJ recompute_balance(bool trace = false);

/// The same, in the caller's transaction, from what it has read and locked: no statement of its own goes before the
/// next that the caller sends, and the warning waits for the commit.
MEJ recompute_balance(const BalanceStart& start, bool trace);

/// The final closing: rebuilds the same rows, settles the payments, and closes the complete documents and the opening.
/// A commitment, loan, discharge, bank movement or note that fails is undone alone and logged.
MEJ close_opening(bool trace = false);

inline Decimal cash_of(const MEJ& balance) { return balance.VLR_DB_EF - balance.VLR_CR_EF; }
inline Decimal available_funds_of(const MEJ& balance) { return balance.VLR_DBDISPON - balance.VLR_CRDISPON; }

} // namespace zolta::ledger
