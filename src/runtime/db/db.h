#pragma once

// Reading and writing rows. The same SQL runs on SQLite and on PostgreSQL:
//
//  - `?` stands for a bound value; a bound text loses its trailing blanks;
//  - nothing stored is NULL: no text is '', and no date is what a bound `Date{}` compares equal to;
//  - texts sort by byte, `LIKE` ignores case (its escape is the backslash), `UPPER` knows accented letters;
//  - `FOR UPDATE`, `RETURNING`, `ON CONFLICT` and `||` may be used;
//  - `ROUND(CAST(x AS NUMERIC))` rounds as `rounded` does: halves away from zero, as the number reads in decimal.
//
// Statements run at once, or inside a transaction are held to travel in the trip of what the thread sends next
// (`execute_held`). A refused statement throws `db::Error` and spoils the innermost transaction, or all of it
// (`Error::spoils`; see `db::Transaction`).

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <optional>
#include <span>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "runtime/db/table.h"
#include "runtime/db/transaction.h"

namespace zolta::db {

/// A refused statement, or a database that cannot be used. `what()` is the driver's message.
class Error : public std::runtime_error {
public:
    /// What a refusal spoils. Any spoils the innermost transaction, which a savepoint undoes alone; some leave nothing
    /// of the whole transaction, as when the engine gave it up, or of the connection, as when the server ended it.
    enum class Spoils { innermost, transaction, connection };

    Error(std::string code, const std::string& message, std::string statement = {}, bool busy = false,
          Spoils spoils = Spoils::innermost)
        : runtime_error{message}, code{std::move(code)}, statement{std::move(statement)}, busy{busy}, spoils{spoils}
    {}

    /// Whether work that goes on after a failed step may set this refusal apart as the step's own: not when another
    /// workstation held a lock, which a second try may get, nor when the work around the step is lost as well.
    bool is_the_steps_own() const { return !busy && spoils == Spoils::innermost; }

    std::string code;
    std::string statement; // with its values spelt out
    bool busy;             // another workstation held a lock for longer than a second
    Spoils spoils;
    /// Of the statements that the call which threw was given, the place of the one refused; none when the refused one
    /// was another, as a commit, a savepoint or a held statement that travelled with them.
    std::optional<std::size_t> place;
    /// For a held statement, the number that it was held under (`db::held_so_far`).
    std::optional<std::size_t> held;
    /// For one that spoilt more than its step, what that leaves undone in the user's words, when the work knows better
    /// than that nothing of the step was kept.
    std::string undone;

    /// What a lost connection left of the work that it cut short: undone, as the server undoes a transaction whose
    /// commit it never got; nothing, as the work had written nothing; or perhaps all of it, when the commit had left
    /// and whether it went through could not be learnt.
    enum class Left { undone, nothing_written, maybe_kept };
    Left left = Left::undone;
};

/// For a refusal that spoilt more than its step, what it means to a user, in a sentence without its full stop:
/// "Se perdió la conexión con la base de datos".
std::string what_was_lost(const Error& error);

/// What the user is to do about the work that such a refusal cut short, in a sentence with its full stop.
std::string what_to_do(const Error& error);

/// Runs `step`; when one of its statements is refused, the error's message begins with `table`.
template <std::invocable Step>
auto naming(std::string_view table, Step step)
{
    try {
        return step();
    } catch (const Error& error) {
        Error named{error.code, concat(table, " ", error.what()), error.statement, error.busy, error.spoils};
        named.place = error.place;
        named.held = error.held;
        named.undone = error.undone;
        named.left = error.left;
        throw named;
    }
}

/// A piece of SQL with the values of its `?` marks.
struct Sql {
    std::string text;
    std::vector<Value> values;
    /// Given by the session to a statement that it holds (`db::held_so_far`); 0 for any other.
    std::size_t held = 0;

    Sql() = default;

    template <class... Values>
    Sql(std::string_view text, const Values&... values) : text{text}, values{Value{values}...}
    {}

