#pragma once

#include "ledger/charges.h"
#include "ledger/commitments.h"

namespace zolta::ledger {

/// Makes the commitment of an account, with its key and number, and keeps the definitions that it has looked up.
class CommitmentBuilder {
public:
    CommitmentBuilder(Date date, const CommitmentOptions& options, std::string_view consumption_imputation)
        : date_{date}, options_{options}, consumption_imputation_{consumption_imputation}
    {}

    /// Something that a commitment needs is not defined. It takes no number.
    struct Undefined {
        std::string line; // for the log
    };

    /// Nothing for an account without charges. `position` is its place in the run, from 1. Throws `Undefined`.
    std::optional<Commitment> build(const Account& account, int position);

private:
    std::optional<TRF> credit_transaction(const Account& account);
    TRF transaction(const Text<20>& code, const Account& account);
    const std::optional<TRF>& find_transaction(const Text<20>& code);
    const IPF& imputation(const Text<30>& code);
    const IPF& receivable(const Account& account);
    int next_number(const Account& account);
    std::string next_key(int position);

    Date date_;
    CommitmentOptions options_;
    Text<30> consumption_imputation_;
    std::optional<EPR> company_;
    std::map<Text<20>, std::optional<TRF>> transactions_;
    std::map<Text<30>, std::optional<IPF>> imputations_;
    std::optional<int> simulated_number_;
    int clock_ = 0; // of the last key
};

} // namespace zolta::ledger
