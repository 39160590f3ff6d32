// The least that the database can be asked to do for the rows that a procedure leaves on a `Stage`: a read of what
// the rows depend on, then each row written once in its transaction, with what is the same for every row spelt out
// and what is the same for many written by one statement. A transaction's statements travel together, but for a
// closing's documents, each of which the closing must be able to leave undone alone: each has a trip of its own.
// They check nothing, look nothing up and print nothing.
#pragma once

#include "bare_connection.h"

namespace bench {

void bare_balance(BareConnection& database);
void bare_closing(BareConnection& database);
void bare_posting(BareConnection& database);

} // namespace bench
