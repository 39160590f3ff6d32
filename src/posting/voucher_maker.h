#pragma once

#include <map>

#include "posting/policies.h"
#include "posting/vouchers.h"

namespace posting {

/// What became of one document, or in a pre-posting what would.
struct Outcome {
    FACJ document;
    std::vector<MCH> lines{};
    std::vector<std::string> problems{};
    std::string objection{}; // why nothing of it was posted after all
    bool ends_run = false;   // nor will anything after it be
    std::string step{};      // the last thing done, for the progress window
};

/// Makes one ledger voucher of the items that a document has not posted yet, in the period GLO.ANO and GLO.MES.
/// A document that is gone, or that somebody else has posted, gives an empty outcome.
class VoucherMaker {
public:
    VoucherMaker();
    ~VoucherMaker();
    VoucherMaker(const VoucherMaker&) = delete;
    VoucherMaker& operator=(const VoucherMaker&) = delete;

    /// Changes nothing.
    Outcome draft(int document) const;

    /// Header, lines, stamps and balances are one transaction. The document to be posted `next`, when told, is
    /// locked and its number drawn in the trip that commits this one, for the next call to take over.
    Outcome post(int document, std::optional<int> next = {}) const;

private:
    /// What the last number drawn leads the next document to expect.
    struct Expectation {
        Text<16> voucher_type;
        bool per_month = false;
        std::string number;
    };

    /// Posts a document whose voucher type is the one expected, drawing its number in the trip that locks it; nothing
    /// when that did not fit the document, and all is undone.
    std::optional<Outcome> post_drawn_ahead(int document, Expectation expected, std::optional<int> next) const;
    /// Commits, and with the commit locks the document `next` and draws the number that it is expected to take.
    void commit_and_lock(db::Transaction& transaction, std::optional<int> next) const;
    /// Under the number just drawn: the voucher, unless the check objects.
    void store(const FACJ& document, const DocumentEntries& entries, const NumberCheck& check, Outcome& outcome) const;
    void expect_after_draw(bool per_month) const;
    Outcome outcome_of(const FACJ& document, const DocumentEntries& entries) const;
    Text<20> identification_of(const Text<20>& party) const;
    std::string_view dimensions_of(const Text<30>& account) const;

    std::map<Text<30>, std::string> required_dimensions_; // by account
    mutable Policies policies_;
    mutable std::map<Text<20>, Text<20>> identifications_;
    mutable int line_clock_ = 0;                          // the line keys of one run never repeat
    mutable std::map<Text<20>, Text<20>> voucher_types_;  // by type of document
    mutable std::map<Text<16>, bool> numbered_per_month_; // by voucher type
    mutable std::optional<Expectation> expected_;
    /// A document locked, read and numbered in a transaction begun ahead, which the next posting takes over.
    struct LockedAhead {
        int document = 0;
        LockedAndDrawn read;
        std::exception_ptr refusal{}; // of the trip that was to lock it, which is the document's own
    };
    mutable std::optional<LockedAhead> ahead_;
    bool debugging_;
};

} // namespace posting
