#include "host/start_up.h"

#include "frame/start.h"
#include "host/database_setting.h"
#include "host/demo/master_data.h"
#include "platform/dicta.h"
#include "runtime/db/database.h"
#include "runtime/db/waiting.h"
#include "runtime/os/files.h"

namespace zolta::host {
namespace {

const std::string readme = "El README lo explica en \"Several workstations\".";

void make_demo_if_empty()
{
    db::fill_once([] { return db::exists("EPR"); }, demo::insert_master_data);
}

/// The demo's file, or the database that the options or the settings name, or else the user's own file when it is
/// there: a new workstation that has been given none is told how, and no file is made for it.
std::string database_of(const Options& options)
{
    if (options.demo && options.database.empty())
        return os::user_file("demo.db");
    if (std::string address = configured_database(options); !address.empty())
        return address;
    if (std::string own = os::user_file("zolta.db"); os::file_exists(own))
        return own;
    throw StartFailure{"esta estación no tiene base de datos",
                       concat("Désela una vez, para todos sus usuarios, con|    sudo zolta --database "
                              "postgresql://servidor/caja --save-for workstation|o pruebe la empresa de demostración "
                              "con zolta --demo. ",
                              readme)};
}

void open(const std::string& address)
{
    try {
        dicta::open_database(address);
    } catch (const db::Error& error) {
        throw StartFailure{error.what(),
                           concat("Compruebe la dirección, y que el servidor esté en marcha. Otra base de datos se da "
                                  "con --database, o una vez para la estación con --save-for workstation; zolta --demo "
                                  "abre la empresa de demostración. ",
                                  readme)};
    }
}

} // namespace

void start_up(const Options& options)
{
    const std::string address = database_of(options);
    if (const auto give_up = configured_give_up())
        db::give_up_after(*give_up);
    open(address);
    if (options.demo)
        make_demo_if_empty();
    try {
        frame::sign_in(!options.user.empty() || !options.demo ? options.user : "CAJERO", options.company, options.site);
    } catch (const std::runtime_error& error) {
        const std::string shown = db::without_password(address);
        throw StartFailure{concat(error.what(), " (en ", shown, ")"),
                           concat("La compañía, sus cajas y sus artículos vienen de la suite. Para probar el programa "
                                  "en una base de datos vacía, zolta --demo --database '",
                                  shown, "' le da la empresa de demostración; --company elige otra compañía. ",
                                  readme)};
    }
}

} // namespace zolta::host
