// The configuration variables, as numbers and texts. A switch is on when its number is not 0.
#pragma once

#include <string>
#include <string_view>

namespace zolta::frame {

/// A system variable. `flag` is passed on to TRENO.
double system_number(std::string_view name, std::string_view description, std::string_view fallback = {});
std::string system_text(std::string_view name, std::string_view description, std::string_view fallback,
                        bool flag = false);

/// A variable of the working desk, GLO.CAJA.
double desk_number(std::string_view name, std::string_view description, int fallback = 0);

/// A variable that more than one procedure reads: its name, and the description that it is created with.
struct Named {
    std::string_view name, description;
};

inline double desk_number(const Named& variable) { return desk_number(variable.name, variable.description); }

/// A desk whose credit the final closing leaves for the generation of commitments to bill.
inline constexpr Named defers_commitments{"Cdj:DiferirFCT", "Diferir Compromisos Finanacieros"};
std::string desk_text(std::string_view name, std::string_view description, std::string_view fallback);

} // namespace zolta::frame
