// DICTA, the suite's data dictionary: the tables, the shared variables, and what each thread has for itself.
#pragma once

#include "platform/dicta/globals.h"
#include "platform/dicta/tables.h"
#include "runtime/db/db.h"

namespace zolta::dicta {

/// What a caller asks of the window that it opens.
enum class Request : std::uint8_t { none = 0, insert = 1, change = 2, remove = 3, select = 4, view = 6 };

/// How that window ended.
enum class Response : std::uint8_t { none = 0, completed = 1, cancelled = 2 };

/// The calling thread's codes.
Request& request();
Response& response();

inline bool completed() { return response() == Response::completed; }

/// The calling thread's record buffer of a table.
void* buffer(const db::Table& table);

template <db::Record T>
T& buffer()
{
    return *static_cast<T*>(buffer(T::table()));
}

/// Opens the suite's database, a file's path or a `postgresql://` address, for every thread. A new one gets its
/// tables. Throws a `db::Error` worded for the user.
void open_database(const std::string& address);

/// What an error handler knows of one thread.
struct ERRORSTATUSCLASS {
    std::string procedure; // the window or report that is running
};

/// An error handler. A host may pass one of its own to `zolta::INIT`.
class ERRORCLASS {
public:
    virtual ~ERRORCLASS() = default;

    /// The calling thread's.
    static ERRORSTATUSCLASS& status();

    /// Hears of every refused statement, whether or not the procedure has words for it.
    virtual void note(const db::Error&) {}

    /// Tells the user of a failure for which the procedure has no words of its own.
    virtual void report(const std::exception& error);
};

/// A settings manager: values by section and name in an INI file.
class INICLASS {
public:
    /// A file without a folder lies in the user's own.
    explicit INICLASS(std::string file) : file_{std::move(file)} {}
    virtual ~INICLASS() = default;

    const std::string& file() const { return file_; }
    virtual std::string fetch(std::string_view section, std::string_view name) const;
    virtual void update(std::string_view section, std::string_view name, std::string_view value);

private:
    std::string file_;
};

void INIT(ERRORCLASS* errors, INICLASS* settings);
void KILL();

} // namespace zolta::dicta
