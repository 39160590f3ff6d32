#include "runtime/db/table.h"

#include <algorithm>
#include <stdexcept>

namespace db {

Table::Table(std::string name, Row (*make)()) : name_{std::move(name)}, make_{make}, blank_{make()} {}

void Table::add_column(std::string_view name, Variable field)
{
    select_list_ += concat(columns_.empty() ? "" : ", ", name_, ".", name);
    columns_.push_back({std::string{name}, field});
}

void Table::add_identity(std::string_view name, Variable field)
{
    add_column(name, field);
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
    return *std::ranges::find(columns_, field_of_row, [&](const Column& each) { return field(each, row).address(); });
}

std::vector<std::string> names_in(std::string_view list)
{
    std::vector<std::string> names;
    while (!list.empty()) {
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

} // namespace db
