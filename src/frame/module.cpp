/*
 * Routes failures through one keeper, which stores each as the calling thread's last error and
 * then passes it to the current handler: the module's own, or an adapter around the host's.
 * Database errors enter the same path through db::on_error. The handler and settings pointers
 * serve the whole process and are switched at initialisation, while the last error and the name of
 * the running procedure belong to the thread. An outermost Entry starts that thread state afresh.
 */
#include "frame/module.h"

#include <iostream>
#include <optional>
#include <stdexcept>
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

/// The host's error handler, as the module and its siblings speak to one.
class HostErrors : public dicta::ERRORCLASS {
public:
    explicit HostErrors(zolta::ErrorHandler& host) : host_{host} {}

    void note(const db::Error& error) override { host_.noted(frame::as_told(error)); }
    void report(const std::exception& error) override;

    /// What the module has told on standard error already.
    void tell(const zolta::Error& error) { host_.report(error); }

private:
    zolta::ErrorHandler& host_;
};

/// The host's settings, as the module and its siblings speak to a settings manager.
class HostSettings : public dicta::INICLASS {
public:
    explicit HostSettings(zolta::Settings& host) : INICLASS{host.file()}, host_{host} {}

    std::string fetch(std::string_view section, std::string_view name) const override
    {
        return host_.fetch(section, name);
    }
    void update(std::string_view section, std::string_view name, std::string_view value) override
    {
        host_.update(section, name, value);
    }

private:
    zolta::Settings& host_;
};

/// Hears of every failure first, and keeps it as the thread's last, before the current error handler does.
struct Keeper : dicta::ERRORCLASS {
    void note(const db::Error& error) override;
    void report(const std::exception& error) override;
};

/// Lives from the library's loading to its unloading.
struct Module {
    Module()
    {
        // The callback holds this; the destructor takes it out again before the members it uses
        // are destroyed.
        db::on_error([this](const db::Error& error) { keeper.note(error); });
    }
    ~Module() { db::on_error({}); }

    dicta::ERRORCLASS own_errors;
    dicta::INICLASS own_settings{"ZOLTA.INI"};
    std::optional<HostErrors> host_errors;
    std::optional<HostSettings> host_settings;
    // These two point at the own objects until zolta::INIT turns them to the adapters held in the
    // optionals above, which must then stay in place.
    dicta::ERRORCLASS* errors = &own_errors;
    dicta::INICLASS* settings = &own_settings;
    Keeper keeper;
    bool initialised = false;
    bool shut_down = false;
} loaded;

/// What the calling thread has run into, since the host last called a procedure on it.
struct ThreadState {
    std::string entered; // the exported procedure that the host called
    zolta::Error last;
    // Borrowed from the caller of HostErrors::report, which puts the outer value back afterwards.
    const std::exception* reporting = nullptr; // what the host's handler is being told of, for its default
    bool told = false;                         // it was told on standard error already
};

ThreadState& this_thread()
{
    thread_local ThreadState state;
    return state;
}

void Keeper::note(const db::Error& error)
{
    frame::keep_as_last(error);
    loaded.errors->note(error);
}

void Keeper::report(const std::exception& error)
{
    frame::keep_as_last(error);
    loaded.errors->report(error);
}

void HostErrors::report(const std::exception& error)
{
    ThreadState& state = this_thread();
    // If the host's handler falls back on its default, that default passes on this very exception,
    // with its type, instead of a bare text. Keeping the outer pointer lets one report run inside
    // another.
    const auto outer = std::exchange(state.reporting, &error);
    host_.report(frame::as_told(error));
    state.reporting = outer;
}

// A window or report that is running gives its name to the failure; only without one does the
// exported procedure's name serve.
std::string procedure_at_hand()
{
    const std::string& window = dicta::ERRORCLASS::status().procedure;
    return window.empty() ? this_thread().entered : window;
}

} // namespace

dicta::ERRORCLASS& frame::errors() { return loaded.keeper; }

dicta::INICLASS& frame::settings() { return *loaded.settings; }

zolta::Error frame::as_told(const std::exception& error)
{
    // Only a database error has a code and a statement. For any other the code is empty and trim
    // drops the space before the text, so that "disk full" stays "disk full".
    const auto* refusal = dynamic_cast<const db::Error*>(&error);
    return {zolta::code::failed, std::string{trim(concat(refusal ? refusal->code : "", " ", error.what()))},
            procedure_at_hand(), refusal ? refusal->statement : ""};
}

