// A tip added after the sale is charged to the credit that is yet to be billed. Everything here throws `db::Error`.
#pragma once

#include "platform/dicta.h"

namespace zolta::lines {

/// The condition on FACJ of the documents that take tips: not annulled, and with a deferred payment that has no
/// commitment yet and whose receipt number starts with `receipt`.
db::Sql takes_tips(std::string_view receipt = {});

bool takes_tips(const FACJ& document);

/// Spreads the amount of `tip` (with `sign` -1 when it is taken back) over the document's unbilled credit, in whole
/// units and in proportion, and stores its total and its paid value. False when it takes no tips. For the caller's
/// transaction.
bool spread_tip(FACJ document, const FAIJ& tip, int sign);

} // namespace zolta::lines
