// What the commands of the counter have in common about the document that they work on.
#pragma once

#include "platform/dicta.h"

namespace zolta::counter {

/// The mode of the main screen and of its forms in which closed documents are corrected.
inline constexpr auto modification_mode = "M";

/// Whether the cashier is still making it up.
bool is_open(const FACJ& document);

/// Whether its header and its lines may be changed in `mode`.
bool is_editable(const FACJ& document, std::string_view mode);

/// The document as it now stands, locked until the transaction ends. Nothing, after a message, when it is not open.
std::optional<FACJ> lock_open(const FACJ& document);

/// Whether its payments, which add up to `paid`, are its total in whole units. If not, the cashier is told.
bool check_paid_in_full(const FACJ& document, double paid);

/// Whether payments of this form are percentages at the working desk.
bool is_percentage(std::string_view form);

bool has_series(const JTFJ& type);

/// The next number of a type's series, which is blank when the series is missing. Leaves GLO.PREFIJOCNS.
Text<16> series_number(const JTFJ& type);

/// The time of day, as the number of a document that has no series.
Text<16> clock_number();

} // namespace zolta::counter
