#pragma once

#include <map>
#include <set>

#include "platform/dicta.h"

namespace zolta::support {

/// Every row of every table, as it was when the snapshot was made.
class Snapshot {
public:
    Snapshot();

    /// The fields that have lost or gained a value, by table, key and column: "FACJ 3 ESTADO -1" and
    /// "FACJ 3 ESTADO +2". A row that is not there has only blank fields.
    std::set<std::string> changes_since(const Snapshot& earlier) const;

    /// Puts the rows back, with the identities that they had.
    void restore() const;

private:
    std::map<const db::Table*, std::vector<std::vector<Value>>> rows_;
};

} // namespace zolta::support
