#pragma once

#include "runtime/db/waiting.h"

namespace zolta::ui {

/// How a thread waits for the server. The GUI thread keeps serving the windows, which paint but take no input, and
/// after two seconds a modal note names the server and offers to stop waiting. Other threads simply block.
db::Waited wait_for_server(const db::Waiting& waiting);

/// Whether the GUI thread is serving the windows while it waits: a handler that a timer starts then rests.
bool is_waiting_for_server();
/// Whether it does so and the note has not come yet: the user has not been asked anything.
bool is_waiting_for_server_unnoted();

} // namespace zolta::ui
