#pragma once

#include <vector>

#include "runtime/db/table.h"

namespace zolta::dicta {

/// Raised whenever a released table changes. Opening upgrades the versions from `upgraded_from` on, which lack only
/// tables and indexes: version 1 the index of complete documents, versions 1 and 2 the table of closed shifts, the
/// first three the index of each desk's complete documents, and all four the table of printed receipts.
inline constexpr int schema_version = 5, upgraded_from = 1;

const std::vector<const db::Table*>& tables();

} // namespace zolta::dicta