    /// Appends `more` after a blank.
    Sql& operator+=(const Sql& more);
    friend Sql operator+(Sql sql, const Sql& more) { return std::move(sql += more); }
};

/// The statement with its values in place of their marks, for a person to read.
std::string spelled_out(const Sql& statement);

/// `column IN (...)` of some keys, the last repeated to make `width` of them, so that the pages of a long run share
/// one statement. There must be at least one key.
template <class Keys>
Sql among(std::string_view column, const Keys& keys, std::size_t width)
{
    Sql among{std::string{column} + " IN (?", keys[0]};
    for (std::size_t at = 1; at < width; ++at) {
        among.text += ", ?";
        among.values.emplace_back(keys[std::min(at, keys.size() - 1)]);
    }
    among.text += ")";
    return among;
}

/// `LIKE` patterns in which `text` stands for itself, whatever `%`, `_` or backslash it holds.
std::string containing(std::string_view text);
std::string starting_with(std::string_view text);
std::string ending_with(std::string_view text);

/// Some of a table's columns: see `only`.
struct Columns {
    const Table* table;
    std::vector<Column> columns;
    std::string select_list{}; // as `Table::select_list`
};

/// The list that selects them, each named with its table.
std::string select_list_of(const Table& table, const std::vector<Column>& columns);

namespace detail {

/// Gives the variables that the columns of the next row are read into.
using NextRow = std::function<std::span<const Variable>()>;

int run(const Sql& statement, const NextRow& next_row = {});
void select(const Table& table, const Columns* only, const Sql& clauses, const std::function<void*()>& next_row);
bool find(const Table& table, const std::vector<Value>& key, bool lock, void* row);
std::optional<int> insert(const Table& table, const void* row, bool unless_present);
void insert_all(const Table& table, const std::vector<const void*>& rows);
std::vector<Sql> insertions(const Table& table, const std::vector<const void*>& rows, bool with_identities = false);
std::vector<int> identities(const Table& table, int count);
bool update(const Table& table, const void* row, const std::vector<Column>& columns);
Sql updating(const Table& table, const void* row, const std::vector<Column>& columns);
std::vector<Column> differences(const Table& table, const void* one, const void* other);
bool remove(const Table& table, const void* row);
Sql removing(const Table& table, const void* row);

/// A selection of rows of a table, each read into what `next_row` gives; or, without a table, a whole query whose
/// columns `next_query_row` gives.
struct Selection {
    const Table* table;
    Sql clauses;
    std::function<void*()> next_row;
    NextRow next_query_row = {};
    const Columns* only = nullptr; // which must outlive the reading
};

void select_together(std::span<const Selection> selections);
void select_held(const Selection& selection);
void run_held(const Sql& statement, NextRow next_row);

template <Record T>
std::vector<T> select(const Columns* only, const Sql& clauses)
{
    std::vector<T> rows;
    select(T::table(), only, clauses, [&] { return &rows.emplace_back(); });
    return rows;
}

template <Record T>
std::optional<T> find(const std::vector<Value>& key, bool lock)
{
    std::optional<T> row{std::in_place};
    if (!find(T::table(), key, lock, &*row))
        row.reset();
    return row;
}

} // namespace detail

// Statements. Each takes a text and its values, or one `Sql`.

/// Runs a statement and returns the number of rows that it changed.
template <class... Arguments>
int execute(const Arguments&... statement)
{
    return detail::run(Sql{statement...});
}

/// Runs statements in turn, as one, whose counts nobody needs: PostgreSQL gets them all in one round trip. The first
/// that is refused throws, and those after it are not run.
void execute_together(std::span<const Sql> statements);

/// What the connections of this process have sent, on whichever thread: statements (a transaction's own included) and
/// the round trips that they took. On PostgreSQL statements that travel together share a trip; on SQLite, which has no
/// server, each statement is one trip into the engine.
struct Traffic {
    long statements = 0;
    long trips = 0;

