#pragma once

#include "platform/dicta.h"

namespace invoicing {

/// Takes out the working company's commitments that bill a payment of these opening dates, and its additional ones of
/// `additional_transaction` invoiced on them. Every payment that they billed is deferred again. It is one transaction.
///
/// A commitment on which something was collected, or that has a state, stays: those are returned.
std::vector<FCT> extract_commitments(Date first, Date last, std::string_view additional_transaction);

} // namespace invoicing
