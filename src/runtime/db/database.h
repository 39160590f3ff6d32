#pragma once

#include <map>

#include "runtime/db/db.h"

namespace zolta::db {

struct Schema {
    int version = 0;
    std::vector<const Table*> tables;
    /// The versions from this one on differ from `version` only in tables and indexes that they lack.
    int upgraded_from = version;
    /// Writes what a new table of `version` is to hold of the rows of the version given, once the tables are made.
    std::function<void(int)> fill_new_tables;
};

/// Makes the database at `address`, a file's path or a `postgresql://` address, the one that every thread works on.
/// A new database gets `schema`, and one of a version that it upgrades gets the tables and indexes that it lacks, in
/// one transaction. One that cannot be used throws a `db::Error` worded for the user, and is not changed.
void open(const std::string& address, const Schema& schema);

/// Runs `fill` in a transaction of its own, unless `is_filled`: for the first rows of a new database. Workstations that
/// start together wait for the one that fills it, and then find it filled.
void fill_once(const std::function<bool()>& is_filled, const std::function<void()>& fill);

/// Whether a database has been opened, and not closed since.
bool is_open();

/// Closes this thread's connection; the other threads drop theirs at their next statement or when they end.
void close();

/// Whether `address` is the path of a database file that is not there yet, which `open` makes.
bool is_new_file(const std::string& address);

/// Closes the database that `open` has just made at `address`, and deletes its file with those that the engine and
/// the workstations keep beside it.
void remove_made(const std::string& address);

/// `address` as it may be shown or logged.
std::string without_password(std::string_view address);

/// What this thread's connection was made with, by name, but for a password: a server's connection parameters, and
/// nothing for a file.
std::map<std::string, std::string> connection_options();

/// Who is told of every refused statement, before it is thrown.
void on_error(std::function<void(const Error&)> handler);

/// Who is shown every statement before it runs, on the thread that runs it. It may refuse one by throwing.
void on_statement(std::function<void(const Sql&)> observer);

} // namespace zolta::db