    friend Traffic operator-(Traffic after, const Traffic& before)
    {
        return {after.statements - before.statements, after.trips - before.trips};
    }
};

/// Since the process began: the difference of two readings is what was sent between them.
Traffic traffic();

/// The statements of some lists, one list after the other: `db::joined(db::insertions_of(lines), stamps)`.
template <class... Lists>
std::vector<Sql> joined(Lists&&... lists)
{
    std::vector<Sql> all;
    all.reserve((std::size(lists) + ...));
    (std::ranges::move(lists, std::back_inserter(all)), ...);
    return all;
}

/// Statements whose counts nobody needs, which inside a transaction are held until the thread sends something else:
///  - the outermost commit and `execute_together` take them in their trip, ahead of their own statements;
///  - so do a statement and `select_together` while reads are held with them (`rows_held`, `select_held`);
///  - anything else sends them first, in a trip of their own: a statement, an insert, `select_together`,
///    `identities`, a transaction's or a savepoint's beginning, a savepoint's end, and a commit while reads are held.
/// On PostgreSQL those taken along take no round trip of their own. A refusal comes to light in the trip that sends
/// them, and spoils the transaction alike. Outside a transaction they run at once.
void execute_held(std::span<const Sql> statements);
void execute_held(std::vector<Sql>&& statements);

/// The same for statements that `make` writes when they are sent, so that changes that come after may join them.
void execute_held(std::function<std::vector<Sql>()> make);

/// Holds what `step` holds, which must send nothing, in a savepoint of its own whose beginning and end are held with
/// it: writes that the rest of the work does not depend on, to go in the trip of the outermost commit. Should the
/// database refuse one of them there for a reason of the step's own (`Error::is_the_steps_own`), the commit undoes
/// that savepoint alone and commits the rest in one more trip; `refused` is then told why. Any other refusal is the
/// commit's, and one in a trip that takes them along before the commit spoils the transaction as any held statement's.
/// Outside a transaction the step is a transaction of its own.
void execute_held_apart(const std::function<void()>& step, std::function<void(const Error&)> refused);

/// Reads that inside a transaction are held, as `execute_held` holds statements, and take the next statement or
/// `select_together` along in their trip, behind them; their rows arrive when that trip returns. A step can so lock and
/// read in the trip of a statement that a procedure elsewhere sends. `send_held` sends them now, if nothing else took
/// them; only then are the rows there.
template <class... Types, class... Arguments>
void rows_held(std::vector<std::tuple<Types...>>& rows, const Arguments&... statement)
{
    detail::run_held(Sql{statement...}, [&rows, fields = std::vector<Variable>{}]() mutable {
        std::apply([&](Types&... field) { fields = {Variable{field}...}; }, rows.emplace_back());
        return std::span<const Variable>{fields};
    });
}

/// Sends what is held, now, in a trip of its own.
void send_held();

/// How many statements this thread has held. Each one held is numbered one more, in the order held, so that a caller
/// that notes this count before it holds some knows their numbers, and a refusal tells which (`Error::held`). The
/// statements that a maker writes share one number.
std::size_t held_so_far();

/// `for (const auto& [form, total] : db::rows<Text<16>, double>("SELECT FORMAPAGO, SUM(VALOR) FROM ..."))`
template <class... Types, class... Arguments>
std::vector<std::tuple<Types...>> rows(const Arguments&... statement)
{
    std::vector<std::tuple<Types...>> rows;
    std::vector<Variable> fields;
    detail::run(Sql{statement...}, [&] {
        std::apply([&](Types&... field) { fields = {Variable{field}...}; }, rows.emplace_back());
        return std::span<const Variable>{fields};
    });
    return rows;
}

/// The first column of every row.
template <class T, class... Arguments>
std::vector<T> values(const Arguments&... statement)
{
    std::vector<T> values;
    Variable field;
    detail::run(Sql{statement...}, [&] { return std::span<const Variable>{&(field = values.emplace_back()), 1}; });
    return values;
}

/// The one value that a statement gives; empty or 0 when it gives no row, or NULL.
template <class T, class... Arguments>
T value(const Arguments&... statement)
{
    T value{};
    const Variable field{value};
    detail::run(Sql{statement...}, [&] { return std::span{&field, 1}; });
    return value;
}

/// `db::exists("FAIJ WHERE CNSFACJ = ?", key)`
template <class... Arguments>
bool exists(const Arguments&... from)
{
    return value<bool>(Sql{"SELECT 1 FROM"} + Sql{from...} + Sql{"LIMIT 1"});
}

template <class... Arguments>
int count(const Arguments&... from)
{
    return value<int>(Sql{"SELECT COUNT(*) FROM"} + Sql{from...});
}

// Rows of a table.

/// `db::select<FAF>("WHERE CNSFACJ = ? ORDER BY CNSFAF", key)`. The clauses may begin with a JOIN.
template <Record T, class... Arguments>
std::vector<T> select(const Arguments&... clauses)
{
    return detail::select<T>(nullptr, Sql{clauses...});
}

/// Names some columns of a table, for a selection that reads many rows and needs little of each.
template <Record T, class... Types>
Columns only(Types T::*... fields)
{
    const Table& table = T::table();
    const T& blank = *static_cast<const T*>(table.blank());
    std::vector<Column> columns{table.column(&blank, Variable{const_cast<Types&>(blank.*fields)}.address())...};
    std::string list = select_list_of(table, columns);
    return {&table, std::move(columns), std::move(list)};
}

/// `db::select<FAF>(db::only(&FAF::CNSFAF, &FAF::VALOR), "WHERE ...")` leaves the other fields empty.
template <Record T, class... Arguments>
std::vector<T> select(const Columns& only, const Arguments&... clauses)
{
    return detail::select<T>(&only, Sql{clauses...});
}

/// A query of any columns, to be read with selections of rows in `select_together`, where its rows are the tuples
/// that `db::rows` would give: `db::Query<Text<16>, double>`.
template <class... Types>
struct Query {
    using Row = std::tuple<Types...>;
};

/// Some columns of a table's rows in `select_together`, which must outlive the reading: the other fields are left
/// empty. `db::Some{columns, "WHERE CNSFACJ = ?", key}`.
struct Some {
    template <class... Arguments>
    Some(const Columns& columns, const Arguments&... clauses) : columns{columns}, clauses{clauses...}
    {}

