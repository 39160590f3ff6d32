#pragma once

#include <map>

#include "runtime/db/db.h"

namespace zolta::db {

/// One connection, and all that differs between the engines.
class Driver {
public:
    virtual ~Driver() = default;

    /// Returns the number of rows changed.
    ///
    /// A refusal of one of the statements given tells its place among them (`Error::place`); one of the driver's own
    /// statements, as a savepoint that waited for them or a commit, is named by its text and has no place.
    virtual int run(const Sql& statement, const detail::NextRow& next_row) = 0;

    /// Runs them in turn, and stops at the first that is refused: `place` is then the first not done.
    virtual void run_together(std::span<const Sql> statements, std::size_t& place)
    {
        for (place = 0; place < statements.size(); ++place)
            run_at(place, statements[place], {});
    }

    /// Runs them in turn, reading the rows of each that has a receiver, and stops at the first that is refused. Returns
    /// the number of rows that the last changed.
    virtual int run_reading(std::span<const Sql> statements, std::span<const detail::NextRow> rows, std::size_t& place)
    {
        int changed = 0;
        for (place = 0; place < statements.size(); ++place)
            changed = run_at(place, statements[place], rows[place]);
        return changed;
    }

    /// Runs them as `run_together` does, and then commits the transaction. When one of them or the commit is refused,
    /// nothing of the transaction is committed.
    virtual void commit_with(std::span<const Sql> statements, std::size_t& place)
    {
        run_together(statements, place);
        control("COMMIT");
    }

    /// Runs an INSERT into a table with an identity, and returns the one given; nothing when no row went in.
    virtual std::optional<int> insert(Sql statement, const std::string& identity) = 0;

    /// Draws `count` identities of `column`, which the table's own inserts will not give, in ascending order.
    virtual std::vector<int> identities(const std::string& table, const std::string& column, int count) = 0;

    /// Whether `identities` outside a transaction is a write that commits.
    virtual bool identities_write_apart() const { return false; }

    /// Runs a statement that begins or ends a transaction or a savepoint.
    virtual void control(const std::string& statement) = 0;

    virtual std::string begin_statement() const = 0;

    /// False also when the engine has given the transaction up by itself, as after a full disk or a lost connection.
    virtual bool in_transaction() const = 0;

    /// Sound, and outside any transaction: a connection that new work can begin on.
    virtual bool is_idle() const = 0;

    /// The most values that one statement may bind.
    virtual std::size_t most_values() const = 0;
    virtual bool has_table(const std::string& name) = 0;
    virtual std::string identity_type() const = 0;
    virtual std::string text_type() const = 0;

    /// Readies a new database, inside the transaction that creates its tables or writes its first rows, and keeps
    /// other workstations that do the same waiting.
    virtual void start_creating() = 0;

    /// Called once the database has proved to be ours: settings that may write to it belong here.
    virtual void adopt() = 0;

    /// What the connection was made with, by name, but for a password.
    virtual std::map<std::string, std::string> options() const { return {}; }

private:
    int run_at(std::size_t place, const Sql& statement, const detail::NextRow& next_row)
    {
        try {
            return run(statement, next_row);
        } catch (Error& error) {
            error.place = place;
            throw;
        }
    }
};

/// Adds to the process's count of what its connections sent.
void count_traffic(long statements, long trips);

std::unique_ptr<Driver> connect_sqlite(const std::string& path);
std::unique_ptr<Driver> connect_postgresql(const std::string& address);

/// Dates travel as "2026-12-26". No date is day 0, so that it compares and sorts like any other.
std::string iso_date(Date date);

/// Stores a column that came as text, which for a date is `iso_date`.
void store(const Variable& field, std::string_view text);

} // namespace zolta::db
