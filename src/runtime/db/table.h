#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/values/values.h"

namespace zolta::db {

struct Column {
    std::string name;
    Variable field; // of the table's blank row
};

/// What an insert names: its columns, a row's marks for them, and where they stand among the table's columns.
struct Insertion {
    std::string columns;           // "CAJA, TURNO"
    std::string marks;             // "(?, ?)"
    std::vector<std::size_t> at{}; // of each, in `Table::columns()`
};

struct Key {
    std::string name;
    std::string columns;
    bool unique = false;
    std::string condition{}; // of a partial index
};

/// All that the database layer knows of a table. Rows are handed to it by address.
class Table {
public:
    using Row = std::shared_ptr<void>;

    Table(std::string name, Row (*make)());

    /// The declaration, one call for each column or key. A column is given as its field of `blank()`.
    void add_column(std::string_view name, Variable field);
    void add_identity(std::string_view name, Variable field);
    void set_primary_key(std::string_view columns);
    void add_key(const char* name, const char* columns, bool unique = false, const char* condition = "");

    const std::string& name() const { return name_; }
    const std::vector<Column>& columns() const { return columns_; }
    const std::vector<Column>& primary_key() const { return primary_key_; }
    const std::vector<Key>& keys() const { return keys_; }
    bool has_identity() const { return has_identity_; }
    bool is_identity(const Column& column) const { return has_identity_ && column.name == primary_key_[0].name; }

    /// Every column, qualified with the table's name, as a SELECT lists them.
    const std::string& select_list() const { return select_list_; }

    /// The columns that an insert names: the identity only when it is given.
    const Insertion& insertion(bool with_identity) const { return with_identity ? every_inserted_ : inserted_; }

    const Column& column(std::string_view name) const;

    /// The column that `field`, a field of `row`, belongs to.
    const Column& column(const void* row, const void* field) const;

    Variable field(const Column& column, const void* row) const { return column.field.moved(blank_.get(), row); }

    void* blank() const { return blank_.get(); }
    Row make() const { return make_(); }

private:
    void append(std::string_view name, Variable field, bool is_identity);

    std::string name_;
    Row (*make_)();
    Row blank_;
    std::vector<Column> columns_;
    std::vector<Column> primary_key_;
    std::vector<Key> keys_;
    std::string select_list_;
    Insertion inserted_, every_inserted_;
    bool has_identity_ = false;
};

/// The names in a list such as "CAJA, TURNO".
std::vector<std::string> names_in(std::string_view list);

/// The names of `columns`, each followed by `suffix`, with `separator` between them.
std::string listed(const std::vector<Column>& columns, std::string_view suffix = "", std::string_view separator = ", ");

/// A struct that is the row of a table.
template <class T>
concept Record = requires(T row)
{
    T::table().make();
};

} // namespace zolta::db
