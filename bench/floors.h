// The least that the database can be asked to do for the rows that a procedure leaves on a `Stage`: it reads what the
// rows depend on, then writes each row once in its transaction, those that are alike in one statement, with all that
// is the same for every row spelt out. A transaction's statements travel together, in one round trip, but for those of
// each document of a closing, which has a trip of its own: the closing must be able to leave any one document undone
// and go on with the others. They check nothing, look nothing up and print nothing.
#pragma once

#include <functional>

#include "bare_connection.h"

namespace zolta::bench {

/// Told, where it is given, how many of the run's documents are done before each trip that works on some of them, and
/// that all are before the trip that ends the run.
using Progress = std::function<void(std::size_t done, std::size_t of)>;

void bare_balance(BareConnection& database);
void bare_closing(BareConnection& database, const Progress& progress);
void bare_posting(BareConnection& database, const Progress& progress);
void bare_generation(BareConnection& database, const Progress& progress);

} // namespace zolta::bench
