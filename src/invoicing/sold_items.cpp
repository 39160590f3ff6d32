/*
 * Reads the item lines of one document in the order of ITEM_F; a document without lines gives an
 * empty vector, not an error.
 */
#include "invoicing/sold_items.h"

namespace zolta::invoicing {

std::vector<SoldItem> sold_items(int document)
{
    std::vector<SoldItem> items;
    for (const auto& [code, description, quantity, price] : db::rows<Text<16>, Text<250>, double, double>(
             "SELECT ARTICULO, DESCRIPCION, Q_FACTURA, PRECIO FROM FAIJ WHERE CNSFACJ = ? ORDER BY ITEM_F", document))
        items.push_back({code, description, quantity, price});
    return items;
}

} // namespace zolta::invoicing
