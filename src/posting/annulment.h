// What annulling a document does, whether or not it was posted. All of it belongs in the caller's transaction.
#pragma once

#include "platform/dicta.h"

namespace posting {

void mark_annulled(FACJ document);

void annul_cash_vouchers(const std::vector<FAIJ>& items);

/// Returns the articles to stock, but only at a desk that discharges them item by item. The log names each article that
/// could not be returned, and the answer is then false.
bool return_stock(const CDJ& desk, const FACJ& document, const std::vector<FAIJ>& items);

} // namespace posting
