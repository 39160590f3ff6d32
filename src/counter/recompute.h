// Bringing a document back in line with its lines. All of it writes in the caller's transaction, which holds the
// document's lock.
#pragma once

#include "platform/dicta.h"

namespace zolta::counter {

/// A line as it was before its form wrote it and as it is afterwards. An inserted one was blank; a deleted one is as it
/// was.
template <class Line>
struct Update {
    dicta::Request request;
    Line before, after;
};

/// Follows an item's update with the taxes, the total, the payments or the voucher of its concept, and last with its
/// stock, whose writes travel with the caller's commit.
void recompute(FACJ document, const CDJ& desk, const Update<FAIJ>& item);

/// Follows a payment's update with its discount, the taxes, the total and the paid value.
void recompute(FACJ document, const CDJ& desk, const Update<FAF>& payment);

/// Stores the total of the items. Where the total is typed, a document without items keeps it.
void recompute_total(FACJ& document, const CDJ& desk);

} // namespace zolta::counter
