/*
 * Runs prepared SQL through the engine's own C library, SQLite's or PostgreSQL's. The shared part
 * queues statements, counts commits, statements and trips, and hands the whole batch to `execute`,
 * which gives one list of rows for each statement, in the order of the queue. Both engines keep
 * what they have prepared under the statement's text, so a text that comes again is not prepared
 * again, and a failure in either is thrown as a std::runtime_error.
 */
#include "bare_connection.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cctype>
#include <map>
#include <stdexcept>
#include <utility>

namespace zolta::bench {
namespace {

class BareSqlite final : public BareConnection {
public:
    explicit BareSqlite(const std::string& path)
    {
        sqlite3* connection = nullptr;
        sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        // SQLite can give a handle even when it fails to open the file, and that one has to be
        // closed too. It is owned before a setting can throw, so a failed constructor still closes
        // it.
        connection_.reset(connection);
        for (const char* setting :
             {"PRAGMA synchronous = FULL", "PRAGMA temp_store = MEMORY", "PRAGMA cache_size = -32768"})
            expect(sqlite3_exec(connection_.get(), setting, nullptr, nullptr, nullptr) == SQLITE_OK, setting);
    }

private:
    using Prepared = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

    bool shares_trips() const override { return false; }

    std::vector<std::vector<Row>> execute(const std::vector<Statement>& statements) override
    {
        std::vector<std::vector<Row>> rows;
        for (const auto& [text, values] : statements)
            rows.push_back(step(text, values));
        return rows;
    }

    std::vector<Row> step(const std::string& text, const std::vector<Value>& values)
    {
        // Borrows the statement that `statements_` owns: this deleter resets it, also when
        // `expect` throws, and does not finalize it.
        const Prepared statement{prepared(text), sqlite3_reset};
        // A reset leaves the last run's bindings in place, and with `SQLITE_STATIC` they may point
        // to text that is gone. The new ones hold because `values` outlives the stepping.
        sqlite3_clear_bindings(statement.get());
        for (int at = 1; const Value& value : values)
            if (const std::string_view characters = value.characters(); value.is_text())
                sqlite3_bind_text(statement.get(), at++, characters.data(), std::ssize(characters), SQLITE_STATIC);
            else
                sqlite3_bind_double(statement.get(), at++, value.number());

        std::vector<Row> rows;
        int result = SQLITE_OK;
        while ((result = sqlite3_step(statement.get())) == SQLITE_ROW)
            rows.push_back(row_of(statement.get()));
        expect(result == SQLITE_DONE, text);
        return rows;
    }

    /// SQLite takes $1 for a name, and looks each name up among those before it, which for the thousands of marks of
    /// a statement that writes many rows takes longer than the statement itself. ?1 is a number.
    static std::string numbered_marks(std::string text)
    {
        for (std::size_t at = 0; at + 1 < text.size(); ++at)
            if (text[at] == '$' && std::isdigit(static_cast<unsigned char>(text[at + 1])))
                text[at] = '?';
        return text;
    }

    static Row row_of(sqlite3_stmt* statement)
    {
        // A column that is not text is read as a number, so a null gives 0.
        Row row;
        for (int at = 0; at < sqlite3_column_count(statement); ++at)
            if (sqlite3_column_type(statement, at) == SQLITE_TEXT)
                row.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, at)));
            else
                row.emplace_back(sqlite3_column_double(statement, at));
        return row;
    }

    // The key is the text as the caller wrote it, with its $ marks. A failed preparation throws
    // before anything is stored. The pointer stays good while the map grows, since a std::map does
    // not move its entries.
    sqlite3_stmt* prepared(const std::string& text)
    {
        auto known = statements_.find(text);
        if (known == statements_.end()) {
            sqlite3_stmt* statement = nullptr;
            expect(sqlite3_prepare_v2(connection_.get(), numbered_marks(text).c_str(), -1, &statement, nullptr) ==
                       SQLITE_OK,
                   text);
            known = statements_.emplace(text, Prepared{statement, sqlite3_finalize}).first;
        }
        return known->second.get();
    }

    void expect(bool succeeded, std::string_view statement) const
    {
        if (!succeeded)
            throw std::runtime_error{concat(sqlite3_errmsg(connection_.get()), ": ", statement)};
    }

    std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection_{nullptr, sqlite3_close};
    // Declared after `connection_` so that it is destroyed first: `sqlite3_close` refuses a
    // connection that still has statements.
    std::map<std::string, Prepared, std::less<>> statements_;
};

/// Sends each batch in pipeline mode: its statements, with the preparation of those that are new, then one
/// synchronisation, and reads every result before it looks at any.
class BarePostgresql final : public BareConnection {
public:
    explicit BarePostgresql(const std::string& address) : connection_{PQconnectdb(address.c_str()), PQfinish}
    {
        if (PQstatus(connection()) != CONNECTION_OK)
            throw std::runtime_error{PQerrorMessage(connection())};
        // A statement that a floor sends a hundred times is planned once, and not five times first for its values.
        const Result result{PQexec(connection(), "SET client_encoding = UTF8; SET jit = off; SET enable_seqscan = off; "
                                                 "SET plan_cache_mode = force_generic_plan"),
                            PQclear};
        expect(result.get(), "SET");
    }

private:
    using Result = std::unique_ptr<PGresult, void (*)(PGresult*)>;

