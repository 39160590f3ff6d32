#include "runtime/db/pages.h"

#include <algorithm>

namespace zolta::db {

Pages::Pages(const Table& table, Sql condition, std::string_view order)
    : table_{&table}, condition_{std::move(condition)}
{
    for (const std::string& name : names_in(order))
        order_.push_back(table.column(name));
    for (const Column& column : table.primary_key())
        if (std::ranges::find(order_, column.name, &Column::name) == order_.end())
            order_.push_back(column);
}

std::vector<Value> Pages::position_of(const void* row) const
{
    std::vector<Value> position;
    for (const Column& column : order_)
        position.push_back(table_->field(column, row).get());
    return position;
}

std::vector<Table::Row> Pages::read(Direction direction, const std::vector<Value>& position, int size,
                                    bool inclusive) const
{
    const bool forward = direction == Direction::forward;

    Sql clauses{"WHERE"};
    if (!position.empty()) {
        const std::vector<Column> columns(order_.begin(), order_.begin() + std::ssize(position));
        std::string marks = "?";
        for (std::size_t more = 1; more < position.size(); ++more)
            marks += ", ?";
        clauses.text +=
            concat(" (", listed(columns), ") ", forward ? ">" : "<", inclusive ? "=" : "", " (", marks, ") AND");
        clauses.values = position;
    }
    clauses += condition_.text.empty() ? Sql{"1 = 1"} : Sql{"("} + condition_ + Sql{")"};
    // The size is kept from the planner. Knowing it, PostgreSQL walks the order's index in the hope of soon filling the
    // page, and the open or recent documents that a list wants lie at the far end of years of others.
    clauses += Sql{concat("ORDER BY ", listed(order_, forward ? "" : " DESC"), " LIMIT (SELECT ", size, ")")};

    std::vector<Table::Row> rows;
    detail::select(*table_, nullptr, clauses, [&] { return rows.emplace_back(table_->make()).get(); });
    return rows;
}

} // namespace zolta::db
