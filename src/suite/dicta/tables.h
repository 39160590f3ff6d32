#pragma once

#include <vector>

#include "runtime/db/table.h"

namespace dicta {

/// Raised whenever a released table changes. Opening upgrades the versions from `indexes_differ_from` on, which lack
/// only indexes.
inline constexpr int schema_version = 2, indexes_differ_from = 1;

const std::vector<const db::Table*>& tables();

} // namespace dicta
