#pragma once

#include <exception>
#include <map>
#include <optional>

#include "posting/policies.h"
#include "posting/vouchers.h"

namespace zolta::posting {

/// What became of one document, or in a pre-posting what would.
struct Outcome {
    FACJ document;
    std::vector<MCH> lines{};
    std::vector<std::string> problems{};
    std::string objection{}; // why nothing of it was posted after all
    bool ends_run = false;   // nor will anything after it be
    std::string step{};      // the last thing done, for the progress window
};

/// The next document of a run, locked, read and numbered in the trip that commits the one before: a series gives its
/// numbers in turn, so the next document of a voucher type is likely to draw the one after the last.
class LockAhead {
public:
    /// The voucher that the next document is expected to take, and whether its type numbers each month apart.
    struct Expectation {
        Voucher voucher;
        bool per_month = false;
    };

    LockAhead() = default;
    ~LockAhead();
    LockAhead(const LockAhead&) = delete;
    LockAhead& operator=(const LockAhead&) = delete;

    const std::optional<Expectation>& expected() const { return expected_; }

    /// The number after `drawn` is expected next; none when `drawn` is not a plain count.
    void expect_after(const Voucher& drawn, bool per_month);

    /// Commits, and with the commit locks the document `next` and draws the number that it is expected to take.
    void commit_locking(db::Transaction& transaction, std::optional<int> next);

    /// Before a transaction is begun for `document`: a lock taken for another one is let go, and the refusal of the
    /// trip that was to lock this one, which is the document's own, is thrown.
    void prepare_for(int document);

    /// The document locked and read, and the number expected drawn: what the transaction begun ahead read, when it has
    /// been taken over, or else read now in one round trip.
    LockedAndDrawn read(int document, bool taken_over);

private:
    struct Locked {
        int document = 0;
        LockedAndDrawn read;
        std::exception_ptr refusal{};
    };

    std::optional<Expectation> expected_;
    std::optional<Locked> locked_;
};

/// Makes one ledger voucher of the items that a document has not posted yet, in the period GLO.ANO and GLO.MES.
/// A document that is gone, or that somebody else has posted, gives an empty outcome.
class VoucherMaker {
public:
    VoucherMaker();

    /// Changes nothing.
    Outcome draft(int document);

    /// Header, lines, stamps and balances are one transaction. The document to be posted `next`, when told, is
    /// locked and its number drawn in the trip that commits this one, for the next call to take over.
    Outcome post(int document, std::optional<int> next = {});

private:
    /// Posts the document, under the voucher `expected` when told: that number is drawn in the trip that locks it, and
    /// nothing is done when the document does not take it.
    std::optional<Outcome> post(int document, const std::optional<LockAhead::Expectation>& expected,
                                std::optional<int> next);
    /// Under the number just drawn: the voucher, unless the check objects.
    void store(const FACJ& document, const DocumentEntries& entries, const Voucher& voucher, const NumberCheck& check,
               Outcome& outcome);
    Text<16> voucher_type_for(const FACJ& document);
    Outcome outcome_of(const FACJ& document, const DocumentEntries& entries, const Text<16>& voucher_type);
    Text<20> identification_of(const Text<20>& party);
    std::string_view dimensions_of(const Text<30>& account) const;

    std::map<Text<30>, std::string> required_dimensions_; // by account
    Policies policies_;
    std::map<Text<20>, Text<20>> identifications_;
    int line_clock_ = 0;                          // the line keys of one run never repeat
    std::map<Text<20>, Text<20>> voucher_types_;  // by type of document
    std::map<Text<16>, bool> numbered_per_month_; // by voucher type
    LockAhead ahead_;
    bool debugging_;
};

} // namespace zolta::posting
