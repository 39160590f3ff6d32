#pragma once

#include <sched.h>
#include <sys/types.h>

#include <vector>

namespace zolta::bench {

/// While it stands, this process's threads, and those that they start, run on one processor, the quietest when it
/// starts, and so do the database server's processes for the connections open then, where the server runs on this
/// machine. It throws when one of them will not be told.
///
/// On a virtual machine a processor's pace changes from one second to the next, and a process that waits for another
/// waits longer when the other has to be woken on a processor of its own: each side of a row met a pace of its own, as
/// its connection's processes happened to land, and a row's figure swung by as much as its bound. On one processor the
/// two sides of a row, taking turns, meet the same pace and wake nobody.
class OneProcessor {
public:
    OneProcessor();
    ~OneProcessor();
    OneProcessor(const OneProcessor&) = delete;
    OneProcessor& operator=(const OneProcessor&) = delete;

private:
    /// Gives the error of the first that will not be told. Those that have ended meanwhile are passed over.
    static int hold(const std::vector<pid_t>& tasks, const cpu_set_t& processors);
    void let_go();

    cpu_set_t before_{}, server_before_{};
    std::vector<pid_t> server_;
};

} // namespace zolta::bench
