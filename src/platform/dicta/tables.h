// The row of each table as a struct of the table's name, a field a column.
#pragma once

#include "runtime/db/table.h"

#define TABLE(name)                                                                                                    \
    struct name {                                                                                                      \
        static const db::Table& table();
#define COLUMN(name, Type) Type name{};
#define IDENTITY(name) int name{};
#define IDENTITY_AS(name, sql_name) int name{};
#define PRIMARY_KEY(...)
#define UNIQUE_KEY(...)
#define KEY(...)
#define PARTIAL_KEY(...)
#define END_TABLE                                                                                                      \
    }                                                                                                                  \
    ;

namespace zolta {

#include "platform/dicta/tables.def"

} // namespace zolta
