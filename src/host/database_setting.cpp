/*
 * Finds and saves the database address and the give-up time in two settings files, the user's and
 * the workstation's. Readers try the user's file first and go on to the workstation's when it
 * gives nothing usable. Saving writes just one of them, chosen by `save_for`.
 */
#include "host/database_setting.h"

#include <charconv>
#include <filesystem>
#include <stdexcept>

#include "host/start_up.h"
#include "runtime/db/database.h"
#include "runtime/os/files.h"
#include "runtime/values/values.h"

namespace zolta::host {
namespace {

namespace fs = std::filesystem;

constexpr auto section = "Database", key = "Address";

fs::path installed_prefix()
{
    std::error_code unknown;
    const fs::path program = fs::read_symlink("/proc/self/exe", unknown);
    // Drops the program's name and its folder: "/usr/bin/zolta" gives "/usr".
    return program.parent_path().parent_path();
}

/// `text` as one word of the shell.
std::string quoted(const std::string& text) { return "'" + replaced(text, "'", "'\\''") + "'"; }

/// What a user who may not write `settings` is told: the workstation's belong to root, the user's own to the user.
StartFailure unwritable(const Options& options, const std::string& settings, const std::string& address)
{
    const std::string folder = fs::path{settings}.parent_path();
    if (options.save_for == "workstation")
        return {concat("no se puede escribir el archivo ", settings),
                concat("Lo que se guarda para la estación lo escribe quien tiene derecho a escribir en ", folder,
                       ", como root:|    sudo zolta --database ", quoted(address), " --save-for workstation")};
    return {concat("no se puede escribir el archivo ", settings),
            concat("Su usuario necesita el derecho de escribir ese archivo y la carpeta ", folder, ". Vea man zolta.")};
}

} // namespace

std::string workstation_settings()
{
    const fs::path prefix = installed_prefix();
    // A program under "/usr" keeps its settings in "/etc"; another prefix has its own, so
    // "/opt/zolta" gives "/opt/zolta/etc/zolta/zolta.ini".
    return (prefix == "/usr" ? fs::path{"/etc"} : prefix / "etc") / "zolta" / "zolta.ini";
}

std::string user_settings() { return os::user_file("ZOLTA.INI"); }

std::string configured_database(const Options& options)
{
    // An address given in the options wins, and no settings file is then read.
    if (!options.database.empty())
        return options.database;
    for (const std::string& settings : {user_settings(), workstation_settings()})
        if (std::string address = os::read_setting(settings, section, key); !address.empty())
            return address;
    return {};
}

std::optional<std::chrono::seconds> configured_give_up()
{
    for (const std::string& settings : {user_settings(), workstation_settings()}) {
        const std::string seconds = os::read_setting(settings, section, "GiveUpAfter");
        int given = 0;
        // The whole text must be a positive number that fits an `int`. "30" gives thirty seconds;
        // "30s", "0" or an overflowing number is passed over, and the next file is tried.
        if (const auto [end, failed] = std::from_chars(seconds.data(), seconds.data() + seconds.size(), given);
            !seconds.empty() && failed == std::errc{} && end == seconds.data() + seconds.size() && given > 0)
            return std::chrono::seconds{given};
    }
    return std::nullopt;
}

std::string save_database(const Options& options)
{
    // The address differs from its stripped form just when it carries a password. This is checked
    // first, so nothing has been written when it throws.
    if (db::without_password(options.database) != options.database)
        throw std::invalid_argument{"la contraseña no se guarda con la dirección: póngala en ~/.pgpass"};
    const bool is_server = options.database.find("://") != std::string::npos;
    // A file's path is made absolute because a later start may have another working folder:
    // "caja.db" saved from "/srv/data" is kept as "/srv/data/caja.db". An address with "://" is
    // kept as given.
    const std::string address = is_server ? options.database : fs::absolute(options.database).string();
    const std::string settings = options.save_for == "workstation" ? workstation_settings() : user_settings();
    std::error_code failed; // writing the file will tell
    fs::create_directories(fs::path{settings}.parent_path(), failed);
    if (!os::write_setting(settings, section, key, address))
        throw unwritable(options, settings, address);
    return settings;
}

} // namespace zolta::host
