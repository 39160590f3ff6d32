// The two edit locks of a document. When the database refuses the question they show that, and answer "locked".
#pragma once

#include "platform/dicta.h"

namespace zolta::ledger {

/// Whether an item of the document has left the stock.
bool has_discharged_items(const FACJ& document);

/// Whether a payment of the document has its receipt number.
bool has_numbered_payments(const FACJ& document);

} // namespace zolta::ledger
