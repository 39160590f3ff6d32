#include "runtime/db/transaction.h"

#include <algorithm>
#include <iostream>
#include <utility>

#include "runtime/db/session.h"

namespace zolta::db {
namespace {

enum class When { ended, committed, committing, rolled_back, done };

struct Deferred {
    std::function<void()> action;
    When when;
};

thread_local std::vector<Deferred> deferred;

/// What was raised in a transaction begun ahead, until one takes it over.
thread_local std::vector<Deferred> raised_ahead;

/// Each open transaction keeps in the session, as its mark, how many actions were waiting when it began.
int depth() { return Session::current().depth(); }

void run(const Deferred& each) noexcept
{
    try {
        each.action();
    } catch (const std::exception& error) {
        std::cerr << "zolta: " << error.what() << '\n';
    }
}

/// The session has ended a transaction.
void end_level() noexcept
{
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

std::vector<Deferred> raised_since(std::size_t place)
{
    const auto raised = deferred.begin() + static_cast<std::ptrdiff_t>(place);
    std::vector<Deferred> taken(std::make_move_iterator(raised), std::make_move_iterator(deferred.end()));
    deferred.erase(raised, deferred.end());
    return taken;
}

/// What was raised in work that is rolled back: its undoing runs, the latest first, and what waited for a commit
/// goes.
void undo(std::vector<Deferred> undone) noexcept
{
    for (auto each = undone.rbegin(); each != undone.rend(); ++each)
        if (each->when == When::rolled_back)
            run(*each);
    for (Deferred& each : undone)
        if (each.when == When::ended)
            defer(std::move(each.action), When::ended);
}

} // namespace

Transaction::Transaction() { Session::current().begin(deferred.size()); }

Transaction::Transaction(BegunAhead)
{
    took_over_ = depth() == 0 && Session::current().take_over(deferred.size());
    if (!took_over_)
        Session::current().begin(deferred.size());
    if (took_over_)
        for (Deferred& each : std::exchange(raised_ahead, {}))
            deferred.push_back(std::move(each));
}

void Transaction::run_committing_actions()
{
    if (depth() != 1)
        return;
    // An action may raise another of its kind, which runs after it; each runs once.
    for (std::size_t each = 0; each < deferred.size(); ++each)
        if (deferred[each].when == When::committing) {
            deferred[each].when = When::done;
            const auto action = deferred[each].action;
            action();
        }
}

void Transaction::commit()
{
    run_committing_actions();
    Session::current().commit();
    open_ = false;
    end_level();
}

std::exception_ptr Transaction::commit_and_begin(const std::function<void()>& next)
{
    if (depth() != 1) {
        commit();
        return {};
    }
    run_committing_actions();
    const std::size_t raised = deferred.size();
    std::exception_ptr refusal = Session::current().commit_and_begin(next); // the work stays open if it throws
    std::vector<Deferred> ahead = raised_since(raised);
    open_ = false;
    end_level();
    if (refusal)
        undo(std::move(ahead));
    else
        raised_ahead = std::move(ahead);
    return refusal;
}

Transaction::~Transaction()
{
    if (!open_)
        return;
    const std::size_t mark = Session::current().mark();
    Session::current().roll_back();
    undo(raised_since(mark));
    end_level();
}

bool in_transaction() { return depth() > 0; }

void drop_ahead() noexcept
{
    if (!in_transaction() && Session::current().drop_ahead())
        undo(std::exchange(raised_ahead, {}));
}

void after_transaction(std::function<void()> action) { defer(std::move(action), When::ended); }

void after_commit(std::function<void()> action) { defer(std::move(action), When::committed); }

void before_commit(std::function<void()> action) { defer(std::move(action), When::committing); }

void on_rollback(std::function<void()> action) { defer(std::move(action), When::rolled_back); }

} // namespace zolta::db
