#pragma once

#include "platform/dicta.h"

namespace counter {

/// Gives each new payment of the document its receipt number, in the caller's transaction. `with_voucher` draws them
/// all from the series of the cash vouchers, writes a voucher for them and links the items to it.
void number_payments(const FACJ& document, bool with_voucher);

} // namespace counter
