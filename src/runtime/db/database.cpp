/*
 * Opens, creates and upgrades the database that the program works on, and picks the engine for
 * each new connection to it. Threads share the address under a mutex, with a counter that goes up
 * at each change. open() sets the address first, because preparing goes through the current
 * session, and then creates or upgrades until the stored version equals the schema's. Creating,
 * upgrading and first filling each check again inside their transaction, as another workstation
 * may have done the work meanwhile.
 */
#include "runtime/db/database.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <regex>
#include <utility>

#include "runtime/db/session.h"

namespace zolta::db {
namespace {

std::mutex address_mutex;
std::string open_address;
std::atomic<int> open_generation = 0;

// The counter goes up after the address is stored, so a thread that sees the new number and then
// takes the mutex reads the new address, or a later one.
void set_address(const std::string& address)
{
    const std::scoped_lock lock{address_mutex};
    open_address = address;
    ++open_generation;
}

// Apart from an identity, a column refuses null and has a default. Multi-row inserts leave out
// columns on the strength of these defaults, so they must agree with is_default() in db.cpp.
std::string column_type(const Driver& driver, const Table& table, const Column& column)
{
    if (table.is_identity(column))
        return driver.identity_type();
    switch (column.field.type()) {
    case Variable::Type::text:
    case Variable::Type::string: return driver.text_type() + " NOT NULL DEFAULT ''";
    case Variable::Type::real:
    case Variable::Type::decimal: return "DOUBLE PRECISION NOT NULL DEFAULT 0";
    case Variable::Type::date: return "DATE NOT NULL DEFAULT '" + iso_date({}) + "'";
    default: return "INTEGER NOT NULL DEFAULT 0";
    }
}

/// An index that is there already is left as it is, so one whose columns change needs a new name.
void create_indexes(const Table& table)
{
    for (const Key& key : table.keys())
        execute(concat("CREATE ", key.unique ? "UNIQUE " : "", "INDEX IF NOT EXISTS ", key.name, " ON ", table.name(),
                       " (", key.columns, ")", key.condition.empty() ? "" : " WHERE ", key.condition));
}

void create(const Driver& driver, const Table& table)
{
    std::string columns;
    for (const Column& column : table.columns())
        columns += concat(columns.empty() ? "" : ",", "\n    ", column.name, " ", column_type(driver, table, column));
    if (!table.has_identity())
        columns += ",\n    PRIMARY KEY (" + listed(table.primary_key()) + ")";
    execute("CREATE TABLE " + table.name() + " (" + columns + ")");
    create_indexes(table);
}

void create(Driver& driver, const Schema& schema)
{
    Transaction transaction;
    driver.start_creating();
    if (driver.has_table("SCHEMA_VERSION"))
        return; // another workstation was quicker
    for (const Table* table : schema.tables)
        create(driver, *table);
    // The version table comes last and in the same transaction: its presence is what tells
    // prepare() that the database is complete.
    execute("CREATE TABLE SCHEMA_VERSION (VERSION INTEGER NOT NULL)");
    execute("INSERT INTO SCHEMA_VERSION VALUES (?)", schema.version);
    transaction.commit();
}

int stored_version() { return value<int>("SELECT VERSION FROM SCHEMA_VERSION"); }

// With upgraded_from 5 and version 8, databases of 5, 6 and 7 are upgraded, and 4, 8 and 9 are
// not. When upgraded_from is left equal to version, none is.
bool needs_upgrade(int version, const Schema& schema)
{
    return version >= schema.upgraded_from && version < schema.version;
}

/// In one transaction, which another workstation that opens the database at the same time waits for.
void upgrade(Driver& driver, const Schema& schema)
{
    Transaction transaction;
    driver.start_creating();
    const int version = stored_version();
    if (!needs_upgrade(version, schema))
        return; // another workstation was quicker
    for (const Table* table : schema.tables)
        if (driver.has_table(table->name()))
            create_indexes(*table);
        else
            create(driver, *table);
    if (schema.fill_new_tables)
        schema.fill_new_tables(version);
    execute("UPDATE SCHEMA_VERSION SET VERSION = ?", schema.version);
    transaction.commit();
}

/// Runs `step` until it is not refused for a lock. Workstations that start together on a new database wait for the one
/// that readies it for longer than for a lock of their daily work.
void patiently(const std::function<void()>& step)
{
    using namespace std::chrono_literals;
    // The limit is looked at after a refusal, so a step under way is not cut short. A step may run
    // several times and has to begin afresh each time.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    for (;;) {
        try {
            return step();
        } catch (const Error& error) {
            if (!error.busy || std::chrono::steady_clock::now() > deadline)
                throw;
        }
    }
}

void prepare(Driver& driver, const Schema& schema)
{
    if (!driver.has_table("SCHEMA_VERSION"))
        create(driver, schema);
    if (needs_upgrade(stored_version(), schema))
        upgrade(driver, schema);
    // Read anew, as the steps above may have changed it. A newer database, or one older than
    // upgraded_from, still differs and is refused before adopt().
    const int version = stored_version();
    if (version != schema.version)
        throw Error{"", concat("su esquema es de la versión ", version, " y este programa usa la ", schema.version)};
    driver.adopt();
}

} // namespace

