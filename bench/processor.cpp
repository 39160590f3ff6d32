#include "processor.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "bare_connection.h"
#include "runtime/values/values.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

std::vector<pid_t> own_threads()
{
    std::vector<pid_t> threads;
    for (const fs::directory_entry& task : fs::directory_iterator{"/proc/self/task"})
        threads.push_back(std::stoi(task.path().filename()));
    return threads;
}

/// The server's processes for the connections open now, when the server runs on this machine. Its own workers, which
/// clean and write its tables in the background, are left to run where they will: on the processor of the run, they
/// took its time from whichever side was being timed.
std::vector<pid_t> server_connections()
{
    const char* address = std::getenv("ZOLTA_TEST_SERVER");
    if (!address)
        return {};
    std::vector<pid_t> processes;
    for (const BareConnection::Row& row : BareConnection::to(address)->run(
             "SELECT pid FROM pg_stat_activity WHERE backend_type = 'client backend' AND pid <> pg_backend_pid()")) {
        const auto process = static_cast<pid_t>(row[0].number());
        std::ifstream name{concat("/proc/", process, "/comm")};
        if (std::string word; name >> word && word == "postgres")
            processes.push_back(process);
    }
    return processes;
}

} // namespace

OneProcessor::OneProcessor() : server_{server_connections()}
{
    sched_getaffinity(0, sizeof before_, &before_);
    if (!server_.empty())
        sched_getaffinity(server_.front(), sizeof server_before_, &server_before_);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    const int refused = hold(own_threads(), one), server_refused = hold(server_, one);
    if (refused != 0 || server_refused != 0) {
        let_go();
        throw std::runtime_error{concat("the run cannot be held to one processor: ",
                                        std::strerror(refused != 0 ? refused : server_refused))};
    }
}

OneProcessor::~OneProcessor() { let_go(); }

void OneProcessor::let_go()
{
    hold(own_threads(), before_);
    hold(server_, server_before_);
}

int OneProcessor::hold(const std::vector<pid_t>& tasks, const cpu_set_t& processors)
{
    int refused = 0;
    for (const pid_t task : tasks)
        if (sched_setaffinity(task, sizeof processors, &processors) != 0 && errno != ESRCH && refused == 0)
            refused = errno;
    return refused;
}

} // namespace bench
