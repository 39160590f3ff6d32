#pragma once

#include <vector>

#include "runtime/db/table.h"

namespace dicta {

/// Raised whenever a released table changes. Opening upgrades the versions from `upgraded_from` on, which lack only
/// tables and indexes: version 1 the index of complete documents, and both the table of closed shifts.
inline constexpr int schema_version = 3, upgraded_from = 1;

const std::vector<const db::Table*>& tables();

} // namespace dicta
