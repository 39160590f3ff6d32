// What the final closing makes of a payment or a document. Each is undone alone and logged when it fails.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "platform/dicta.h"

namespace zolta::ledger {

/// Lends the payment's amount to the document's third party, an employee, and tells whether that was done.
/// `library_result` takes the answer of its amortisation library; a library that cannot be run is told with it.
bool grant_loan(const FACJ& document, const FAF& payment, const FPF& form, bool trace, long& library_result);

/// Turns the authorised income vouchers that the document's items name into bank movements. `clock` is the clock part
/// of the closing's last movement key, or 0: it makes them faster than the clock runs.
void move_vouchers(const FACJ& document, int& clock);

/// Those of the documents that `among` picks whose items name a voucher, in the order of their keys: the others have
/// nothing for `move_vouchers` to move.
std::vector<int> naming_vouchers(const db::Sql& among);

/// Writes the note of the document's advances, if it has any.
void note_advances(const FACJ& document);

/// Those of the documents that `among` picks that have an advance among their items, in the order of their keys.
std::vector<int> with_advances(const db::Sql& among);

/// Runs `step`, and tells whether it ran to its end. If not, the log says what became of `document`, and why. A busy
/// database, or one that lost the whole transaction or its connection, is no failure of the step: that is thrown, and
/// the closing can be tried again with nothing left undone.
bool attempt(const FACJ& document, std::string_view failure, const std::function<void()>& step);

/// The same for a step that serves several documents at once: each of them is logged.
bool attempt(std::span<const FACJ> documents, std::string_view failure, const std::function<void()>& step);

} // namespace zolta::ledger
