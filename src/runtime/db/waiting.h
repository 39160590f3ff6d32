#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace zolta::db {

/// How long a server that has gone silent is waited for: the transport of either side gives the connection up after
/// so long without an answer, an acknowledgement or a keepalive, and the workstation then tells the work as lost, as
/// the server undoes it and lets its locks go. Twenty seconds unless set, and at least four; it holds for the
/// connections made after.
void give_up_after(std::chrono::seconds time);
std::chrono::seconds give_up_time();

/// A thread that waits for the server's answer, or for its connection to be made.
struct Waiting {
    using Clock = std::chrono::steady_clock;

    std::string server; // its host, as the user may be told
    Clock::time_point since;
    std::optional<Clock::time_point> until; // when the wait ends by itself, unanswered
    /// The socket to watch, and whether for writing rather than reading. It may change as the wait goes on.
    std::function<std::pair<int, bool>()> socket;
    /// Takes in what the socket has, without blocking; true once the wait is over.
    std::function<bool()> progress;
};

enum class Waited { over, timed_out, abandoned };

/// Who waits for the server, on any thread that does: the windows install one that keeps them painting and lets the
/// user stop waiting. None installed, or empty, the thread blocks until the socket is ready.
void on_waiting(std::function<Waited(const Waiting&)> waiter);

/// Runs the wait through the waiter installed.
Waited wait_for(const Waiting& waiting);

/// Blocks the thread until the wait is over or its time has come; with `at_most`, for no longer than that, and then
/// gives nothing when the wait goes on.
std::optional<Waited> wait_blocking(const Waiting& waiting,
                                    std::optional<std::chrono::milliseconds> at_most = std::nullopt);

} // namespace zolta::db
