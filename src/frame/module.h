#pragma once

#include <functional>
#include <type_traits>

#include "platform/dicta.h"

namespace zolta::frame {

/// The host's, when it passed them to `zolta::INIT`; otherwise the module's own.
dicta::ERRORCLASS& errors();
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

/// For what a host got wrong: the line goes on standard error, and to the error handler when the host passed one.
void tell_host(const std::string& why);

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
    return ready(procedure, needs) ? guarded(body, on_failure) : on_failure;
}

template <std::invocable Body>
void exported(std::string_view procedure, Needs needs, Body body)
{
    if (ready(procedure, needs))
        guarded(body);
}

/// Runs `work` and tells whether it ended. A refused statement is a stop message with the driver's words alone, but
/// for a lock.
bool attempt(const std::function<void()>& work);

} // namespace zolta::frame
