// Credit payments become receivables: a commitment for each third party, of what their documents charge.
//
// The report of the commitments is shown once the outermost transaction has ended: one report for all that was built
// in it, without what was rolled back.
#pragma once

#include <memory>

#include "platform/dicta.h"

namespace zolta::ledger {

struct CommitmentOptions {
    bool invoice = true;        // otherwise nothing is written, and the numbers are only simulated
    bool fixed_charges = false; // adds the third parties' periodic charges
    Text<20> transaction{};     // of every header; blank for that of the form of payment
    Text<255> observation{};
    bool trace = false;
};

/// Bills the deferred payments of the openings from `first` to `last`, with the date `last`, and advances GLO.TREG.
/// False when a third party could not be billed (it is logged) or the run could not be made (the user is told): the
/// caller should then roll back. Only a busy `db::Error` is thrown.
bool generate_commitments(Date first, Date last, const CommitmentOptions& options);

/// Bills the credit payments of the opening of GLO.FEC_APERT one by one, keeping what it has looked up.
class ClosingCommitments {
public:
    explicit ClosingCommitments(bool trace);
    ~ClosingCommitments();

    struct Billed {
        std::string commitment; // its key
        bool failed = false;    // a problem kept it from being billed, which is logged
    };

    /// Marks the stored payment as settled, with the key of its commitment, and returns that key. A further payment of
    /// the same document and third party only receives the key.
    ///
    /// The key is blank when it was not billed, and then nothing is written: it is a discount, it has no third party
    /// or nothing to charge, or it failed. A refused statement is undone too, and thrown.
    Billed bill(const FAF& payment);

private:
    std::unique_ptr<class Billing> billing_;
};

} // namespace zolta::ledger
