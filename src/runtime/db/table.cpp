/*
 * Builds a table's description as its columns are declared, so that the SELECT list and both
 * INSERT texts are ready before any query needs them. Declared fields point into one blank row,
 * and lookups by address shift them onto the caller's row. Columns come before the keys that name
 * them, because key names are resolved against the columns declared so far.
 */
#include "runtime/db/table.h"

#include <algorithm>
#include <stdexcept>

namespace zolta::db {

Table::Table(std::string name, Row (*make)()) : name_{std::move(name)}, make_{make}, blank_{make()} {}

namespace {

void add_inserted(Insertion& insertion, std::string_view name, std::size_t at)
{
    const bool first = insertion.at.empty();
    insertion.columns.append(first ? "" : ", ").append(name);
    // Later marks go in just before the closing parenthesis: "(?)" becomes "(?, ?)".
    insertion.marks.insert(insertion.marks.empty() ? 0 : insertion.marks.size() - 1, first ? "(?" : ", ?");
    if (first)
        insertion.marks += ')';
    insertion.at.push_back(at);
}

} // namespace

void Table::append(std::string_view name, Variable field, bool is_identity)
{
    select_list_ += concat(columns_.empty() ? "" : ", ", name_, ".", name);
    // The size is read before the push below, so it is the new column's own index.
    if (!is_identity)
        add_inserted(inserted_, name, columns_.size());
    add_inserted(every_inserted_, name, columns_.size());
    columns_.push_back({std::string{name}, field});
}

void Table::add_column(std::string_view name, Variable field) { append(name, field, false); }

void Table::add_identity(std::string_view name, Variable field)
{
    append(name, field, true);
    // Replaces any key set earlier, since `is_identity` compares with the first key column.
    primary_key_ = {columns_.back()};
    has_identity_ = true;
}

void Table::set_primary_key(std::string_view columns)
{
    for (const std::string& name : names_in(columns))
        primary_key_.push_back(column(name));
}

void Table::add_key(const char* name, const char* columns, bool unique, const char* condition)
{
    keys_.push_back({name, columns, unique, condition});
}

const Column& Table::column(std::string_view name) const
{
    const auto found = std::ranges::find(columns_, name, &Column::name);
    if (found == columns_.end())
        throw std::logic_error{concat(name_, " has no column ", name)};
    return *found;
}

const Column& Table::column(const void* row, const void* field_of_row) const
{
    // The address must be that of a declared field in `row`.
    return *std::ranges::find(columns_, field_of_row, [&](const Column& each) { return field(each, row).address(); });
}

std::vector<std::string> names_in(std::string_view list)
{
    std::vector<std::string> names;
    while (!list.empty()) {
        // Without a comma, `find` gives `npos`, cut here to the rest of the list. "CAJA, TURNO"
        // ends first at 4, leaving " TURNO" to be trimmed; a trailing comma adds no empty name.
        const auto end = std::min(list.find(','), list.size());
        names.emplace_back(trim(list.substr(0, end)));
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return names;
}

std::string listed(const std::vector<Column>& columns, std::string_view suffix, std::string_view separator)
{
    std::string list;
    for (const Column& column : columns)
        list.append(list.empty() ? "" : separator).append(column.name).append(suffix);
    return list;
}

} // namespace zolta::db
