/*
 * Turns tables, rows and clauses into SQL with ? marks, and passes it to the current Session to be
 * run or held. Rows are untyped pointers here: table.field() finds each column's variable in them,
 * so a row has to be of the type that its table describes. Selections pair a statement with a
 * reader that supplies the variables for the next row. Inserts, updates and deletes build a text
 * and then add the values in the order of its marks.
 */
#include "runtime/db/db.h"

#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

#include "runtime/db/session.h"

namespace zolta::db {
namespace {

void add_values(Sql& sql, const Table& table, const std::vector<Column>& columns, const void* row)
{
    for (const Column& column : columns)
        sql.values.push_back(table.field(column, row).get());
}

// For a key of A and B this gives WHERE A = ? AND B = ?, and the values must follow in the order
// of primary_key().
std::string where_key(const Table& table) { return "WHERE " + listed(table.primary_key(), " = ?", " AND "); }

} // namespace

std::string what_was_lost(const Error& error)
{
    if (error.spoils == Error::Spoils::transaction)
        return "La base de datos canceló la transacción";
    return error.code == "08001" ? "No se puede conectar con el servidor de la base de datos"
                                 : "Se perdió la conexión con la base de datos";
}

std::string what_to_do(const Error& error)
{
    switch (error.left) {
    case Error::Left::maybe_kept: return "Este paso pudo quedar guardado: revise antes de digitarlo de nuevo.";
    case Error::Left::nothing_written: return "Intente de nuevo.";
    case Error::Left::undone: break;
    }
    return error.undone.empty() ? "No se guardó nada de este paso: intente de nuevo." : error.undone;
}

// The values go on in the same order as the texts, so each ? still meets its own value. The space
// keeps the last word of one text from running into the next.
Sql& Sql::operator+=(const Sql& more)
{
    text.append(" ").append(more.text);
    values.insert(values.end(), more.values.begin(), more.values.end());
    return *this;
}

std::string starting_with(std::string_view text)
{
    // The backslash is doubled first; done later, it would also double those put before % and _.
    // For example, 5%_a becomes 5\%\_a%.
    return replaced(replaced(replaced(text, "\\", "\\\\"), "%", "\\%"), "_", "\\_") + "%";
}

std::string containing(std::string_view text) { return "%" + starting_with(text); }

std::string ending_with(std::string_view text)
{
    std::string pattern = containing(text);
    // Takes off the closing wildcard alone: for ab, %ab% becomes %ab.
    pattern.pop_back();
    return pattern;
}

int last_identity(std::string_view table) { return Session::current().last_identity(table); }

int detail::run(const Sql& statement, const NextRow& next_row) { return Session::current().run(statement, next_row); }

void execute_together(std::span<const Sql> statements)
{
    if (in_transaction() || statements.size() == 1) // a statement alone is all or nothing by itself
        return Session::current().run_together(statements);
    Transaction together; // as PostgreSQL would have them
    Session::current().run_together(statements);
    together.commit();
}

void execute_held(std::span<const Sql> statements)
{
    Session::current().run_held(std::vector<Sql>(statements.begin(), statements.end()));
}

void execute_held(std::vector<Sql>&& statements) { Session::current().run_held(std::move(statements)); }

void execute_held(std::function<std::vector<Sql>()> make) { Session::current().run_held(std::move(make)); }

void execute_held_apart(const std::function<void()>& step, std::function<void(const Error&)> refused)
{
    if (in_transaction())
        return Session::current().run_held_apart(step, std::move(refused));
    // Outside a transaction the step gets one of its own, committed before this returns; inside
    // one, the commit is left to the caller.
    Transaction own;
    Session::current().run_held_apart(step, std::move(refused));
    own.commit();
}

void detail::run_held(const Sql& statement, NextRow next_row)
{
    Session::current().run_held(statement, std::move(next_row));
}

void send_held() { Session::current().send_held(); }

std::size_t held_so_far() { return Session::current().held_so_far(); }

std::string select_list_of(const Table& table, const std::vector<Column>& columns)
{
    return table.name() + "." + listed(columns, "", ", " + table.name() + ".");
}

namespace {

/// The statement that selects the columns, and what reads its rows.
std::pair<Sql, detail::NextRow> selection(const Table& table, const Columns* only, const Sql& clauses,
                                          const std::function<void*()>& next_row)
{
    // A long run selects many times: the statement is written with one allocation.
    const auto& columns = only ? only->columns : table.columns();
    const std::string& list = only ? only->select_list : table.select_list();
    Sql statement;
    // The 14 are the characters of SELECT, FROM and the spaces around them: 7 + 6 + 1.
    statement.text.reserve(list.size() + table.name().size() + clauses.text.size() + 14);
    statement.text.append("SELECT ")
        .append(list)
        .append(" FROM ")
        .append(table.name())
        .append(" ")
        .append(clauses.text);
    statement.values = clauses.values;
    // The reader refers to the table, the columns and next_row without copying them, so all three
    // must outlive it. Its buffer of variables is filled again for each row: the span it returns
    // holds until the next call.
    return {std::move(statement),
            [&table, &columns, &next_row, fields = std::vector<Variable>(columns.size())]() mutable {
                const void* row = next_row();
                for (std::size_t at = 0; at < columns.size(); ++at)
                    fields[at] = table.field(columns[at], row);
                return std::span<const Variable>{fields};
            }};
}

} // namespace

void detail::select(const Table& table, const Columns* only, const Sql& clauses, const std::function<void*()>& next_row)
{
    const auto [statement, rows] = selection(table, only, clauses, next_row);
    run(statement, rows);
}

void detail::select_held(const Selection& wanted)
{
    // The reader outlives this call, and so keeps its own copy of what gives it rows.
    auto next_row = std::make_shared<std::function<void*()>>(wanted.next_row);
    auto [statement, reader] = selection(*wanted.table, wanted.only, wanted.clauses, *next_row);
    // The shared pointer keeps the function at one address however the reader is moved, as the
    // inner reader refers to it. The table and the column list are not kept, and must last until
    // the rows are read.
    run_held(statement, [next_row, reader = std::move(reader)]() mutable { return reader(); });
}

void detail::select_together(std::span<const Selection> selections)
{
    std::vector<Sql> statements;
    std::vector<NextRow> rows;
    for (const Selection& each : selections) {
        // An entry without a table brings a finished statement and its own reader. Either way one
        // of each is added, so a statement and its reader keep the same position.
        if (!each.table) {
            statements.push_back(each.clauses);
            rows.push_back(each.next_query_row);
            continue;
        }
        auto [statement, reader] = selection(*each.table, each.only, each.clauses, each.next_row);
        statements.push_back(std::move(statement));
        rows.push_back(std::move(reader));
    }
    Session::current().run_reading(statements, rows);
}

bool detail::find(const Table& table, const std::vector<Value>& key, bool lock, void* row)
{
    if (key.size() != table.primary_key().size())
        throw std::logic_error{concat("the key of ", table.name(), " is ", listed(table.primary_key()))};

    Sql clauses{where_key(table) + (lock ? " FOR UPDATE" : "")};
    clauses.values = key;
    bool found = false;
    // next_row is called when a row has come, so the call itself is the sign that one was found;
    // otherwise the caller's row is left as it was.
    select(table, nullptr, clauses, [&] { return found = true, row; });
    return found;
}

namespace {

void add_inserted_values(Sql& sql, const Table& table, const void* row, const Insertion& insertion)
{
    for (const std::size_t at : insertion.at)
        sql.values.push_back(table.field(table.columns()[at], row).get());
}

std::string insert_into(const Table& table, const Insertion& insertion)
{
    return concat("INSERT INTO ", table.name(), " (", insertion.columns, ") VALUES ", insertion.marks);
}

/// Whether a column left out of an insert would be given the field's value: every column defaults to blank, 0 or no
/// date.
bool is_default(const Variable& field)
{
    const void* at = field.address();
    switch (field.type()) {
    case Variable::Type::text: return static_cast<const AnyText*>(at)->empty();
    case Variable::Type::string: return static_cast<const std::string*>(at)->empty();
    case Variable::Type::integer: return *static_cast<const int*>(at) == 0;
    case Variable::Type::flag: return !*static_cast<const bool*>(at);
    case Variable::Type::real: {
        const double number = *static_cast<const double*>(at);
        // Minus zero equals 0 but is not the same value as the default, so it is written out.
        return number == 0 && !std::signbit(number);
    }
    case Variable::Type::decimal: return static_cast<const Decimal*>(at)->to_double() == 0;
    case Variable::Type::date: return static_cast<const Date*>(at)->number() == 0;
    case Variable::Type::time: return static_cast<const TimeOfDay*>(at)->number() == 0;
    }
    return false;
}

/// Those of `insertion` that are `named`. A table's inserts fill few of its columns and name only those, which leaves
/// the server less to parse and bind; the few lists that a table needs are built once a thread.
const Insertion& naming(const Table& table, const Insertion& insertion, const std::vector<bool>& named)
{
    // The key holds the address of the insertion, so this counts on table.insertion() giving the
    // same lasting object each time. Entries stay put in a map, which makes the returned reference
    // good until the thread ends.
    thread_local std::map<std::pair<const Insertion*, std::vector<bool>>, Insertion> built;
    const auto [found, is_new] = built.try_emplace({&insertion, named});
    Insertion& fewer = found->second;
    if (is_new) {
        // From columns A, B and C with the first and third named come the columns A, C and the
        // marks (?, ?). fewer.at is empty until the first is added, which decides between the
        // opening bracket and a comma.
        for (std::size_t each = 0; each < named.size(); ++each)
            if (named[each]) {
                fewer.columns.append(fewer.at.empty() ? "" : ", ").append(table.columns()[insertion.at[each]].name);
                fewer.marks.append(fewer.at.empty() ? "(?" : ", ?");
                fewer.at.push_back(insertion.at[each]);
            }
        fewer.marks += ')';
    }
    return fewer;
}

} // namespace

std::optional<int> detail::insert(const Table& table, const void* row, bool unless_present)
{
    const Insertion& insertion = table.insertion(false);
    Sql sql{insert_into(table, insertion) + (unless_present ? " ON CONFLICT DO NOTHING" : "")};
    sql.values.reserve(insertion.at.size());
    add_inserted_values(sql, table, row, insertion);
    return Session::current().insert(table, std::move(sql));
}

void detail::insert_all(const Table& table, const std::vector<const void*>& rows)
{
    // insertions() refuses an empty list, while here it means that there is nothing to do.
    if (!rows.empty())
        execute_together(insertions(table, rows));
}

std::vector<Sql> detail::insertions(const Table& table, const std::vector<const void*>& rows, bool with_identities)
{
    if (table.has_identity() && !with_identities)
        throw std::logic_error{"the rows of " + table.name() + " are given their identities one at a time"};
    if (rows.empty())
        throw std::logic_error{"no rows of " + table.name() + " to insert"};
    const Insertion& insertion = table.insertion(with_identities);
    const std::size_t width = insertion.at.size();
    // Reckoned by the full width, though fewer columns may be named later, so that several rows
    // together stay within the limit. With 999 values and 20 columns it is 49 rows, and 120 rows
    // take (120 + 48) / 49 = 3 statements. It is at least one row, or the loop below would not
    // advance.
    const std::size_t most_rows = std::max<std::size_t>(1, Session::current().most_values() / width);

    std::vector<Sql> statements;
    statements.reserve((rows.size() + most_rows - 1) / most_rows);
    std::vector<bool> filled;
    for (std::size_t first = 0; first < rows.size(); first += most_rows) {
        const std::size_t last = std::min(first + most_rows, rows.size());
        // Worked out for each statement apart: its rows share one column list, so a column can be
        // left out when all of them hold its default.
        filled.assign(width, false);
        filled.front() = true; // an insert names a column at least
        for (std::size_t row = first; row < last; ++row)
            for (std::size_t column = 0; column < width; ++column)
                if (!filled[column] && !is_default(table.field(table.columns()[insertion.at[column]], rows[row])))
                    filled[column] = true;

        const Insertion& named = naming(table, insertion, filled);
        Sql& sql = statements.emplace_back();
        sql.text = insert_into(table, named);
        // The text already holds the marks of the first row; each further row adds them with a
        // comma and a space, hence the 2.
        sql.text.reserve(sql.text.size() + (last - first - 1) * (named.marks.size() + 2));
        for (std::size_t row = first + 1; row < last; ++row)
            sql.text.append(", ").append(named.marks);
        sql.values.reserve((last - first) * named.at.size());
        for (std::size_t row = first; row < last; ++row)
            add_inserted_values(sql, table, rows[row], named);
    }
    return statements;
}

std::vector<int> detail::identities(const Table& table, int count)
{
    if (!table.has_identity())
        throw std::logic_error{table.name() + " has no identity"};
    return count > 0 ? Session::current().identities(table, count) : std::vector<int>{};
}

bool identities_write_apart() { return Session::current().driver().identities_write_apart(); }

Sql detail::updating(const Table& table, const void* row, const std::vector<Column>& columns)
{
    // An UPDATE must set something. With no columns, a query for the row stands in, and update()
    // then reads its answer in place of a row count.
    Sql sql{columns.empty() ? "SELECT 1 FROM " + table.name() + " " + where_key(table)
                            : "UPDATE " + table.name() + " SET " + listed(columns, " = ?") + " " + where_key(table)};
    // The marks of SET come before those of the key. Both are read from the same row, so its key
    // fields must still hold the stored key: a row whose key was altered would address another.
    add_values(sql, table, columns, row);
    add_values(sql, table, table.primary_key(), row);
    return sql;
}

bool detail::update(const Table& table, const void* row, const std::vector<Column>& columns)
{
    const Sql sql = updating(table, row, columns);
    return columns.empty() ? value<bool>(sql) : run(sql) > 0;
}

std::vector<Column> detail::differences(const Table& table, const void* one, const void* other)
{
    std::vector<Column> columns;
    // Compares the fields' values and keeps the table's order. The result can go to updating() as
    // it is, and is empty when the rows are equal.
    for (const Column& column : table.columns())
        if (table.field(column, one).get() != table.field(column, other).get())
            columns.push_back(column);
    return columns;
}

Sql detail::removing(const Table& table, const void* row)
{
    Sql sql{"DELETE FROM " + table.name() + " " + where_key(table)};
    add_values(sql, table, table.primary_key(), row);
    return sql;
}

// A row that is no longer there gives false, not an error.
bool detail::remove(const Table& table, const void* row) { return run(removing(table, row)) > 0; }

} // namespace zolta::db
