#include "runtime/db/transaction.h"

#include <algorithm>
#include <iostream>
#include <utility>

#include "runtime/db/session.h"

namespace db {
namespace {

enum class When { ended, committed, committing, rolled_back, done };

struct Deferred {
    std::function<void()> action;
    When when;
};

thread_local std::vector<Deferred> deferred;

/// For each open transaction, from the outermost, how many actions were waiting when it began.
thread_local std::vector<std::size_t> levels;

int depth() { return static_cast<int>(levels.size()); }

void run(const Deferred& each) noexcept
{
    try {
        each.action();
    } catch (const std::exception& error) {
        std::cerr << "zolta: " << error.what() << '\n';
    }
}

void end_level() noexcept
{
    levels.pop_back();
    if (in_transaction())
        return;
    for (const Deferred& each : std::exchange(deferred, {}))
        if (each.when == When::ended || each.when == When::committed)
            run(each);
}

void defer(std::function<void()> action, When when)
{
    if (in_transaction())
        deferred.push_back({std::move(action), when});
    else if (when != When::rolled_back)
        action();
}

/// What was raised in the innermost transaction, which is being rolled back: its undoing runs, the latest first,
/// and what waited for a commit goes.
void undo_level() noexcept
{
    const auto raised = deferred.begin() + static_cast<std::ptrdiff_t>(levels.back());
    std::vector<Deferred> undone(raised, deferred.end());
    deferred.erase(raised, deferred.end());
    for (auto each = undone.rbegin(); each != undone.rend(); ++each)
        if (each->when == When::rolled_back)
            run(*each);
    for (Deferred& each : undone)
        if (each.when == When::ended)
            deferred.push_back(std::move(each));
}

} // namespace

Transaction::Transaction()
{
    Session::current().begin(depth());
    levels.push_back(deferred.size());
}

void Transaction::commit()
{
    if (depth() == 1) {
        // An action may raise another of its kind, which runs after it; each runs once.
        for (std::size_t each = 0; each < deferred.size(); ++each)
            if (deferred[each].when == When::committing) {
                deferred[each].when = When::done;
                const auto action = deferred[each].action;
                action();
            }
    }
    Session::current().commit(depth() - 1);
    open_ = false;
    end_level();
}

Transaction::~Transaction()
{
    if (!open_)
        return;
    Session::current().roll_back(depth() - 1);
    undo_level();
    end_level();
}

bool in_transaction() { return !levels.empty(); }

void after_transaction(std::function<void()> action) { defer(std::move(action), When::ended); }

void after_commit(std::function<void()> action) { defer(std::move(action), When::committed); }

void before_commit(std::function<void()> action) { defer(std::move(action), When::committing); }

void on_rollback(std::function<void()> action) { defer(std::move(action), When::rolled_back); }

} // namespace db
