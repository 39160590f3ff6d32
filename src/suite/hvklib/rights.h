#pragma once

#include "platform/dicta.h"

namespace hvklib {

/// A group's rights on a procedure: its own row, or else the group's general one, or else none.
SPR rights_of(std::string_view application, std::string_view group, std::string_view procedure);

} // namespace hvklib
