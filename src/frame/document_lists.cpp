/*
 * Keeps lists of payments and items in step with the highlighted document. Selecting a document
 * runs `follow`, which copies it, reads its rows and fills both lists before the window's own
 * action runs. The totals are added up from the rows in the lists, so they belong to the document
 * last followed.
 */
#include "frame/document_lists.h"

#include "frame/codes.h"
#include "frame/party_name.h"

namespace zolta::frame {

Text<20> payment_description(const ListedPayment& payment) { return payment.form.DESCRIPCION; }

Decimal item_value(const FAIJ& item) { return item.Q_FACTURA * item.PRECIO; }

ui::ListColumns<ListedPayment> payment_columns()
{
    return {{"Pago", &ListedPayment::FORMAPAGO, "s16"},
            {"Descripción", payment_description, "s20"},
            {"Valor", &ListedPayment::VALOR, "n-13.2"},
            {"Fecha", &ListedPayment::FEC_APERT, "d6."},
            {"Pagare/Comprobante", &ListedPayment::N_CBTE, "s16"}};
}

// A window's own columns go after the seven common ones.
ui::ListColumns<FAIJ> item_columns(const ui::ListColumns<FAIJ>& more)
{
    ui::ListColumns<FAIJ> columns{{"Item", &FAIJ::ITEM_F, "n04"},
                                  {"Referencia", &FAIJ::ARTICULO, "s16"},
                                  {"Descripcion", &FAIJ::DESCRIPCION, "s50"},
                                  {"Cantidad", &FAIJ::Q_FACTURA, "n9.2"},
                                  {"Precio", &FAIJ::PRECIO, "n13.2"},
                                  {"Total", item_value, "n-15.2"},
                                  {"NroInventario", &FAIJ::NROINVENT, "s16"}};
    columns.insert(columns.end(), more.begin(), more.end());
    return columns;
}

DocumentLists::DocumentLists(const ui::ListColumns<FACJ>& document_columns,
                             const ui::ListColumns<ListedPayment>& payment_columns,
                             const ui::ListColumns<FAIJ>& item_columns)
    : documents{"?Browse:1", document_columns}, payments{"?List:2", payment_columns}, items{"?List", item_columns}
{
    // The callback holds `this`, so the object must stay where it was built.
    documents.on_select([this] { follow(); });
}

void DocumentLists::follow()
{
    document_ = documents.empty() ? FACJ{} : *documents.current();
    // Cleared before the reads, so that a failure can't leave the previous document's name.
    name_.clear();
    // The rows are gathered here first, so the lists never show a half-read document. If a read
    // fails, both are emptied, the error goes on to the caller and the window's action does not
    // run.
    std::vector<ListedPayment> paid;
    std::vector<FAIJ> sold;
    try {
        if (!documents.empty()) {
            name_ = party_name(document_);
            for (const FAF& payment : db::select<FAF>("WHERE CNSFACJ = ? ORDER BY CNSFAF", document_.CNSFACJ))
                paid.push_back({payment, db::find_or_blank<FPF>(payment.FORMAPAGO)});
            sold = db::select<FAIJ>("WHERE CNSFACJ = ? ORDER BY ITEM_F", document_.CNSFACJ);
        }
    } catch (const db::Error&) {
        payments.assign({}); // rather than another document's
        items.assign({});
        throw;
    }
    payments.assign(std::move(paid));
    items.assign(std::move(sold));
    if (on_select_)
        on_select_();
}

Decimal DocumentLists::payments_total() const
{
    // Payments of 100 in a debit form and 20 in a credit form give 80. A payment whose form isn't
    // found has a blank one, and counts as 0.
    Decimal total;
    for (const ListedPayment& payment : payments.rows())
        total += sign_of(payment.form) * payment.VALOR;
    return total;
}

Decimal DocumentLists::items_total() const
{
    Decimal total;
    for (const FAIJ& item : items.rows())
        total += item_value(item);
    return total;
}

} // namespace zolta::frame
