// The rows of an opening. Each operation is one transaction, and throws `db::Error`.
#pragma once

#include "shift/shift.h"

namespace zolta::shift {

/// Writes the opening and its day balance, and tells whether it did: not when another workstation opened the desk for
/// the date first, even a moment before.
bool open_shift(const Shift& shift);

/// Records the opening base as a complete document of one item and one payment, and counts it in the day balance.
void record_base(const Shift& shift, const CDJ& desk, const CPJ& base_concept, Decimal amount, bool trace);

/// Removes the opening with its base. False, and nothing is removed, once it is closed or has had any other business.
bool cancel_opening(const Shift& shift);

} // namespace zolta::shift
