// What annulling a document does, whether or not it was posted. All of it belongs in the caller's transaction.
#pragma once

#include "platform/dicta.h"

namespace zolta::posting {

void mark_annulled(FACJ document);

void annul_cash_vouchers(const std::vector<FAIJ>& items);

/// Returns the articles to stock, but only at a desk that discharges them item by item, and commits. Other workstations
/// wait for the warehouse over two round trips: one that locks it and reads, and one with the writes and the commit.
/// The log names each article that could not be returned, and the answer is then false, with nothing committed.
bool return_stock_and_commit(db::Transaction& transaction, const CDJ& desk, const FACJ& document,
                             const std::vector<FAIJ>& items);

} // namespace zolta::posting
