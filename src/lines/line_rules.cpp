/*
 * Answers what state a document is in and how its items and payments are to be treated, for the
 * forms and the counter alike. `lock_in_state` locks the stored row and leaves the verdict to
 * `in_state`, which callers that already hold the lock can use directly.
 */
#include "lines/line_rules.h"

#include "frame/codes.h"
#include "runtime/ui/message.h"

namespace zolta::lines {

std::optional<FACJ> lock_in_state(const FACJ& document, std::string_view state)
{
    return in_state(db::lock<FACJ>(document.CNSFACJ), document, state);
}

std::optional<FACJ> in_state(std::optional<FACJ> stored, const FACJ& document, std::string_view state)
{
    const bool annulled = stored && is_annulled(*stored);
    if (stored && stored->ESTADO == state && !annulled)
        return stored;
    // Annulment is named first, whatever state was expected. A row that no longer exists gets one
    // of the two state messages.
    const auto fate = annulled                        ? " fue anulada"
                      : state == document_state::open ? " ya no está abierta"
                                                      : " cambió de estado";
    ui::message(concat("La Factura ", document.FACTURA, fate), "Atienda el Mensaje", ui::Icon::warning);
    return std::nullopt;
}

int next_item_number(const FACJ& document)
{
    // Gaps are not filled: a document with items 1, 2 and 5 gets 6.
    return db::value<int>("SELECT MAX(ITEM_F) FROM FAIJ WHERE CNSFACJ = ?", document.CNSFACJ) + 1;
}

bool is_article(const FAIJ& item) { return alike(item.TIPO_P, item_kind::article); }

bool is_percentage(const JFP& accepted) { return accepted.IND_PORCTJ == "1"; }

bool is_on_credit(const FPF& form)
{
    return alike(form.TIPO_FP, payment_kind::commitment) || alike(form.TIPO_FP, payment_kind::loan);
}

bool is_past_closing(const FACJ& document)
{
    return document.ESTADO == document_state::complete || document.ESTADO == document_state::closed;
}

Text<1> state_after_closing(const FPF& form)
{
    return alike(form.TIPO_FP, payment_kind::commitment) ? payment_state::deferred : payment_state::settled;
}

} // namespace zolta::lines
