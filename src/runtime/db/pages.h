#pragma once

#include "runtime/db/db.h"

namespace zolta::db {

/// The rows of a table that meet a condition, in an order, read a page at a time. Each page starts from the key of a
/// row rather than from a count of rows, so with an index on the order it costs the same wherever it lies.
class Pages {
public:
    enum class Direction { forward, backward };

    /// `order` lists columns, as in "CAJA, FACTURA"; the primary key breaks its ties.
    Pages(const Table& table, Sql condition = {}, std::string_view order = {});

    const std::vector<Column>& order() const { return order_; }

    /// The values of `row` in the order's columns.
    std::vector<Value> position_of(const void* row) const;

    /// Up to `size` rows past `position`, nearest first. The position may give only the order's first columns, or
    /// none to start from an end. `inclusive` also takes the rows that stand on it.
    std::vector<Table::Row> read(Direction direction, const std::vector<Value>& position, int size,
                                 bool inclusive = false) const;

private:
    const Table* table_;
    Sql condition_;
    std::vector<Column> order_;
};

/// Visits the rows that meet `condition` in `order` without holding more than a page of them. `visit` may write.
template <Record T, std::invocable<const T&> Visit>
void for_each(Sql condition, std::string_view order, Visit visit)
{
    constexpr int page_size = 500;
    const Pages pages{T::table(), std::move(condition), order};
    for (std::vector<Value> position;;) {
        const auto page = pages.read(Pages::Direction::forward, position, page_size);
        for (const Table::Row& row : page)
            visit(*static_cast<const T*>(row.get()));
        if (page.size() < page_size)
            return;
        position = pages.position_of(page.back().get());
    }
}

} // namespace zolta::db
