// What a document's lines add up to. Everything here throws `db::Error`, and writes in its caller's transaction.
#pragma once

#include "platform/dicta.h"

namespace zolta::ledger {

/// In the order of their numbers.
std::vector<FAIJ> items_of(const FACJ& document);

/// Those taken at its own desk, in the order in which they were taken.
std::vector<FAF> payments_of(const FACJ& document);

/// How an item counts in the total: 1 for an article or a concept of nature "DB", 0 for a tax that the prices already
/// include or a concept that does not exist, and -1 for any other concept.
int sign_of(const FAIJ& item);

/// Neither is rounded.
double items_total(const FACJ& document);
double payments_total(const FACJ& document);

/// Each brings one field of `document` and of its row into line with the stored lines, in whole units.
void store_total(FACJ& document);
void store_paid_value(FACJ& document);

} // namespace zolta::ledger