std::unique_ptr<Driver> connect()
{
    // The unnamed lock lives until the end of the whole declaration, so the address is copied
    // while the mutex is held.
    const std::string address = (std::scoped_lock{address_mutex}, open_address);
    if (address.empty())
        throw Error{"", "No hay una base de datos abierta"};
    const bool is_server = address.starts_with("postgresql://") || address.starts_with("postgres://");
    return is_server ? connect_postgresql(address) : connect_sqlite(address);
}

int opening() { return open_generation; }

void open(const std::string& address, const Schema& schema)
{
    // Asked before anything connects, since connecting may make the file. The answer decides
    // whether a failure deletes the file or merely closes the database.
    const bool makes = is_new_file(address);
    set_address(address);
    try {
        patiently([&] { prepare(Session::current().driver(), schema); });
    } catch (const Error& error) {
        makes ? remove_made(address) : close();
        throw Error{error.code,
                    concat("No se puede abrir la base de datos ", without_password(address), ": ", error.what())};
    }
}

void fill_once(const std::function<bool()>& is_filled, const std::function<void()>& fill)
{
    if (is_filled())
        return;
    // The look above spares a filled database the transaction; the one inside decides. After a
    // refusal for a lock the whole block runs again, fill included.
    patiently([&] {
        Transaction transaction;
        Session::current().driver().start_creating();
        if (is_filled())
            return; // another workstation was quicker
        fill();
        transaction.commit();
    });
}

bool is_open() { return !(std::scoped_lock{address_mutex}, open_address).empty(); }

void close()
{
    set_address({});
    Session::current().disconnect();
}

std::map<std::string, std::string> connection_options() { return Session::current().driver().options(); }

bool is_new_file(const std::string& address)
{
    if (address.empty() || address.starts_with(':') || address.starts_with("file:") ||
        address.find("://") != std::string::npos)
        return false;
    // The link itself is examined, so a link to a missing file counts as present. A path that
    // cannot be examined does not give not_found either, and so open() will not delete it.
    std::error_code unknown;
    return std::filesystem::symlink_status(address, unknown).type() == std::filesystem::file_type::not_found;
}

void remove_made(const std::string& address)
{
    close();
    for (const char* suffix : {"", "-journal", "-wal", "-shm", "-wake"})
        std::remove((address + suffix).c_str());
}

std::string without_password(std::string_view address)
{
    // The first pattern runs to the last @, so a password holding one is covered whole:
    // ://ana:a@b@host becomes ://ana:***@host. The second stops at the next &.
    static const std::regex after_user{"(://[^:/@]*):.*@"}, as_parameter{"password=[^&]*"};
    return std::regex_replace(std::regex_replace(std::string{address}, as_parameter, "password=***"), after_user,
                              "$1:***@");
}

} // namespace zolta::db
