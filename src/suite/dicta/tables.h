#pragma once

#include <vector>

#include "runtime/db/table.h"

namespace dicta {

/// Raised whenever a released table changes.
inline constexpr int schema_version = 1;

const std::vector<const db::Table*>& tables();

} // namespace dicta
