#pragma once

#include <set>

#include "ledger/charges.h"

namespace zolta::ledger {

/// By third party, in capitals.
using Accounts = std::map<std::string, Account>;

/// Whether a payment can be a third party's credit at all. One with a percentage is a discount.
bool is_billable(const FAF& payment);

/// The items of a credit's document could not be read: a user is told the driver's words alone.
struct ItemsUnread : db::Error {
    explicit ItemsUnread(const db::Error& error) : db::Error{error} {}
};

/// Sorts what the documents of credit payments charge into the accounts of their third parties.
class ChargeCollector {
public:
    /// Discounts count when they were given in the openings from `first` to `last`.
    ChargeCollector(Date first, Date last) : first_{first}, last_{last} {}

    /// A credit payment with its form's transaction, its document and all the payments of that.
    struct Credit {
        const FAF& payment;
        Text<16> transaction;
        const FACJ& document;
        const std::vector<FAF>& payments;
        bool is_partly_billed; // an earlier run has billed the document to another payer
        bool trace;
    };
    void collect(const Credit& credit);

    /// Of every third party that has any, whether or not it has a payment.
    void collect_fixed_charges(bool trace);

    bool empty() const { return accounts_.empty(); }
    void log_totals() const;

    /// Gives the accounts up, to start anew.
    Accounts take();

private:
    Account& account_of(const Text<20>& party);
    void collect_items(const Credit& credit, bool first_of_document);
    void collect_tip(const Credit& credit, const FAIJ& item, const CPJ& tip, bool first_of_document);
    void collect_tax(const Credit& credit, const FAIJ& item, const Text<30>& imputation);

    Date first_, last_;
    Accounts accounts_;
    std::map<int, std::set<const Account*>> collected_; // for whom each document was
    std::map<Text<16>, CPJ> concepts_;
};

} // namespace zolta::ledger
