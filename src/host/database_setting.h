#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "host/options.h"

namespace zolta::host {

/// The settings of every user of the workstation: etc/zolta/zolta.ini under the prefix that the program is installed
/// in, which for /usr is /etc/zolta/zolta.ini.
std::string workstation_settings();

/// The user's own: the module's settings file.
std::string user_settings();

/// The database that the options name, or else the user's settings, or else the workstation's; empty when none does.
std::string configured_database(const Options& options);

/// How long a silent server is waited for, when the user's settings or else the workstation's say: the key
/// GiveUpAfter of the same section, in seconds.
std::optional<std::chrono::seconds> configured_give_up();

/// Keeps the options' database in the settings that `options.save_for` names, and tells where. A password stays out:
/// it throws `std::invalid_argument` for an address that has one, and `StartFailure` for a file it cannot write.
std::string save_database(const Options& options);

} // namespace zolta::host
