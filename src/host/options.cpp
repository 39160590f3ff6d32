/*
 * Turns the command line into an Options and holds the help text. Two tables tie each option's
 * name to the member it fills, and one loop walks the arguments through them. The rules that join
 * two options are tested after the loop, so the order in which the user gives them does not
 * matter. Nothing is opened or saved here.
 */
#include "host/options.h"

#include <map>
#include <stdexcept>

#include "runtime/db/database.h"

namespace zolta::host {

const char* const usage = R"(Uso: zolta [opciones]

  --database DIRECCIÓN  un archivo SQLite o una dirección postgresql://; sin ella, la que guardó
                        --save-for, o ~/.local/share/zolta/zolta.db si existe (demo.db con --demo)
  --save-for DÓNDE      guarda la --database para "workstation", todos los usuarios de esta
                        estación (con sudo), o para "user", el usuario solo, y termina
  --user USUARIO        el usuario (por omisión el del sistema, o CAJERO con --demo)
  --company CÓDIGO      la compañía (01)
  --site CÓDIGO         la sede (01)
  --demo                crea la empresa de demostración si la base de datos está vacía
  --help                muestra esta ayuda
  --version             muestra la versión

La dirección guardada está en la sección [Database], clave Address, de ~/.local/share/zolta/ZOLTA.INI
para el usuario, y de /etc/zolta/zolta.ini para la estación (o de etc/zolta/zolta.ini bajo el prefijo
de otra instalación, como /usr/local). La del usuario va antes. La contraseña va en ~/.pgpass.
Con XDG_DATA_HOME definida, lo que aquí está en ~/.local/share/zolta va en $XDG_DATA_HOME/zolta.
)";

Options parse_options(std::span<const char* const> arguments)
{
    Options options;
    const std::map<std::string_view, bool*> switches{
        {"--demo", &options.demo}, {"--help", &options.help}, {"--version", &options.version}};
    const std::map<std::string_view, std::string*> values{{"--database", &options.database},
                                                          {"--user", &options.user},
                                                          {"--company", &options.company},
                                                          {"--site", &options.site},
                                                          {"--save-for", &options.save_for}};

    for (auto next = arguments.begin(); next != arguments.end();) {
        const std::string_view argument = *next++, name = argument.substr(0, argument.find('='));
        // The whole argument is looked up, not the part before "=", so a switch takes no value:
        // "--demo=1" ends among the unknown options.
        if (switches.contains(argument)) {
            *switches.at(argument) = true;
        } else if (values.contains(name)) {
            std::string& value = *values.at(name);
            // "--user=ANA" is cut after its first "=", so an address may hold others; "--user ANA"
            // consumes the next argument too. With nothing left to consume the value is empty, and
            // refused below. An option given twice keeps the last value.
            value = name != argument ? argument.substr(name.size() + 1) : next != arguments.end() ? *next++ : "";
            // In "--user --demo" the value was forgotten, and without this test "--demo" would
            // become the user.
            if (value.empty() || value.starts_with("--"))
                throw std::invalid_argument{concat("a la opción ", name, " le falta su valor")};
        } else {
            throw std::invalid_argument{concat("opción desconocida ", db::without_password(argument), "; vea --help")};
        }
    }
    if (!options.save_for.empty() && options.save_for != "workstation" && options.save_for != "user")
        throw std::invalid_argument{"--save-for es workstation o user"};
    if (!options.save_for.empty() && options.database.empty())
        throw std::invalid_argument{"--save-for guarda la dirección que da --database"};
    return options;
}

} // namespace zolta::host
