#pragma once

#include "platform/dicta.h"
#include "runtime/ui/list.h"

namespace zolta::frame {

/// A payment with its form of payment, which is blank when there is none.
struct ListedPayment : FAF {
    FPF form;
};

/// For the lists' computed columns.
Text<20> payment_description(const ListedPayment& payment);
Decimal item_value(const FAIJ& item);

/// The columns that the windows over past documents have in common; `more` are a window's own.
ui::ListColumns<ListedPayment> payment_columns();
ui::ListColumns<FAIJ> item_columns(const ui::ListColumns<FAIJ>& more = {});

/// A list of documents, and lists of the payments and the items of the highlighted one. Each window gives its own
/// columns, sets the condition and order of `documents`, and places the three controls.
class DocumentLists {
public:
    DocumentLists(const ui::ListColumns<FACJ>& document_columns, const ui::ListColumns<ListedPayment>& payment_columns,
                  const ui::ListColumns<FAIJ>& item_columns);

    /// Runs after the lists have followed the highlight.
    void on_select(ui::Action action) { on_select_ = std::move(action); }

    /// Reads all three again.
    void reload() { documents.reload(); }

    /// The highlighted document; blank when there is none.
    const FACJ& document() const { return document_; }

    /// The name that it carries, or else its third party's; none for an affiliate.
    const Text<25>& name() const { return name_; }

    Decimal balance() const { return document_.TOTAL_FRA - document_.VALOR_PAGADO; }

    /// Each payment counted by its form's `sign_of`.
    Decimal payments_total() const;

    /// All the items, whatever their nature.
    Decimal items_total() const;

    ui::Browse<FACJ> documents;       // "?Browse:1"
    ui::List<ListedPayment> payments; // "?List:2"
    ui::List<FAIJ> items;             // "?List"

private:
    void follow();

    FACJ document_;
    Text<25> name_;
    ui::Action on_select_;
};

} // namespace zolta::frame
