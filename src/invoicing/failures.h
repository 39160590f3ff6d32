#pragma once

#include "runtime/db/db.h"
#include "runtime/ui/message.h"

namespace invoicing {

/// Runs `work` and tells whether it ended. A refused statement is a stop message with the driver's words alone.
bool attempt(std::invocable auto work)
{
    try {
        work();
        return true;
    } catch (const db::Error& error) {
        ui::stop(error.what());
        return false;
    }
}

} // namespace invoicing
