/*
 * Copies whole tables into memory, compares two copies field by field, and writes a copy back to
 * the database. The constructor fills rows_, and the other methods skip a table whose rows are
 * equal before doing any further work on it. Values are held by position, in the order of
 * table.columns(), which both the naming of fields and the inserts rely on.
 */
#include "support/snapshot.h"

#include <limits>

#include "runtime/db/pages.h"
#include "suite/dicta/tables.h"

namespace zolta::support {
namespace {

using Rows = std::vector<std::vector<Value>>;

Rows rows_of(const db::Table& table)
{
    constexpr int all = std::numeric_limits<int>::max();
    Rows rows;
    for (const db::Table::Row& stored : db::Pages{table}.read(db::Pages::Direction::forward, {}, all)) {
        rows.emplace_back();
        for (const db::Column& column : table.columns())
            rows.back().push_back(table.field(column, stored.get()).get());
    }
    return rows;
}

/// The place and the value of each field that is not blank.
using Fields = std::set<std::pair<std::string, std::string>>;

Fields fields_of(const db::Table& table, const Rows& rows)
{
    const std::vector<db::Column>& columns = table.columns();
    Fields fields;
    for (const std::vector<Value>& row : rows) {
        std::string place = table.name();
        // The key's position comes from subtracting addresses, so table.column must return an
        // element of the same vector that table.columns() gives.
        for (const db::Column& key : table.primary_key())
            place += concat(" ", row[&table.column(key.name) - columns.data()]);
        for (std::size_t at = 0; at < columns.size(); ++at)
            if (!row[at].empty())
                fields.emplace(place + " " + columns[at].name, row[at].text());
    }
    return fields;
}

void insert(const db::Table& table, const std::vector<Value>& row)
{
    db::Sql statement{concat("INSERT INTO ", table.name(), " (", db::listed(table.columns()), ") VALUES (")};
    // The last value is told by its address, since an equal value may stand earlier in the row;
    // three columns give "?,?,?)".
    for (const Value& value : row)
        statement += {&value == &row.back() ? "?)" : "?,", value};
    db::execute(statement);
}

} // namespace

Snapshot::Snapshot()
{
    for (const db::Table* table : dicta::tables())
        rows_[table] = rows_of(*table);
}

std::set<std::string> Snapshot::changes_since(const Snapshot& earlier) const
{
    std::set<std::string> changes;
    const auto note = [&](const Fields& fields, const Fields& others, const char* sign) {
        for (const auto& field : fields)
            if (!others.contains(field))
                changes.insert(concat(field.first, sign, field.second));
    };
    for (const auto& [table, rows] : rows_) {
        if (rows == earlier.rows_.at(table))
            continue;
        // A value changed from 1 to 2 is missing from after, which gives "-1", and its successor
        // is missing from before, which gives "+2".
        const Fields before = fields_of(*table, earlier.rows_.at(table)), after = fields_of(*table, rows);
        note(before, after, " -");
        note(after, before, " +");
    }
    return changes;
}

void Snapshot::restore() const
{
    db::Transaction transaction;
    for (const auto& [table, rows] : rows_) {
        if (rows == rows_of(*table))
            continue;
        db::execute("DELETE FROM " + table->name());
        for (const std::vector<Value>& row : rows)
            insert(*table, row);
    }
    transaction.commit();
}

} // namespace zolta::support
