#include "bare_connection.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <map>
#include <stdexcept>

namespace bench {
namespace {

class BareSqlite final : public BareConnection {
public:
    explicit BareSqlite(const std::string& path)
    {
        sqlite3* connection = nullptr;
        sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        connection_.reset(connection);
        run("PRAGMA synchronous = FULL");
        run("PRAGMA temp_store = MEMORY");
        run("PRAGMA cache_size = -32768");
    }

private:
    using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

    std::vector<Row> execute(const char* text, std::initializer_list<Value> values) override
    {
        const Statement statement{prepared(text), sqlite3_reset};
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

    bool in_transaction() const override { return !sqlite3_get_autocommit(connection_.get()); }

    static Row row_of(sqlite3_stmt* statement)
    {
        Row row;
        for (int at = 0; at < sqlite3_column_count(statement); ++at)
            if (sqlite3_column_type(statement, at) == SQLITE_TEXT)
                row.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, at)));
            else
                row.emplace_back(sqlite3_column_double(statement, at));
        return row;
    }

    sqlite3_stmt* prepared(const char* text)
    {
        if (!statements_.contains(text)) {
            sqlite3_stmt* statement = nullptr;
            expect(sqlite3_prepare_v2(connection_.get(), text, -1, &statement, nullptr) == SQLITE_OK, text);
            statements_.emplace(text, Statement{statement, sqlite3_finalize});
        }
        return statements_.at(text).get();
    }

    void expect(bool succeeded, const char* statement) const
    {
        if (!succeeded)
            throw std::runtime_error{concat(sqlite3_errmsg(connection_.get()), ": ", statement)};
    }

    std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection_{nullptr, sqlite3_close};
    std::map<const char*, Statement> statements_;
};

class BarePostgresql final : public BareConnection {
public:
    explicit BarePostgresql(const std::string& address) : connection_{PQconnectdb(address.c_str()), PQfinish}
    {
        run("SET client_encoding = UTF8");
        run("SET jit = off");
        run("SET enable_seqscan = off");
    }

private:
    using Result = std::unique_ptr<PGresult, void (*)(PGresult*)>;

    std::vector<Row> execute(const char* statement, std::initializer_list<Value> values) override
    {
        std::vector<std::string> texts;
        std::vector<const char*> pointers;
        texts.reserve(values.size());
        for (const Value& value : values)
            pointers.push_back(texts.emplace_back(value.text()).c_str());
        const Result result = expect(PQexecPrepared(connection_.get(), prepared(statement), std::ssize(pointers),
                                                    pointers.data(), nullptr, nullptr, 0));

        std::vector<Row> rows(PQntuples(result.get()));
        for (int row = 0; row < std::ssize(rows); ++row)
            for (int at = 0; at < PQnfields(result.get()); ++at)
                rows[row].emplace_back(PQgetvalue(result.get(), row, at));
        return rows;
    }

    bool in_transaction() const override { return PQtransactionStatus(connection_.get()) != PQTRANS_IDLE; }

    const char* prepared(const char* statement)
    {
        std::string& name = names_[statement];
        if (name.empty()) {
            name = concat("s", names_.size());
            expect(PQprepare(connection_.get(), name.c_str(), statement, 0, nullptr));
        }
        return name.c_str();
    }

    Result expect(PGresult* given) const
    {
        Result result{given, PQclear};
        if (PQresultStatus(given) != PGRES_COMMAND_OK && PQresultStatus(given) != PGRES_TUPLES_OK)
            throw std::runtime_error{PQerrorMessage(connection_.get())};
        return result;
    }

    std::unique_ptr<PGconn, void (*)(PGconn*)> connection_;
    std::map<const char*, std::string> names_;
};

} // namespace

bool commits(std::string_view statement, bool in_transaction)
{
    if (in_transaction)
        return statement == "COMMIT";
    return statement.starts_with("INSERT") || statement.starts_with("UPDATE") || statement.starts_with("DELETE");
}

std::unique_ptr<BareConnection> BareConnection::to(const std::string& address)
{
    if (address.starts_with("postgres"))
        return std::make_unique<BarePostgresql>(address);
    return std::make_unique<BareSqlite>(address);
}

} // namespace bench