    const Columns& columns;
    Sql clauses;
};

namespace detail {

template <class T>
struct Reading {
    static_assert(Record<T>, "a table's rows or a query's");
    using Row = T;
    static Selection of(const Sql& clauses, std::vector<T>& rows)
    {
        return {&T::table(), clauses, [&rows] { return static_cast<void*>(&rows.emplace_back()); }};
    }
    static Selection of(const Some& some, std::vector<T>& rows)
    {
        Selection selection = of(some.clauses, rows);
        selection.only = &some.columns;
        return selection;
    }
};

template <class... Types>
struct Reading<Query<Types...>> {
    using Row = typename Query<Types...>::Row;
    static Selection of(const Sql& statement, std::vector<Row>& rows)
    {
        return {nullptr, statement, {}, [&rows, fields = std::vector<Variable>{}]() mutable {
                    std::apply([&](Types&... field) { fields = {Variable{field}...}; }, rows.emplace_back());
                    return std::span<const Variable>{fields};
                }};
    }
};

} // namespace detail

namespace detail {

inline const Some& selection_of(const Some& some) { return some; }
template <class Clauses>
Sql selection_of(const Clauses& clauses)
{
    return Sql{clauses};
}

} // namespace detail

/// Selections of rows of some tables in one round trip, each run after those before it, and so under the locks that
/// they take: `const auto [documents, items] = db::select_together<FACJ, FAIJ>(locking, of_items)`. A `Query` among
/// them takes its whole statement in place of the clauses.
template <class... T, class... Clauses>
std::tuple<std::vector<typename detail::Reading<T>::Row>...> select_together(const Clauses&... clauses)
{
    static_assert(sizeof...(T) == sizeof...(Clauses), "a selection's clauses for each table");
    std::tuple<std::vector<typename detail::Reading<T>::Row>...> rows;
    std::apply(
        [&](std::vector<typename detail::Reading<T>::Row>&... each) {
            const std::array<detail::Selection, sizeof...(T)> selections{
                detail::Reading<T>::of(detail::selection_of(clauses), each)...};
            detail::select_together(selections);
        },
        rows);
    return rows;
}

/// `db::select_held(documents, locking)`: the rows of a table, read as `rows_held` reads.
template <Record T, class... Arguments>
void select_held(std::vector<T>& rows, const Arguments&... clauses)
{
    detail::select_held({&T::table(), Sql{clauses...}, [&rows] { return static_cast<void*>(&rows.emplace_back()); }});
}

/// The same of some columns, which must outlive the reading: the other fields are left empty.
template <Record T, class... Arguments>
void select_held(std::vector<T>& rows, const Columns& only, const Arguments&... clauses)
{
    detail::select_held(
        {&T::table(), Sql{clauses...}, [&rows] { return static_cast<void*>(&rows.emplace_back()); }, {}, &only});
}

template <Record T, class... Arguments>
std::optional<T> first(const Arguments&... clauses)
{
    auto rows = select<T>(Sql{clauses...} + Sql{"LIMIT 1"});
    return rows.empty() ? std::nullopt : std::optional{std::move(rows.front())};
}

/// The row with this primary key.
template <Record T, class... Values>
std::optional<T> find(const Values&... key)
{
    return detail::find<T>({Value{key}...}, false);
}

/// The row with this primary key, or a blank one: for a name or a description to show.
template <Record T, class... Values>
T find_or_blank(const Values&... key)
{
    return find<T>(key...).value_or(T{});
}

/// As `find`, and nobody else can change the row until the transaction ends.
template <Record T, class... Values>
std::optional<T> lock(const Values&... key)
{
    return detail::find<T>({Value{key}...}, true);
}

/// Returns the identity that the database gave the row (whatever `row` holds for it), or 0 for a table without one.
template <Record T>
int insert(const T& row)
{
    return *detail::insert(T::table(), &row, false);
}

namespace detail {

template <class T>
std::vector<const void*> addresses(std::span<const T> rows)
{
    std::vector<const void*> each;
    for (const T& row : rows)
        each.push_back(&row);
    return each;
}

} // namespace detail

/// Inserts the rows of a table without an identity, all or none, in as few statements as the engine takes.
template <Record T>
void insert_all(std::span<const T> rows)
{
    detail::insert_all(T::table(), detail::addresses(rows));
}

/// The statements that insert some rows of a table without an identity, to be run together with others: one, unless
/// the rows hold more values than the engine binds in one statement.
template <Record T>
std::vector<Sql> insertions_of(std::span<const T> rows)
{
    return detail::insertions(T::table(), detail::addresses(rows));
}

/// Identities for `count` rows of a table that the database will never give again, in ascending order: rows that are
/// inserted with them can travel together with statements that name them. A transaction that is rolled back may give
/// them back.
template <Record T>
std::vector<int> identities(int count)
{
    return detail::identities(T::table(), count);
}

/// Whether identities drawn outside a transaction cost a write of their own, as on SQLite, where it waits for the one
/// lock that all writers share and for the disk: there they are best drawn inside the transaction that uses them.
bool identities_write_apart();

/// The statements that insert rows with the identities that they hold, each drawn by `identities`.
template <Record T>
std::vector<Sql> insertions_with_identities(std::span<const T> rows)
{
    return detail::insertions(T::table(), detail::addresses(rows), true);
}

/// What this thread's last insert into `table` returned.
int last_identity(std::string_view table);

/// Inserts the row unless its key is taken, and tells whether it did.
template <Record T>
bool insert_if_absent(const T& row)
{
    return detail::insert(T::table(), &row, true).has_value();
}

/// `db::update(document, &FACJ::ESTADO)` writes the named fields, and tells whether the row still exists.
template <Record T, class... Types>
bool update(const T& row, Types T::*... fields)
{
    static_assert(sizeof...(fields) > 0, "an update names the columns that it changes");
    return detail::update(T::table(), &row, only(fields...).columns);
}

/// The statement of that update, to be run together with others.
template <Record T, class... Types>
Sql update_of(const T& row, Types T::*... fields)
{
    static_assert(sizeof...(fields) > 0, "an update names the columns that it changes");
    return detail::updating(T::table(), &row, only(fields...).columns);
}

template <Record T>
bool differs(const T& one, const T& other)
{
    return !detail::differences(T::table(), &one, &other).empty();
}

/// Writes the fields in which `row` differs from `before`, and tells whether the row still exists.
template <Record T>
bool update_changes(const T& before, const T& row)
{
    return detail::update(T::table(), &row, detail::differences(T::table(), &before, &row));
}

/// Tells whether the row still existed.
template <Record T>
bool remove(const T& row)
{
    return detail::remove(T::table(), &row);
}

/// The statement of that deletion, to be run together with others.
template <Record T>
Sql removal_of(const T& row)
{
    return detail::removing(T::table(), &row);
}

} // namespace zolta::db
