#pragma once

#include <functional>
#include <type_traits>

#include "platform/dicta.h"
#include "zolta/zolta.h"

namespace zolta::frame {

/// What every procedure reports to: it keeps each failure as the thread's last, and hands it on to the host's error
/// handler when the host passed one to `zolta::INIT`, otherwise to the module's own.
dicta::ERRORCLASS& errors();

/// The host's settings when it passed them to `zolta::INIT`, otherwise the module's own.
dicta::INICLASS& settings();

/// For a refused statement, a stop message of `text`, or a plain message. One that waited in vain for another
/// workstation's lock is told instead as everywhere: the data is in use, and the step can be tried again; and so is one
/// that lost the connection or the transaction.
void stop(const db::Error& error, const std::string& text);
void warn(const db::Error& error, const std::string& text);

/// The stop message that names the refused statement, which is also left on the clipboard.
void stop_with_statement(const db::Error& error);

/// What an exported procedure needs its host to have done: opened a database, and for one that may show anything,
/// made the window system too.
enum class Needs { database, windows };

/// Whether the host has. When it has not, tells why on standard error and through the host's error handler.
bool ready(std::string_view procedure, Needs needs);

/// While it lives, the calling thread runs the exported procedure `name`. When the host called it, the thread's last
/// error starts afresh, and a failure of a procedure without a window of its own is told under this name.
class Entry {
public:
    explicit Entry(std::string_view name);
    ~Entry();
    Entry(const Entry&) = delete;

private:
    bool outermost_;
};

/// For what a host got wrong: the line goes on standard error, and to the error handler when the host passed one. It
/// becomes the thread's last error. Whoever cannot go on for the host's sake calls it: a procedure, the windows.
void tell_host(const std::string& why, std::uint8_t code = zolta::code::failed);

/// An argument of `procedure` that it does not know, such as a mode, told to the host. Nothing is done or shown.
std::uint8_t refuse_argument(std::string_view procedure, std::string_view argument, std::string_view value);

/// A failure as the host is told of it.
zolta::Error as_told(const std::exception& error);

/// Keeps `error` as the calling thread's last error.
void keep_as_last(const std::exception& error);

/// The body of an exported procedure without a window: whatever it throws is reported, and the result is then
/// `on_failure`.
template <std::invocable Body, class Result = std::invoke_result_t<Body>>
Result guarded(Body body, std::type_identity_t<Result> on_failure)
{
    try {
        return body();
    } catch (const std::exception& error) {
        errors().report(error);
        return on_failure;
    }
}

/// The body of an exported procedure that shows nothing: whatever it throws is only kept as the last error, which the
/// host's error handler heard of if it was a refused statement, and the result is then `on_failure`.
template <std::invocable Body, class Result = std::invoke_result_t<Body>>
Result quietly(std::string_view procedure, Body body, std::type_identity_t<Result> on_failure)
{
    const Entry entry{procedure};
    if (!ready(procedure, Needs::database))
        return on_failure;
    try {
        return body();
    } catch (const std::exception& error) {
        keep_as_last(error);
        return on_failure;
    }
}

template <std::invocable Body>
void guarded(Body body)
{
    guarded([&] { return body(), true; }, false);
}

/// The body of an exported procedure without a window, which answers `on_failure` at once when the host is not ready
/// for it.
template <std::invocable Body, class Result = std::invoke_result_t<Body>>
Result exported(std::string_view procedure, Needs needs, Body body, std::type_identity_t<Result> on_failure)
{
    const Entry entry{procedure};
    return ready(procedure, needs) ? guarded(body, on_failure) : on_failure;
}

template <std::invocable Body>
void exported(std::string_view procedure, Needs needs, Body body)
{
    const Entry entry{procedure};
    if (ready(procedure, needs))
        guarded(body);
}

/// Runs `work` and tells whether it ended. A refused statement is a stop message with the driver's words alone, but
/// for a lock.
bool attempt(const std::function<void()>& work);

} // namespace zolta::frame
