// What the recomputing run and the final closing share.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <tuple>

#include "platform/dicta.h"

namespace zolta::ledger {

/// Every form of payment, by its code.
using Forms = std::map<std::string, FPF>;
Forms forms_of_payment();

/// The condition that selects the working opening's rows of FAF, and the same test of a row already read: the two
/// change together.
db::Sql taken_in_opening();
bool is_taken_in_opening(const FAF& payment);

/// What the counted payments of the working opening took in each form, to the cent, and the last of each.
struct PaymentSums {
    struct OfForm {
        std::int64_t cents = 0;
        int payments = 0;
        FAF last_payment; // its number and its bank
    };
    std::map<std::string, OfForm> by_form;
    bool met_annulled = false; // some payments were of annulled documents, and not counted
};

/// What a balance goes by, read in one round trip: the working opening and the shift's day balance, locked, the desk
/// and the forms of payment.
struct BalanceStart {
    std::optional<SCJ> opening;
    std::optional<MEJ> balance;
    CDJ desk;
    Forms forms;
    bool has_closed = false;                        // the shift has had its final closing
    std::optional<PaymentSums> sums = std::nullopt; // when they were read in the same trip
};
BalanceStart start_balance();

/// The same for a balance alone, which needs no desk: what the payments took comes in the same round trip, unless the
/// shift turns out to have closed, when other payments count.
BalanceStart start_recount();

/// The reads of `start_recount`, which wait to travel, in the same order, ahead of whatever the caller sends next:
/// the lock of the opening first. `start` gives what they read, once that has gone.
class RecountAhead {
public:
    RecountAhead();
    RecountAhead(const RecountAhead&) = delete;
    RecountAhead& operator=(const RecountAhead&) = delete;

    BalanceStart start();

private:
    std::vector<SCJ> openings_;
    std::vector<MEJ> balances_;
    std::vector<FPF> forms_;
    std::vector<CLOSED_SHIFT> closed_;
    std::vector<std::tuple<Text<16>, double, int, int, int, Text<4>, Text<20>, Text<20>>> sums_;
};

/// Counts in what a document that is being completed was paid at the working desk, as its sums would have counted it
/// had it been complete when they were read: its payments are all of the working opening by then.
void count_in(PaymentSums& sums, std::span<const FAF> payments);

/// Rebuilds the closing lines and the day balance of the locked opening, and closes its annulled complete documents.
/// A shift that has no day balance yet gets one. Returns it, unless the desk was not opened for that date.
std::optional<MEJ> rebuild_totals(const BalanceStart& start, bool trace);

} // namespace zolta::ledger
