#include <cctype>
#include <cstdlib>
#include <iostream>

#include "host/database_setting.h"
#include "host/main_menu.h"
#include "host/start_up.h"
#include "runtime/db/database.h"
#include "runtime/ui/application.h"
#include "runtime/ui/message.h"
#include "zolta/zolta.h"

namespace zolta {

namespace {

bool is_set(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

/// One that a person looks at, as when the program is started from the desktop's menu with no terminal to read.
bool has_screen()
{
    const std::string platform = is_set("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "";
    return (is_set("DISPLAY") || is_set("WAYLAND_DISPLAY")) && platform != "offscreen" && platform != "minimal";
}

void run(const host::Options& options)
{
    host::start_up(options);
    {
        const ui::Application windows; // or why the windows cannot start
        zolta::INIT(nullptr, nullptr);
        host::run_main_menu();
    }
    zolta::KILL();
    db::close();
}

void tell_saved(const host::Options& options)
{
    const std::string settings = host::save_database(options);
    std::cout << "zolta: la base de datos es ahora " << db::without_password(options.database) << ", según " << settings
              << '\n';
}

/// On standard error, and in a message where a person will see it; `advice` breaks its lines at "|".
void tell_failure(const std::string& what, const std::string& advice)
{
    std::cerr << "zolta: " << what << '\n';
    if (!advice.empty())
        std::cerr << replaced(advice, "|", "\n") << '\n';
    std::cerr.flush();
    if (has_screen()) {
        const ui::Application windows;
        std::string text = what + (advice.empty() ? "" : "||" + advice);
        text.front() = static_cast<char>(std::toupper(text.front() & 0xFF));
        ui::message(text, "ZOLTA no puede empezar", ui::Icon::error);
    }
}

} // namespace

} // namespace zolta

int main(int count, char** arguments)
{
    try {
        const zolta::host::Options options = zolta::host::parse_options({arguments + 1, arguments + count});
        if (options.help)
            std::cout << zolta::host::usage;
        else if (options.version)
            std::cout << "zolta " ZOLTA_VERSION "\n";
        else if (!options.save_for.empty())
            zolta::tell_saved(options);
        else
            zolta::run(options);
        return EXIT_SUCCESS;
    } catch (const zolta::host::StartFailure& failure) {
        zolta::tell_failure(failure.what(), failure.advice);
    } catch (const std::exception& error) {
        zolta::tell_failure(error.what(), {});
    }
    return EXIT_FAILURE;
}
