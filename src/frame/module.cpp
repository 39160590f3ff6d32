#include "frame/module.h"

#include <iostream>
#include <utility>

#include "platform/muran0.h"
#include "platform/muran1.h"
#include "platform/muran2.h"
#include "platform/muranc.h"
#include "platform/pelos1.h"
#include "platform/pelos3.h"
#include "platform/treno.h"
#include "runtime/db/database.h"
#include "runtime/ui/application.h"
#include "runtime/ui/message.h"
#include "zolta/zolta.h"

namespace zolta {

namespace {

struct Sibling {
    void (*init)(dicta::ERRORCLASS*, dicta::INICLASS*);
    void (*kill)();
};

/// They are started in this order, and shut down in the same.
constexpr Sibling siblings[] = {
    {muran2::INIT, muran2::KILL}, {muran1::INIT, muran1::KILL}, {treno::INIT, treno::KILL},
    {pelos1::INIT, pelos1::KILL}, {muran0::INIT, muran0::KILL}, {muranc::INIT, muranc::KILL},
    {pelos3::INIT, pelos3::KILL}, {dicta::INIT, dicta::KILL},
};

/// Lives from the library's loading to its unloading.
struct Module {
    ~Module() { db::on_error({}); }

    dicta::ERRORCLASS own_errors;
    dicta::INICLASS own_settings{"ZOLTA.INI"};
    dicta::ERRORCLASS* errors = &own_errors;
    dicta::INICLASS* settings = &own_settings;
    bool initialised = false;
    bool shut_down = false;
} loaded;

} // namespace

dicta::ERRORCLASS& frame::errors() { return *loaded.errors; }

dicta::INICLASS& frame::settings() { return *loaded.settings; }

namespace {

/// A lock held by another, and a lost connection or transaction, are told alike everywhere.
bool told_as_everywhere(const db::Error& error)
{
    if (!error.is_the_steps_own())
        frame::errors().report(error);
    return !error.is_the_steps_own();
}

} // namespace

void frame::stop(const db::Error& error, const std::string& text)
{
    if (!told_as_everywhere(error))
        ui::stop(text);
}

void frame::warn(const db::Error& error, const std::string& text)
{
    if (!told_as_everywhere(error))
        ui::message(text);
}

void frame::stop_with_statement(const db::Error& error)
{
    if (told_as_everywhere(error))
        return;
    ui::copy_to_clipboard(error.statement);
    ui::stop(concat(error.code, " ", error.what(), " ", error.statement));
}

bool frame::attempt(const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const db::Error& error) {
        stop(error, error.what());
        return false;
    }
}

bool frame::ready(std::string_view procedure, Needs needs)
{
    const char* missing = !db::is_open() ? "no hay una base de datos abierta; el anfitrión la abre con "
                                           "zolta::open_database"
                          : needs == Needs::windows && !ui::has_application()
                              ? "no hay ventanas; el anfitrión hace antes un zolta::Windows"
                              : nullptr;
    if (missing)
        tell_host(concat(procedure, ": ", missing));
    return !missing;
}

void frame::tell_host(const std::string& why)
{
    std::cerr << "zolta: " << why << std::endl;
    if (loaded.errors != &loaded.own_errors)
        loaded.errors->report(std::logic_error{why});
}

} // namespace zolta

void zolta::INIT(dicta::ERRORCLASS* errors, dicta::INICLASS* settings)
{
    if (std::exchange(loaded.initialised, true) || loaded.shut_down)
        return;
    if (errors)
        loaded.errors = errors;
    if (settings)
        loaded.settings = settings;
    db::on_error([](const db::Error& error) { loaded.errors->note(error); });
    for (const Sibling& sibling : siblings)
        sibling.init(errors, settings);
}

void zolta::KILL()
{
    if (std::exchange(loaded.shut_down, true))
        return;
    for (const Sibling& sibling : siblings)
        sibling.kill();
}
