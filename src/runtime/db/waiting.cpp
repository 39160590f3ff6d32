#include "runtime/db/waiting.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include <poll.h>

namespace zolta::db {
namespace {

std::atomic<long> seconds_to_give_up = 20;

std::mutex waiter_mutex;
std::function<Waited(const Waiting&)> installed;

} // namespace

void give_up_after(std::chrono::seconds time) { seconds_to_give_up = std::max<long>(time.count(), 4); }

std::chrono::seconds give_up_time() { return std::chrono::seconds{seconds_to_give_up.load()}; }

void on_waiting(std::function<Waited(const Waiting&)> waiter)
{
    const std::scoped_lock lock{waiter_mutex};
    installed = std::move(waiter);
}

Waited wait_for(const Waiting& waiting)
{
    const auto waiter = (std::scoped_lock{waiter_mutex}, installed);
    return waiter ? waiter(waiting) : *wait_blocking(waiting);
}

std::optional<Waited> wait_blocking(const Waiting& waiting, std::optional<std::chrono::milliseconds> at_most)
{
    using namespace std::chrono;
    const auto started = Waiting::Clock::now();
    for (;;) {
        const auto now = Waiting::Clock::now();
        if (waiting.until && now >= *waiting.until)
            return Waited::timed_out;
        if (at_most && now - started >= *at_most)
            return std::nullopt;
        auto left = milliseconds::max();
        if (waiting.until)
            left = ceil<milliseconds>(*waiting.until - now);
        if (at_most)
            left = std::min(left, ceil<milliseconds>(started + *at_most - now));
        const auto [socket, writing] = waiting.socket();
        pollfd watched{.fd = socket, .events = static_cast<short>(writing ? POLLOUT : POLLIN), .revents = 0};
        const int timeout = left == milliseconds::max() ? -1 : static_cast<int>(std::max<long>(left.count(), 0));
        if (socket < 0 || poll(&watched, 1, timeout) != 0)
            if (waiting.progress()) // a broken socket is over too: the library tells what broke it
                return Waited::over;
    }
}

} // namespace zolta::db
