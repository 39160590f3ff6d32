#include <cstdlib>
#include <iostream>

#include "host/main_menu.h"
#include "host/start_up.h"
#include "runtime/db/database.h"
#include "runtime/ui/application.h"
#include "zolta/zolta.h"

namespace {

void require_display()
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        throw std::runtime_error{"no hay una pantalla donde abrir las ventanas: DISPLAY no está definida"};
}

void run(const host::Options& options)
{
    host::start_up(options);
    require_display();
    {
        const ui::Application windows;
        zolta::INIT(nullptr, nullptr);
        host::run_main_menu();
    }
    zolta::KILL();
    db::close();
}

} // namespace

int main(int count, char** arguments)
{
    try {
        const host::Options options = host::parse_options({arguments + 1, arguments + count});
        if (options.help)
            std::cout << host::usage;
        else if (options.version)
            std::cout << "zolta " ZOLTA_VERSION "\n";
        else
            run(options);
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        std::cerr << "zolta: " << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
