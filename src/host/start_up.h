#pragma once

#include "host/options.h"

namespace host {

/// The application under which the users and their rights are kept.
inline constexpr auto application = "CAJA";

/// Opens the database, makes the demo company if that is asked for and there is no company yet, and sets the globals
/// that the module expects of its host. What goes wrong is thrown, worded for the user.
void start_up(const Options& options);

} // namespace host
