#pragma once

#include <map>

#include "posting/items.h"

namespace zolta::posting {

/// An item with what its posting policy sends to the ledger, which may be nothing.
struct ItemEntries {
    FAIJ item;
    std::string description; // for the voucher lines
    std::vector<dicta::PostingLine> lines;
};

struct DocumentEntries {
    std::vector<ItemEntries> handled;
    std::vector<std::string> problems; // as the report words them
    bool is_whole = false;             // every item of the document is among those handled
};

/// Puts the items that are not posted, and that the user may work on, through the policies of their concepts and
/// articles. An unknown concept or article holds back the items after it. An annulled document's amounts are 0.
///
/// A run of thousands of documents meets the same few articles, filters and amounts again and again: it looks each up
/// once, and posts with the policies as they were when it met them first.
class Policies {
public:
    DocumentEntries apply(const FACJ& document, const std::vector<FAIJ>& items, ThirdParty third_party);

private:
    struct Policy {
        Text<16> code;
        std::string description;
    };

    const std::optional<Policy>& policy_of(const FAIJ& item);
    bool passes(const FACJ& document, const FAIJ& item, ThirdParty third_party);
    /// Empty when the policy sends nothing anywhere.
    const std::vector<dicta::PostingLine>& lines_of(const Text<16>& policy, double amount);

    std::map<std::pair<Text<1>, Text<16>>, std::optional<Policy>> policies_; // by kind and code of the item
    std::map<std::string, bool> filters_;
    std::map<std::pair<Text<16>, double>, std::vector<dicta::PostingLine>> lines_;
};

} // namespace zolta::posting
