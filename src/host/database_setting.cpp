#include "host/database_setting.h"

#include <charconv>
#include <filesystem>
#include <stdexcept>

#include "runtime/db/database.h"
#include "runtime/os/files.h"

namespace zolta::host {
namespace {

namespace fs = std::filesystem;

constexpr auto section = "Database", key = "Address";

fs::path installed_prefix()
{
    std::error_code unknown;
    const fs::path program = fs::read_symlink("/proc/self/exe", unknown);
    return program.parent_path().parent_path();
}

} // namespace

std::string workstation_settings()
{
    const fs::path prefix = installed_prefix();
    return (prefix == "/usr" ? fs::path{"/etc"} : prefix / "etc") / "zolta" / "zolta.ini";
}

std::string user_settings() { return os::user_file("ZOLTA.INI"); }

std::string configured_database(const Options& options)
{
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
        if (const auto [end, failed] = std::from_chars(seconds.data(), seconds.data() + seconds.size(), given);
            !seconds.empty() && failed == std::errc{} && end == seconds.data() + seconds.size() && given > 0)
            return std::chrono::seconds{given};
    }
    return std::nullopt;
}

std::string save_database(const Options& options)
{
    if (db::without_password(options.database) != options.database)
        throw std::invalid_argument{"la contraseña no se guarda con la dirección: póngala en ~/.pgpass"};
    const bool is_server = options.database.find("://") != std::string::npos;
    const std::string address = is_server ? options.database : fs::absolute(options.database).string();
    const std::string settings = options.save_for == "workstation" ? workstation_settings() : user_settings();
    std::error_code failed; // writing the file will tell
    fs::create_directories(fs::path{settings}.parent_path(), failed);
    os::write_setting(settings, section, key, address);
    if (os::read_setting(settings, section, key) != address)
        throw os::FileError{settings};
    return settings;
}

} // namespace zolta::host
