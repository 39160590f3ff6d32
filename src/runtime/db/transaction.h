#pragma once

#include <exception>
#include <functional>

namespace zolta::db {

/// Rolls back unless committed. An inner one is a savepoint, which can be undone alone.
/// Beginning one, or a statement inside it, waits one second for a lock and then throws a busy `db::Error`.
/// A refused statement spoils the innermost one: until that is rolled back, nothing more runs and its commit throws.
/// Work that is to go on after a refusal puts the step that may fail in a transaction of its own.
class Transaction {
public:
    /// `Transaction{db::begun_ahead}` takes over the transaction that `commit_and_begin` began, when one waits. Its
    /// caller takes it over or drops it before sending anything else: any other beginning, or a statement sent outside
    /// a transaction, is a fault that rolls it back and is refused with a `std::logic_error`.
    Transaction();
    struct BegunAhead {};
    explicit Transaction(BegunAhead);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

    /// Commits, and in the same trip begins the next transaction with what `next` sends: its reads and what it
    /// draws travel behind the commit. Throws, the work not committed, when the commit fails. When what `next` sent
    /// was refused after the commit had gone through, the next transaction is rolled back and the refusal returned,
    /// for the step that it belongs to. Only the outermost transaction begins one; an inner one just commits.
    std::exception_ptr commit_and_begin(const std::function<void()>& next);

    /// Whether this one took over a transaction begun ahead, with what was read in it.
    bool took_over() const { return took_over_; }

private:
    void run_committing_actions();

    bool open_ = true;
    bool took_over_ = false;
};

inline constexpr Transaction::BegunAhead begun_ahead;

/// Rolls back the transaction that `commit_and_begin` began, if nobody took it over: no lock waits while a person
/// thinks.
void drop_ahead() noexcept;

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

} // namespace zolta::db
