#include "runtime/db/transaction.h"

#include <algorithm>
#include <iostream>
#include <utility>

#include "runtime/db/session.h"

namespace db {
namespace {

struct Deferred {
    std::function<void()> action;
    bool needs_commit;
};

thread_local std::vector<Deferred> deferred;

/// For each open transaction, from the outermost, how many actions were waiting when it began.
thread_local std::vector<std::size_t> levels;

int depth() { return static_cast<int>(levels.size()); }

void end_level() noexcept
{
    levels.pop_back();
    if (in_transaction())
        return;
    for (const Deferred& each : std::exchange(deferred, {})) {
        try {
            each.action();
        } catch (const std::exception& error) {
            std::cerr << "zolta: " << error.what() << '\n';
        }
    }
}

void defer(std::function<void()> action, bool needs_commit)
{
    if (in_transaction())
        deferred.push_back({std::move(action), needs_commit});
    else
        action();
}

} // namespace

Transaction::Transaction()
{
    Session::current().begin(depth());
    levels.push_back(deferred.size());
}

void Transaction::commit()
{
    Session::current().commit(depth() - 1);
    open_ = false;
    end_level();
}

Transaction::~Transaction()
{
    if (!open_)
        return;
    Session::current().roll_back(depth() - 1);
    const auto raised = deferred.begin() + levels.back();
    deferred.erase(std::remove_if(raised, deferred.end(), std::mem_fn(&Deferred::needs_commit)), deferred.end());
    end_level();
}

bool in_transaction() { return !levels.empty(); }

void after_transaction(std::function<void()> action) { defer(std::move(action), false); }

void after_commit(std::function<void()> action) { defer(std::move(action), true); }

} // namespace db
