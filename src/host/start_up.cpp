#include "host/start_up.h"

#include <filesystem>

#include <unistd.h>

#include "frame/start.h"
#include "host/database_setting.h"
#include "host/demo/master_data.h"
#include "platform/dicta.h"
#include "runtime/db/database.h"
#include "runtime/db/waiting.h"
#include "runtime/os/files.h"

namespace zolta::host {
namespace {

namespace fs = std::filesystem;

const std::string manual = "Vea man zolta.";

const std::string other_database = "Otra base de datos se da con --database, o una vez para la estación con --save-for "
                                   "workstation; zolta --demo abre la empresa de demostración. ";

bool is_server(const std::string& address) { return address.find("://") != std::string::npos; }

/// What keeps a database file from being opened, as far as the file system tells.
std::string trouble_with_file(const fs::path& path)
{
    std::error_code unknown;
    const fs::path folder = fs::absolute(path, unknown).parent_path();
    if (!fs::is_directory(folder, unknown))
        return concat("La carpeta ", folder.string(), " no existe.");
    if (fs::is_directory(path, unknown))
        return concat(path.string(), " es una carpeta: la base de datos es un archivo.");
    // The database keeps its journal beside it, so it needs the folder as well as the file.
    const bool exists = fs::exists(path, unknown);
    if ((exists && access(path.c_str(), R_OK | W_OK) != 0) || access(folder.c_str(), W_OK | X_OK) != 0)
        return concat("Su usuario necesita el derecho de leer y escribir ", path.string(), " y de escribir en ",
                      folder.string(), ".");
    if (exists)
        return concat(path.string(), " no es una base de datos de ZOLTA, o está dañada.");
    return "";
}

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
                              manual)};
}

void open(const std::string& address)
{
    try {
        dicta::open_database(address);
    } catch (const db::Error& error) {
        const std::string trouble = is_server(address) ? "Compruebe la dirección, y que el servidor esté en marcha."
                                                       : trouble_with_file(address);
        throw StartFailure{error.what(), concat(trouble.empty() ? "" : trouble + " ", other_database, manual)};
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
                                  manual)};
    }
}

} // namespace zolta::host
