#include "host/options.h"

#include <map>
#include <stdexcept>

#include "runtime/db/database.h"

namespace host {

const char* const usage = R"(Uso: zolta [opciones]

  --database DIRECCIÓN  un archivo SQLite o una dirección postgresql://
                        (por omisión ~/.local/share/zolta/zolta.db, o demo.db con --demo)
  --user USUARIO        el usuario (por omisión el del sistema, o CAJERO con --demo)
  --company CÓDIGO      la compañía (01)
  --site CÓDIGO         la sede (01)
  --demo                crea la empresa de demostración si la base de datos está vacía
  --help                muestra esta ayuda
  --version             muestra la versión
)";

Options parse_options(std::span<const char* const> arguments)
{
    Options options;
    const std::map<std::string_view, bool*> switches{
        {"--demo", &options.demo}, {"--help", &options.help}, {"--version", &options.version}};
    const std::map<std::string_view, std::string*> values{{"--database", &options.database},
                                                          {"--user", &options.user},
                                                          {"--company", &options.company},
                                                          {"--site", &options.site}};

    for (auto next = arguments.begin(); next != arguments.end();) {
        const std::string_view argument = *next++, name = argument.substr(0, argument.find('='));
        if (switches.contains(argument)) {
            *switches.at(argument) = true;
        } else if (values.contains(name)) {
            std::string& value = *values.at(name);
            value = name != argument ? argument.substr(name.size() + 1) : next != arguments.end() ? *next++ : "";
            if (value.empty() || value.starts_with("--"))
                throw std::invalid_argument{concat("a la opción ", name, " le falta su valor")};
        } else {
            throw std::invalid_argument{concat("opción desconocida ", db::without_password(argument), "; vea --help")};
        }
    }
    return options;
}

} // namespace host
