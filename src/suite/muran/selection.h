#pragma once

#include "platform/dicta.h"
#include "runtime/ui/list.h"

namespace zolta::muran {

/// All that tells one selection window from another.
struct Selection {
    std::string title;
    const db::Table* table;
    std::vector<ui::Heading> columns;
    db::Sql range;
    /// The list's orders, by name; the first is by the code, and starts at the code in the table's buffer.
    std::vector<std::pair<std::string, std::string>> orders;
};

/// Shows the list. With the select request, a chosen row is left in its table's buffer and the answer is completed.
void show(const Selection& selection);

/// `code` lists the columns of the order by code; with a `name` column the list can be ordered by that too.
template <db::Record T>
void offer(std::string title, const ui::ListColumns<T>& columns, std::string code, std::string name = {},
           db::Sql range = {})
{
    Selection selection{std::move(title),
                        &T::table(),
                        {columns.begin(), columns.end()},
                        std::move(range),
                        {{"Por &Código", std::move(code)}}};
    if (!name.empty())
        selection.orders.emplace_back("Por &Nombre", std::move(name));
    show(selection);
}

} // namespace zolta::muran
