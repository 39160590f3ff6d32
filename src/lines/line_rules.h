// What the line forms and the counter both need to know of a document and its lines. It all throws `db::Error`.
#pragma once

#include "platform/dicta.h"

namespace zolta::lines {

/// The document as it now stands, locked until the transaction ends. Nothing, after a message, when another
/// workstation has meanwhile annulled it or taken it out of `state`.
std::optional<FACJ> lock_in_state(const FACJ& document, std::string_view state);

/// The same of a row that the caller has read under lock, and nothing when there is none.
std::optional<FACJ> in_state(std::optional<FACJ> stored, const FACJ& document, std::string_view state);

/// The number that a line added at the end of the document gets.
int next_item_number(const FACJ& document);

bool is_article(const FAIJ& item);

/// Whether the desk takes that form's payments as percentages, which are discounts.
bool is_percentage(const JFP& accepted);

/// Whether its payments are owed rather than paid: they become a commitment or a loan.
bool is_on_credit(const FPF& form);

/// Whether the document has had the completion or the closing that settles or defers its payments: one that joins it
/// afterwards, in the modification mode, is born as that closing would have left it, and no loan is made for it then.
bool is_past_closing(const FACJ& document);
Text<1> state_after_closing(const FPF& form);
inline constexpr auto no_loan_after_closing = "Forma de Pago de Prestamo no se Permite en Modificacion";

} // namespace zolta::lines
