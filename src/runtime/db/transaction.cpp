#include "runtime/db/transaction.h"

#include <iostream>
#include <utility>

#include "runtime/db/session.h"

namespace db {
namespace {

struct Deferred {
    std::function<void()> action;
    int needs_level; // the transaction whose rollback drops it; 0 for none
};

thread_local std::vector<Deferred> deferred;
thread_local int depth = 0;

void run_deferred() noexcept
{
    for (const Deferred& each : std::exchange(deferred, {})) {
        try {
            each.action();
        } catch (const std::exception& error) {
            std::cerr << "zolta: " << error.what() << '\n';
        }
    }
}

void defer(std::function<void()> action, int needs_level)
{
    if (in_transaction())
        deferred.push_back({std::move(action), needs_level});
    else
        action();
}

} // namespace

Transaction::Transaction()
{
    Session::current().begin(depth);
    ++depth;
}

void Transaction::commit()
{
    Session::current().commit(depth - 1);
    open_ = false;
    --depth;
    for (Deferred& each : deferred)
        each.needs_level = std::min(each.needs_level, depth);
    if (depth == 0)
        run_deferred();
}

Transaction::~Transaction()
{
    if (!open_)
        return;
    Session::current().roll_back(--depth);
    std::erase_if(deferred, [](const Deferred& each) { return each.needs_level > depth; });
    if (depth == 0)
        run_deferred();
}

bool in_transaction() { return depth > 0; }

void after_transaction(std::function<void()> action) { defer(std::move(action), 0); }

void after_commit(std::function<void()> action) { defer(std::move(action), depth); }

} // namespace db