void frame::keep_as_last(const std::exception& error) { this_thread().last = as_told(error); }

// Outermost means that no entry is under way on this thread and no window or report has its name
// in the status. An inner entry changes neither the name nor the last error.
frame::Entry::Entry(std::string_view name)
    : outermost_{this_thread().entered.empty() && dicta::ERRORCLASS::status().procedure.empty()}
{
    if (outermost_)
        this_thread() = {.entered = std::string{name}, .last = {}};
}

frame::Entry::~Entry()
{
    // Only the name is cleared, so the host can still read the last error after the call.
    if (outermost_)
        this_thread().entered.clear();
}

namespace {

/// A lock held by another, and a lost connection or transaction, are told alike everywhere.
bool told_as_everywhere(const db::Error& error)
{
    // True means that the error has been reported here, and the caller must not show its own text
    // as well.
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
    // Copied first, so that the statement is on the clipboard by the time the message appears.
    ui::copy_to_clipboard(error.statement);
    ui::stop(concat(error.code, " ", error.what(), " ", error.statement));
}

// Catches database errors only; any other exception goes through to the caller.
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
    // The database comes first: a host that has prepared neither is told of the database alone.
    const char* missing = !db::is_open() ? "no hay una base de datos abierta; el anfitrión la abre con "
                                           "zolta::open_database"
                          : needs == Needs::windows && !ui::has_application()
                              ? "no hay ventanas; el anfitrión hace antes un zolta::Windows"
                              : nullptr;
    if (missing)
        tell_host(concat(procedure, ": ", missing));
    return !missing;
}

void frame::tell_host(const std::string& why, std::uint8_t code)
{
    ThreadState& state = this_thread();
    state.last = {code, why, procedure_at_hand(), ""};
    std::cerr << "zolta: " << why << std::endl;
    if (!loaded.host_errors)
        return;
    // While this is set, the default ErrorHandler::report returns at once, so a host that did not
    // override it does not get the same failure told twice.
    const bool outer = std::exchange(state.told, true);
    loaded.host_errors->tell(state.last);
    state.told = outer;
}

std::uint8_t frame::refuse_argument(std::string_view procedure, std::string_view argument, std::string_view value)
{
    // Made before the telling, because an outermost entry blanks the last error that tell_host
    // then fills in.
    const Entry entry{procedure};
    tell_host(concat(procedure, ": no conoce ", argument, " \"", value, "\""), zolta::code::unknown_argument);
    return zolta::code::unknown_argument;
}

} // namespace zolta

zolta::Error zolta::last_error() { return this_thread().last; }

zolta::ErrorHandler::~ErrorHandler() = default;

void zolta::ErrorHandler::noted(const Error&) {}

void zolta::ErrorHandler::report(const Error& error)
{
    const ThreadState& state = this_thread();
    if (state.told)
        return;
    // The exception is at hand only while HostErrors::report is running. When the host calls this
    // by itself, the text is wrapped in a new one.
    if (state.reporting)
        loaded.own_errors.report(*state.reporting);
    else
        loaded.own_errors.report(std::runtime_error{error.text});
}

zolta::Settings::Settings(std::string file) : file_{std::move(file)} {}

zolta::Settings::~Settings() = default;

std::string zolta::Settings::fetch(std::string_view section, std::string_view name) const
{
    // Uses a manager of its own on the file. Going through loaded.settings could lead back to the
    // adapter that called this, without end.
    return dicta::INICLASS{file_}.fetch(section, name);
}

void zolta::Settings::update(std::string_view section, std::string_view name, std::string_view value)
{
    dicta::INICLASS{file_}.update(section, name, value);
}

void zolta::INIT(ErrorHandler* errors, Settings* settings)
{
    // Only the first call has an effect, and none has after zolta::KILL.
    if (std::exchange(loaded.initialised, true) || loaded.shut_down)
        return;
    if (errors)
        loaded.errors = &loaded.host_errors.emplace(*errors);
    if (settings)
        loaded.settings = &loaded.host_settings.emplace(*settings);
    // The siblings come last, when the adapters exist. They get null for whatever the host did not
    // pass, not the module's own objects.
    for (const Sibling& sibling : siblings)
        sibling.init(errors ? loaded.errors : nullptr, settings ? loaded.settings : nullptr);
}

void zolta::KILL()
{
    // Shuts down once; the flag also bars a later zolta::INIT.
    if (std::exchange(loaded.shut_down, true))
        return;
    for (const Sibling& sibling : siblings)
        sibling.kill();
}
