// The discounts of a document and the tax lines that its items call for.
#pragma once

#include "platform/dicta.h"

namespace zolta::counter {

/// What a percentage takes off these items: each item's share, in whole units.
double discount_on(const std::vector<FAIJ>& items, double percentage);

/// Writes the document's tax lines anew, one for each imputation of its items, on what the discounts leave of them.
void recompute_taxes(const FACJ& document, const CDJ& desk);

} // namespace zolta::counter
