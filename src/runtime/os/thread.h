#pragma once

#include <cstddef>
#include <functional>

namespace zolta::os {

/// Runs `procedure` on a thread of its own, with a stack of at least `stack_size` bytes, and does not wait for it.
void start_thread(std::function<void()> procedure, std::size_t stack_size);

/// Collects the started threads that have ended, and tells whether any still runs.
bool threads_running();

} // namespace zolta::os
