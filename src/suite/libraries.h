#pragma once

#include "platform/dicta.h"

namespace zolta::suite {

/// A library being started, with what it was given, or shut down.
struct LibraryEvent {
    std::string entry_point; // "TRENO:INIT"
    dicta::ERRORCLASS* errors = nullptr;
    dicta::INICLASS* settings = nullptr;
};

/// These small libraries have nothing to set up, so starting and shutting them down only leaves this record.
const std::vector<LibraryEvent>& library_events();

} // namespace zolta::suite
