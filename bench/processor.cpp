#include "processor.h"

#include <libpq-fe.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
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

/// The process that started the server's process for a connection of ours, when the server runs on this machine.
pid_t server_on_this_machine()
{
    const char* address = std::getenv("ZOLTA_TEST_SERVER");
    if (!address)
        return 0;
    const std::unique_ptr<PGconn, decltype(&PQfinish)> connection{PQconnectdb(address), PQfinish};
    if (PQstatus(connection.get()) != CONNECTION_OK)
        return 0;
    const std::unique_ptr<PGresult, decltype(&PQclear)> result{PQexec(connection.get(), "SELECT pg_backend_pid()"),
                                                               PQclear};
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK || PQntuples(result.get()) != 1)
        return 0;
    // The fourth field of its status, after the name in parentheses, which may hold blanks.
    std::ifstream status{concat("/proc/", PQgetvalue(result.get(), 0, 0), "/stat")};
    std::string line;
    if (!std::getline(status, line) || line.rfind(')') == std::string::npos)
        return 0;
    std::istringstream fields{line.substr(line.rfind(')') + 1)};
    std::string state;
    pid_t parent = 0;
    fields >> state >> parent;
    return parent;
}

/// It and the processes that it has started: the server's connections and its workers.
std::vector<pid_t> family_of(pid_t process)
{
    std::vector<pid_t> family{process};
    std::ifstream children{concat("/proc/", process, "/task/", process, "/children")};
    for (pid_t child = 0; children >> child;)
        family.push_back(child);
    return family;
}

} // namespace

OneProcessor::OneProcessor()
{
    sched_getaffinity(0, sizeof before_, &before_);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    int refused = hold(own_threads(), one);
    if ((server_ = server_on_this_machine()) != 0) {
        sched_getaffinity(server_, sizeof server_before_, &server_before_);
        refused = refused != 0 ? refused : hold(family_of(server_), one);
    }
    if (refused != 0) {
        let_go();
        throw std::runtime_error{concat("the run cannot be held to one processor: ", std::strerror(refused))};
    }
}

OneProcessor::~OneProcessor() { let_go(); }

void OneProcessor::let_go()
{
    hold(own_threads(), before_);
    if (server_ != 0)
        hold(family_of(server_), server_before_);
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
