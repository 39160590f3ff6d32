#include "processor.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "bare_connection.h"
#include "runtime/values/values.h"

namespace zolta::bench {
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

/// How many times the machine's devices have interrupted each processor since it started, in the order of their
/// numbers.
std::vector<long long> device_interrupts()
{
    std::ifstream table{"/proc/interrupts"};
    std::string line;
    std::getline(table, line);
    std::istringstream heading{line};
    std::vector<long long> counts;
    for (std::string name; heading >> name;)
        counts.push_back(0);
    while (std::getline(table, line)) {
        std::istringstream fields{line};
        std::string source;
        fields >> source;
        if (source.empty() || !std::isdigit(static_cast<unsigned char>(source.front())))
            continue; // the processors' own interrupts, which every one takes
        long long count = 0;
        for (std::size_t processor = 0; processor < counts.size() && fields >> count; ++processor)
            counts[processor] += count;
    }
    return counts;
}

/// How long each processor has been idle since it started, in ticks, by its number.
std::map<int, long long> idle_ticks()
{
    std::ifstream table{"/proc/stat"};
    std::map<int, long long> idle;
    for (std::string line; std::getline(table, line) && line.starts_with("cpu");) {
        std::istringstream fields{line.substr(3)};
        int processor = 0;
        long long user = 0, nice = 0, system = 0, ticks = 0;
        if (fields >> processor >> user >> nice >> system >> ticks)
            idle[processor] = ticks; // the machine's own line, "cpu" alone, reads no number
    }
    return idle;
}

/// The processor that the machine's devices interrupt more than all the others together, if one does: a disk's
/// interrupts come there, one at each commit, and a run held there kept a pace of its own, slower than the others' by
/// as much as a row's bound.
std::optional<int> disk_processor(const std::vector<long long>& interrupts)
{
    if (interrupts.size() < 2)
        return std::nullopt;
    const auto busiest = std::ranges::max_element(interrupts);
    const long long all = std::accumulate(interrupts.begin(), interrupts.end(), 0LL);
    return *busiest > all - *busiest ? std::optional{static_cast<int>(busiest - interrupts.begin())} : std::nullopt;
}

/// Of those that the process may run on but the disk's, the one that was idle longest over a fifth of a second and, of
/// those idle as long, the one that the machine's devices have interrupted least.
int quietest_processor()
{
    cpu_set_t allowed;
    sched_getaffinity(0, sizeof allowed, &allowed);
    const std::vector<long long> interrupts = device_interrupts();
    const std::optional<int> disk = disk_processor(interrupts);
    const auto interrupted = [&](int processor) {
        return std::cmp_less(processor, interrupts.size()) ? interrupts[processor] : 0;
    };

    const std::map<int, long long> before = idle_ticks();
    std::this_thread::sleep_for(std::chrono::milliseconds{200});
    const std::map<int, long long> after = idle_ticks();
    const auto idle = [&](int processor) { return after.at(processor) - before.at(processor); };

    std::optional<int> quietest;
    for (const auto& [processor, ticks] : after) {
        if (!CPU_ISSET(processor, &allowed) || !before.contains(processor) || processor == disk)
            continue;
        if (!quietest || idle(processor) > idle(*quietest) ||
            (idle(processor) == idle(*quietest) && interrupted(processor) < interrupted(*quietest)))
            quietest = processor;
    }
    return quietest.value_or(sched_getcpu());
}

} // namespace

OneProcessor::OneProcessor() : server_{server_connections()}
{
    sched_getaffinity(0, sizeof before_, &before_);
    if (!server_.empty())
        sched_getaffinity(server_.front(), sizeof server_before_, &server_before_);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(quietest_processor(), &one);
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

} // namespace zolta::bench
