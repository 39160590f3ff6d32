// What the counter, the line forms and the printed documents ask about a document.
#pragma once

#include "platform/dicta.h"

namespace ledger {

/// The name of `third_party` as `document` shows it. Empty when it is unknown or the document is an affiliate's.
Text<25> party_name(const FACJ& document, std::string_view third_party);

/// The name that the document carries, or else that of its third party: what GLO:NOMBREPAC holds.
Text<25> party_name(const FACJ& document);

// The two edit locks. When the database refuses the question they show that, and answer "locked".

/// Whether an item of the document has left the stock.
bool has_discharged_items(const FACJ& document);

/// Whether a payment of the document has its receipt number.
bool has_numbered_payments(const FACJ& document);

} // namespace ledger
