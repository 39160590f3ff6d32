/*
 * Reads configuration variables through `treno`, system-wide or for one desk, and gives them as
 * text or as a number.
 */
#include "frame/variables.h"

#include "platform/treno.h"

namespace zolta::frame {

double system_number(std::string_view name, std::string_view description, std::string_view fallback)
{
    return to_number(treno::LEERVSV(name, false, description, "Numerica", fallback));
}

std::string system_text(std::string_view name, std::string_view description, std::string_view fallback, bool flag)
{
    return treno::LEERVSV(name, flag, description, "Alfanumerica", fallback);
}

double desk_number(std::string_view name, std::string_view description, int fallback)
{
    // The desk is taken from `GLO.CAJA` at each call, so the answer follows a change of desk. The
    // fallback travels as text: 5 becomes "5".
    return to_number(treno::LEERVGSD("Cajas", name, GLO.CAJA, description, "Numerica", concat(fallback)));
}

std::string desk_text(std::string_view name, std::string_view description, std::string_view fallback)
{
    return treno::LEERVGSD("Cajas", name, GLO.CAJA, description, "Alfanumerica", fallback);
}

} // namespace zolta::frame
