// The least that the database can be asked to do for the rows that a procedure leaves on a `Stage`: one query, then
// each row written once in its transaction, by prepared statements in which all that is the same for every row is
// already spelt out. They check nothing, look nothing up and print nothing.
#pragma once

#include "bare_connection.h"

namespace bench {

void bare_balance(BareConnection& database);
void bare_closing(BareConnection& database);
void bare_posting(BareConnection& database);

} // namespace bench
