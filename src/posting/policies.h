#pragma once

#include "posting/items.h"

namespace posting {

/// An item with what its posting policy sends to the ledger, which may be nothing.
struct ItemEntries {
    FAIJ item;
    std::string description; // for the voucher lines
    std::vector<dicta::PostingLine> lines;
};

struct DocumentEntries {
    std::vector<ItemEntries> handled;
    std::vector<std::string> problems; // as the report words them
};

/// Puts the items that are not posted, and that the user may work on, through the policies of their concepts and
/// articles. An unknown concept or article holds back the items after it. An annulled document's amounts are 0.
DocumentEntries apply_policies(const FACJ& document, const std::vector<FAIJ>& items, ThirdParty third_party);

} // namespace posting
