#pragma once

#include <span>
#include <string>

namespace zolta::host {

struct Options {
    std::string database{}; // empty for the user's own
    std::string user{};     // empty for the demo's cashier, or else the login name
    std::string company = "01";
    std::string site = "01";
    std::string save_for{}; // "workstation" or "user": where to keep `database` instead of starting
    bool demo = false, help = false, version = false;
};

/// Throws `std::invalid_argument`, worded for the user.
Options parse_options(std::span<const char* const> arguments);

extern const char* const usage;

} // namespace zolta::host
