#pragma once

#include "platform/dicta.h"

namespace zolta::hvklib {

/// A group's rights on a procedure, whatever the case of its name: its own row, or else the group's general one, or
/// else none.
SPR rights_of(std::string_view application, std::string_view group, std::string_view procedure);

/// A group's rule for one control of a procedure, if it has one. Names are compared without regard to case.
std::optional<SCC> control_rule(std::string_view application, std::string_view procedure, std::string_view control,
                                std::string_view group);

} // namespace zolta::hvklib
