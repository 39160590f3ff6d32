// Splitting a bill into one document for each payer.
#pragma once

#include "platform/dicta.h"

namespace zolta::counter {

/// A document with its lines.
struct Bill {
    FACJ header;
    std::vector<FAIJ> items;
    std::vector<FAF> payments;
};

Bill bill_of(const FACJ& document);

/// The documents that `source` would be split into; none, after a message, when it cannot be. Each has all the items,
/// priced in proportion to what its payer paid, and nothing is rounded. `trace` writes the working to the log.
std::vector<Bill> parts_of(const Bill& source, bool trace = false);

/// Writes the parts of the document as it now stands and marks it as split, in one transaction. Tells whether it did.
bool split(const FACJ& document, const CDJ& desk);

} // namespace zolta::counter
