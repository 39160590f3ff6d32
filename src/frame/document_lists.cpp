#include "frame/document_lists.h"

#include "frame/codes.h"
#include "frame/party_name.h"

namespace frame {

Text<20> payment_description(const ListedPayment& payment) { return payment.form.DESCRIPCION; }

Decimal item_value(const FAIJ& item) { return item.Q_FACTURA * item.PRECIO; }

DocumentLists::DocumentLists(const ui::ListColumns<FACJ>& document_columns,
                             const ui::ListColumns<ListedPayment>& payment_columns,
                             const ui::ListColumns<FAIJ>& item_columns)
    : documents{"?Browse:1", document_columns}, payments{"?List:2", payment_columns}, items{"?List", item_columns}
{
    documents.on_select([this] { follow(); });
}

void DocumentLists::follow()
{
    document_ = documents.empty() ? FACJ{} : *documents.current();
    name_.clear();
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
    Decimal total;
    for (const ListedPayment& payment : payments.rows())
        total += payment.form.NTZ == nature::debit ? payment.VALOR : -payment.VALOR;
    return total;
}

Decimal DocumentLists::items_total() const
{
    Decimal total;
    for (const FAIJ& item : items.rows())
        total += item_value(item);
    return total;
}

} // namespace frame
