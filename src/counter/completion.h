#pragma once

#include "documents/papers.h"

#include "platform/dicta.h"

namespace zolta::counter {

/// The configuration variables that a completion follows.
struct CompletionOptions {
    bool writes_voucher = false; // Cdj:GenCbte
    bool marks_complete = true;  // Cdj:CierraFct; off, the desk only tries out its printing
    bool trace = false;          // Zolta:VerAplPag
};

/// Takes an open document to its completion: checks and numbers its payments, prints it and, once it is printed,
/// discharges its stock, marks it complete and brings the cash balance up to date. Wherever it stops, the document is
/// still open and can be completed again without drawing its numbers twice. One whose receipt has printed already, as
/// the database tells, is only settled: a customer gets one receipt for a sale, and the reprint gives copies.
void complete(const FACJ& document, const CDJ& desk, const CompletionOptions& options,
              documents::ReceiptTemplates& templates);

} // namespace zolta::counter
