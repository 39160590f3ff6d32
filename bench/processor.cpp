#include "processor.h"

#include <libpq-fe.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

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
    const std::unique_ptr<PGconn, decltype(&PQfinish)> connection{PQconnectdb(address), PQfinish};
    const std::unique_ptr<PGresult, decltype(&PQclear)> result{
        PQexec(connection.get(), "SELECT pid FROM pg_stat_activity "
                                 "WHERE backend_type = 'client backend' AND pid <> pg_backend_pid()"),
        PQclear};
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK)
        return {};
    std::vector<pid_t> processes;
    for (int row = 0; row < PQntuples(result.get()); ++row) {
        const pid_t process = std::stoi(PQgetvalue(result.get(), row, 0));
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
