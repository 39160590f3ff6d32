/*
 * Expands the table declarations of tables.def into one describing function per table and collects
 * a pointer to each description in a single list. The collecting happens while static variables
 * are initialised, so the list follows the order of the declarations. Static initialisers in other
 * source files may run earlier and must not count on finding it filled.
 */
#include "suite/dicta/tables.h"

#include "platform/dicta.h"

namespace zolta {

namespace {

std::vector<const db::Table*>& declared()
{
    // Built on the first call, so the list exists before the first declaration enters itself.
    static std::vector<const db::Table*> tables;
    return tables;
}

} // namespace

// Each declaration becomes the function that describes its table, and enters it in the list of all.
#define TABLE(name)                                                                                                    \
    [[maybe_unused]] static const bool name##_is_declared = declared().emplace_back(&name::table());                   \
    const db::Table& name::table()                                                                                     \
    {                                                                                                                  \
        static const db::Table described = [] {                                                                        \
            db::Table table{#name, [] { return db::Table::Row{new name}; }};                                           \
            name& row = *static_cast<name*>(table.blank());
// The member of the blank row stands for the column, and Type is not used here.
#define COLUMN(name, Type) table.add_column(#name, row.name);
#define IDENTITY(name) table.add_identity(#name, row.name);
// For a member named differently from its column: the member is `name`, the column `sql_name`.
#define IDENTITY_AS(name, sql_name) table.add_identity(#sql_name, row.name);
// The columns become one string, so PRIMARY_KEY(k, A, B) passes "A, B", and the name k is dropped.
#define PRIMARY_KEY(name, ...) table.set_primary_key(#__VA_ARGS__);
#define UNIQUE_KEY(name, ...) table.add_key(#name, #__VA_ARGS__, true);
#define KEY(name, ...) table.add_key(#name, #__VA_ARGS__);
#define PARTIAL_KEY(name, condition, ...) table.add_key(#name, #__VA_ARGS__, false, condition);
// Ends the lambda and calls it at once; the static result is built a single time.
#define END_TABLE                                                                                                      \
    return table;                                                                                                      \
    }                                                                                                                  \
    ();                                                                                                                \
    return described;                                                                                                  \
    }

#include "platform/dicta/tables.def"

const std::vector<const db::Table*>& dicta::tables() { return declared(); }

} // namespace zolta
