#pragma once

#include "platform/dicta.h"

namespace zolta::invoicing {

/// Takes out the working company's commitments that bill a payment of these opening dates, and its additional ones of
/// `additional_transaction` invoiced on them. Every payment that they billed is deferred again. It is one transaction.
///
/// A commitment on which something was collected, that has a state, or whose cash documents were deleted, stays: their
/// numbers are returned.
std::vector<std::string> extract_commitments(Date first, Date last, std::string_view additional_transaction);

} // namespace zolta::invoicing
