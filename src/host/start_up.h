#pragma once

#include <stdexcept>

#include "host/options.h"

namespace zolta::host {

/// A start that cannot go on: what is wrong, and what the user can do about it.
struct StartFailure : std::runtime_error {
    StartFailure(const std::string& what, std::string advice) : std::runtime_error{what}, advice{std::move(advice)} {}
    std::string advice;
};

/// Opens the database, makes the demo company if that is asked for and there is no company yet, and sets the globals
/// that the module expects of its host. Throws `StartFailure`, and writes nothing to a database that it refuses.
void start_up(const Options& options);

} // namespace zolta::host
