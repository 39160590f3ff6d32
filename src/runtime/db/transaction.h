#pragma once

#include <functional>

namespace db {

/// Rolls back unless committed. An inner one is a savepoint, which can be undone alone.
/// Beginning one, or a statement inside it, waits one second for a lock and then throws a busy `db::Error`.
/// A refused statement spoils the innermost one: until that is rolled back, nothing more runs and its commit throws.
/// Work that is to go on after a refusal puts the step that may fail in a transaction of its own.
class Transaction {
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    bool open_ = true;
};

bool in_transaction();

/// Runs `action` when this thread's outermost transaction has ended, either way; at once when there is none.
/// It is how a message waits until no lock is held.
void after_transaction(std::function<void()> action);

/// The same, but `action` is dropped when the work that it was raised in is rolled back.
void after_commit(std::function<void()> action);

/// Runs `action` inside this thread's outermost transaction just before it commits, so that what it sends travels
/// with the commit; dropped when the work that it was raised in is rolled back. At once when there is none.
void before_commit(std::function<void()> action);

/// Runs `action` when the work that it was raised in is rolled back, the latest first; dropped when the outermost
/// transaction commits. It is how a thread forgets what it counted inside work that is undone.
void on_rollback(std::function<void()> action);

} // namespace db
