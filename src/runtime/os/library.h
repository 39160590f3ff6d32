#pragma once

#include <optional>
#include <string_view>

namespace zolta::os {

/// Calls the procedure `name` of the library `name` + `extension` in `folder`, on the calling thread. The procedure is
/// `extern "C" void NAME()`, in capitals; a trailing "@F" on `name` is decoration.
///
/// The name comes from table data, so it may hold only letters, digits, `_` and `-`. False, and nothing was run, when
/// it holds anything else, when the library is missing or won't load, or when it lacks the procedure.
bool call_library(std::string_view folder, std::string_view name, std::string_view extension);

/// The same for a procedure `extern "C" long NAME()`, which answers how it went: its answer, or nothing when it was not
/// run.
std::optional<long> call_library_for_result(std::string_view folder, std::string_view name, std::string_view extension);

} // namespace zolta::os
