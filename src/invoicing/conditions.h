// The SQL conditions that the windows hand to their reports, and that the reports make of what they are handed.
#pragma once

#include "runtime/db/db.h"

namespace zolta::invoicing {

/// The payments (FAF) whose commitment is yet to be generated, and those that have one. They are spelt as their
/// indexes are.
inline constexpr auto deferred_payments = "FAF.ESTADO = 'D' AND FAF.CNSFCT = ''";
inline constexpr auto billed_payments = "FAF.CNSFCT > ''";

/// For GLO.FILTRADO: `column` lies between two codes.
std::string between(std::string_view column, std::string_view first, std::string_view last);

/// GLO.FILTRADO, to follow another condition.
db::Sql and_handed_condition();

/// The closed documents (FACJ) of the desks GLO.DESDE to GLO.HASTA, issued from GLO.F_I to GLO.F_F and not annulled.
db::Sql invoiced_documents();

} // namespace zolta::invoicing