    bool shares_trips() const override { return true; }

    // A new statement puts two entries in `answering`, for its preparation and for its run, and a
    // known one puts one. With A new and B known the results are A, A, B, and the rows come from
    // the second and the third.
    std::vector<std::vector<Row>> execute(const std::vector<Statement>& statements) override
    {
        std::vector<std::string> new_names;
        std::vector<const Statement*> answering; // what each result is of
        PQenterPipelineMode(connection());
        for (const Statement& statement : statements) {
            auto known = names_.find(statement.text);
            if (known == names_.end()) {
                known = names_.emplace(statement.text, concat("s", names_.size() + 1)).first;
                PQsendPrepare(connection(), known->second.c_str(), statement.text.c_str(), 0, nullptr);
                new_names.push_back(statement.text);
                answering.push_back(&statement);
            }
            std::vector<std::string> texts;
            std::vector<const char*> pointers;
            // Without this a growing `texts` would move its strings, and pointers already taken
            // from short ones would dangle.
            texts.reserve(statement.values.size());
            for (const Value& value : statement.values)
                pointers.push_back(texts.emplace_back(value.text()).c_str());
            PQsendQueryPrepared(connection(), known->second.c_str(), std::ssize(pointers), pointers.data(), nullptr,
                                nullptr, 0);
            answering.push_back(&statement);
        }
        PQpipelineSync(connection());

        std::vector<Result> results;
        // After a failure the server skips the rest up to the synchronisation, but each skipped
        // statement still gives a result, so the count holds. A null is stored like a result, so
        // the loop also ends when the connection is lost.
        while (results.size() < answering.size())
            if (results.emplace_back(PQgetResult(connection()), PQclear))
                PQclear(PQgetResult(connection())); // the null that ends each statement's results
        PQclear(PQgetResult(connection()));         // the synchronisation
        PQexitPipelineMode(connection());

        std::vector<std::vector<Row>> rows;
        for (std::size_t at = 0; at < results.size(); ++at) {
            // The first failure in order is the one that names the cause; those behind it only say
            // that the pipeline was aborted.
            if (!succeeded(results[at].get())) {
                for (const std::string& text : new_names)
                    names_.erase(text);
                expect(results[at].get(), answering[at]->text);
            }
            if (at + 1 == results.size() || answering[at + 1] != answering[at]) // not a preparation
                rows.push_back(rows_of(results[at].get()));
        }
        return rows;
    }

    static std::vector<Row> rows_of(const PGresult* result)
    {
        // A statement without rows gives an empty list and so keeps its place. Cells arrive as
        // text, a null as an empty string.
        std::vector<Row> rows(PQntuples(result));
        for (int row = 0; row < std::ssize(rows); ++row)
            for (int at = 0; at < PQnfields(result); ++at)
                rows[row].emplace_back(PQgetvalue(result, row, at));
        return rows;
    }

    static bool succeeded(const PGresult* result)
    {
        return PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
    }

    void expect(const PGresult* result, std::string_view statement) const
    {
        if (!result || !succeeded(result))
            throw std::runtime_error{
                concat(result ? PQresultErrorMessage(result) : PQerrorMessage(connection()), statement)};
    }

    PGconn* connection() const { return connection_.get(); }

    std::unique_ptr<PGconn, void (*)(PGconn*)> connection_;
    std::map<std::string, std::string, std::less<>> names_;
};

} // namespace

// BEGIN, two INSERTs and COMMIT make one commit; two INSERTs outside a transaction make two. The
// words are matched in capitals only.
bool commits(std::string_view statement, bool in_transaction)
{
    if (in_transaction)
        return statement == "COMMIT";
    return statement.starts_with("INSERT") || statement.starts_with("UPDATE") || statement.starts_with("DELETE");
}

void BareConnection::queue(std::string statement, std::vector<Value> values)
{
    // Counted before the state changes, as COMMIT counts only while the transaction is open.
    commits_ += commits(statement, in_transaction_);
    if (statement == "BEGIN" || statement == "COMMIT")
        in_transaction_ = statement == "BEGIN";
    queued_.push_back({std::move(statement), std::move(values)});
}

std::vector<std::vector<BareConnection::Row>> BareConnection::send_all()
{
    if (queued_.empty())
        return {};
    // The batch is counted and taken off the queue before it runs, so one that throws stays in the
    // counts and is not sent again. Five statements are one trip on PostgreSQL and five on SQLite.
    traffic_.statements += std::ssize(queued_);
    traffic_.trips += shares_trips() ? 1 : std::ssize(queued_);
    const std::vector<Statement> statements = std::exchange(queued_, {});
    return execute(statements);
}

std::unique_ptr<BareConnection> BareConnection::to(const std::string& address)
{
    // Any other address is the path of a SQLite file, which must exist, as it is opened without
    // the flag to create it.
    if (address.starts_with("postgres"))
        return std::make_unique<BarePostgresql>(address);
    return std::make_unique<BareSqlite>(address);
}

} // namespace zolta::bench
