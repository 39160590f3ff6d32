// The configuration variables, as numbers and texts. A switch is on when its number is not 0.
#pragma once

#include <string>
#include <string_view>

namespace frame {

/// A system variable. `flag` is passed on to TRENO.
double system_number(std::string_view name, std::string_view description, std::string_view fallback = {});
std::string system_text(std::string_view name, std::string_view description, std::string_view fallback,
                        bool flag = false);

/// A variable of the working desk, GLO.CAJA.
double desk_number(std::string_view name, std::string_view description, int fallback = 0);
std::string desk_text(std::string_view name, std::string_view description, std::string_view fallback);

} // namespace frame
