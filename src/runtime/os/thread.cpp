#include "runtime/os/thread.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <system_error>
#include <vector>

#include <pthread.h>

namespace zolta::os {
namespace {

using Procedure = std::function<void()>;

std::mutex threads_mutex;
std::vector<pthread_t> threads;

void* run(void* procedure)
{
    (*std::unique_ptr<Procedure>{static_cast<Procedure*>(procedure)})();
    return nullptr;
}

} // namespace

void start_thread(Procedure procedure, std::size_t stack_size)
{
    threads_running();

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    std::size_t usual_size = 0;
    pthread_attr_getstacksize(&attributes, &usual_size);
    pthread_attr_setstacksize(&attributes, std::max(usual_size, stack_size));

    auto argument = std::make_unique<Procedure>(std::move(procedure));
    pthread_t thread;
    const int error = pthread_create(&thread, &attributes, run, argument.get());
    pthread_attr_destroy(&attributes);
    if (error != 0)
        throw std::system_error{error, std::generic_category()};
    argument.release();

    const std::scoped_lock lock{threads_mutex};
    threads.push_back(thread);
}

bool threads_running()
{
    const std::scoped_lock lock{threads_mutex};
    std::erase_if(threads, [](pthread_t thread) { return pthread_tryjoin_np(thread, nullptr) == 0; });
    return !threads.empty();
}

} // namespace zolta::os
