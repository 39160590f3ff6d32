// What a third party is charged, and the commitment that it makes. Nothing here reads or writes.
#pragma once

#include <map>

#include "platform/dicta.h"

namespace zolta::ledger {

/// What one line of a commitment bills.
struct Charge {
    Text<30> imputation;
    double value = 0;
    double base = 0, rate = 0; // of a tax
};

/// All that a run has collected for one third party.
struct Account {
    Text<20> party{};
    std::vector<int> payments{};         // CNSFAF of those that its commitment settles
    std::map<Text<16>, double> credit{}; // their sum, by the transaction of their form of payment

    /// The first document on which it left a tip without paying anything, and the transaction of that one's credit.
    int tipped_document = 0;
    Text<16> tip_transaction{};

    struct Tax {
        double amount, rate;
    };
    std::map<Text<4>, double> consumption{}, discounts{};           // by desk
    std::map<Text<30>, double> tips{}, lodging{};                   // by imputation
    std::map<std::tuple<Text<16>, Text<4>, Text<30>>, Tax> taxes{}; // by item code, desk and imputation
    std::vector<Charge> fixed{};
};

/// In the order of the commitment's lines. What has no imputation is not billed.
std::vector<Charge> charges_of(const Account& account, std::string_view consumption_imputation);

struct Commitment {
    FCT header;
    std::vector<FCTI> lines{};

    /// As yet without lines, key or number.
    Commitment(std::string_view party, const TRF& transaction, Date date, std::string_view observation);

    /// A line in whole units, due after `term` days.
    void add(const Charge& charge, const IPF& imputation, int term);

    /// Closes it with the line that leaves its total as a receivable, for a company that keeps such lines.
    void balance(const IPF& receivable, std::string_view application_type);

    void identify(std::string_view key, int number);

private:
    FCTI& add_line(const IPF& imputation, std::string_view nature, double value, int term);
};

} // namespace zolta::ledger
