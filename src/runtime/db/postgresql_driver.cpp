#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <unordered_map>
#include <utility>

#include <libpq-fe.h>

#include "runtime/db/driver.h"

namespace db {
namespace {

using Result = std::unique_ptr<PGresult, void (*)(PGresult*)>;

/// Numbers the `?` marks, and makes LIKE and UPPER know the letters beyond ASCII although texts sort by byte.
std::string translated(std::string_view sql)
{
    static constexpr std::pair<std::string_view, std::string_view> words[] = {
        {"NOT LIKE ", "COLLATE \"und-x-icu\" NOT ILIKE "},
        {"LIKE ", "COLLATE \"und-x-icu\" ILIKE "},
        {"UPPER(", "UNICODE_UPPER("},
    };

    std::string result;
    int marks = 0;
    for (bool quoted = false; !sql.empty();) {
        const bool starts_word =
            !quoted && (result.empty() || !(std::isalnum(result.back() & 0xFF) || result.back() == '_'));
        const auto word = std::ranges::find_if(words, [&](const auto& each) { return sql.starts_with(each.first); });
        if (starts_word && word != std::end(words)) {
            result += word->second;
            sql.remove_prefix(word->first.size());
            continue;
        }
        quoted ^= sql.front() == '\'';
        if (!quoted && sql.front() == '?')
            result += "$" + std::to_string(++marks);
        else
            result += sql.front();
        sql.remove_prefix(1);
    }
    return result;
}

/// A statement's values as the server takes them. A text that is already without trailing blanks is pointed at where
/// it stands, so the values must outlive these.
struct Parameters {
    explicit Parameters(const std::vector<Value>& values)
    {
        texts.reserve(values.size());
        types.reserve(values.size());
        pointers.reserve(values.size());
        signature.reserve(values.size());
        for (const Value& value : values) {
            types.push_back(type_of(value));
            const std::string_view characters = value.characters();
            if (value.is_text() && clip(characters).size() == characters.size())
                pointers.push_back(characters.data()); // a std::string's, and so ends in a null
            else
                pointers.push_back(texts.emplace_back(text_of(value)).c_str());
            signature += static_cast<char>('0' + static_cast<int>(value.kind()));
        }
    }

    static Oid type_of(const Value& value)
    {
        constexpr Oid inferred = 0, int8 = 20, float8 = 701, date = 1082;
        switch (value.kind()) {
        case Value::Kind::text: return inferred;
        case Value::Kind::real: return float8;
        case Value::Kind::date: return date;
        default: return int8;
        }
    }

    static std::string text_of(const Value& value)
    {
        char digits[32];
        switch (value.kind()) {
        case Value::Kind::text: return std::string{clip(value.characters())};
        case Value::Kind::real: return {digits, std::to_chars(digits, std::end(digits), value.number()).ptr};
        case Value::Kind::date: return iso_date(Date{value.integer()});
        default: return value.text();
        }
    }

    int size() const { return static_cast<int>(types.size()); }

    std::vector<Oid> types;
    std::vector<std::string> texts;
    std::vector<const char*> pointers;
    std::string signature;
};

void read_rows(const PGresult* result, const detail::NextRow& next_row)
{
    for (int row = 0; row < PQntuples(result); ++row) {
        const auto fields = next_row();
        for (int at = 0; at < std::ssize(fields); ++at)
            if (!PQgetisnull(result, row, at))
                store(fields[at],
                      {PQgetvalue(result, row, at), static_cast<std::size_t>(PQgetlength(result, row, at))});
    }
}

class Postgresql final : public Driver {
public:
    explicit Postgresql(const std::string& address)
    {
        // The library's complaint about a malformed address would quote it, password and all.
        PQconninfoOption* options = PQconninfoParse(address.c_str(), nullptr);
        const bool well_formed = options && std::ranges::count(address, '@') <= 1;
        PQconninfoFree(options);
        if (!well_formed)
            throw Error{"", "la dirección no es válida"};

        const char* keywords[] = {"connect_timeout", "dbname", "client_encoding", nullptr};
        const char* values[] = {"10", address.c_str(), "UTF8", nullptr};
        connection_.reset(PQconnectdbParams(keywords, values, true));
        if (!is_idle())
            throw error(nullptr, {});
        control("SET lock_timeout = '1s'; SET DateStyle = ISO; SET standard_conforming_strings = on;"
                "SET client_min_messages = error; SET jit = off");
        // A plan outlives the statistics that it was made on: a table that is small then may fill up in one closing.
        control("SET enable_seqscan = off");
    }

    int run(const Sql& sql, const detail::NextRow& next_row) override
    {
        std::size_t reached = 0;
        return run_in_one_trip({&sql, 1}, {&next_row, 1}, reached);
    }

    void run_together(std::span<const Sql> statements, std::size_t& reached) override
    {
        run_in_one_trip(statements, {}, reached);
    }

    int run_reading(std::span<const Sql> statements, std::span<const detail::NextRow> rows,
                    std::size_t& reached) override
    {
        return run_in_one_trip(statements, rows, reached);
    }

    void commit_with(std::span<const Sql> statements, std::size_t& reached) override
    {
        if (statements.empty())
            return control("COMMIT");
        run_in_one_trip(statements, {}, reached, "COMMIT");
    }

    /// The statements travel in one round trip, each with its preparation the first time, after the transaction's
    /// and savepoints' statements that wait for them and before `closing`, a transaction's own. Reads the rows of each
    /// that has a receiver, and returns the number that the last changed.
    int run_in_one_trip(std::span<const Sql> statements, std::span<const detail::NextRow> rows, std::size_t& reached,
                        const char* closing = nullptr)
    {
        std::vector<std::size_t> executed(statements.size()); // the result of each
        forget_statements_when_many();
        const std::vector<std::string> queued = std::exchange(queued_controls_, {});
        std::vector<std::size_t> answering; // the statement that each result is of
        struct Preparation {
            std::size_t result;
            std::string key, name;
        };
        std::vector<Preparation> prepared;

        if (!PQenterPipelineMode(connection()))
            throw error(nullptr, statements.front().text);
        // The library may refuse to send one, as when the server has gone: the trip ends there, with what was sent.
        std::optional<Error> unsent;
        const auto sent = [&](int accepted, std::size_t statement) {
            if (!accepted) {
                reached = statement;
                unsent = error(nullptr, statements[statement].text);
            }
            return accepted;
        };
        for (const std::string& control : queued) {
            if (!sent(send(control.c_str()), 0))
                break;
            answering.push_back(0);
        }
        for (std::size_t at = 0; at < statements.size() && !unsent; ++at) {
            const Sql& sql = statements[at];
            if (is_control(sql)) { // a commit that the next transaction's beginning follows
                if (sent(send(sql.text.c_str()), at)) {
                    executed[at] = answering.size();
                    answering.push_back(at);
                }
                continue;
            }
            const Parameters parameters{sql.values};
            key_.assign(parameters.signature).append(sql.text);
            const auto known = names_.find(key_);
            std::string name = known == names_.end() ? "s" + std::to_string(++last_name_) : known->second;
            if (known == names_.end()) {
                std::string key = key_;
                if (!sent(PQsendPrepare(connection(), name.c_str(), translated(sql.text).c_str(), parameters.size(),
                                        parameters.types.data()),
                          at))
                    break;
                prepared.push_back({answering.size(), std::move(key), name});
                answering.push_back(at);
            }
            if (sent(PQsendQueryPrepared(connection(), name.c_str(), parameters.size(), parameters.pointers.data(),
                                         nullptr, nullptr, 0),
                     at)) {
                executed[at] = answering.size();
                answering.push_back(at);
            }
        }
        if (closing && !unsent && sent(send(closing), statements.size() - 1))
            answering.push_back(statements.size() - 1);
        const auto results = finish_pipeline(answering.size());
        count_traffic(std::ssize(statements) + std::ssize(queued) + (closing != nullptr), 1);

        for (Preparation& each : prepared)
            if (succeeded(results[each.result].get()))
                names_.emplace(std::move(each.key), std::move(each.name));
        for (std::size_t at = 0; at < results.size(); ++at) {
            if (succeeded(results[at].get()))
                continue;
            reached = answering[at];
            throw error(results[at].get(), statements[reached].text);
        }
        if (unsent)
            throw *unsent;

        for (std::size_t at = 0; at < rows.size(); ++at)
            if (rows[at])
                read_rows(results[executed[at]].get(), rows[at]);
        return std::atoi(PQcmdTuples(results[executed.back()].get()));
    }

    std::optional<int> insert(Sql statement, const std::string& identity) override
    {
        int given = 0;
        const Variable field{given};
        statement.text += " RETURNING " + identity;
        return run(statement, [&] { return std::span{&field, 1}; }) > 0 ? std::optional{given} : std::nullopt;
    }

    std::vector<int> identities(const std::string& table, const std::string& column, int count) override
    {
        std::vector<int> drawn;
        Variable field;
        run({"SELECT nextval(pg_get_serial_sequence(?, lower(?))) FROM generate_series(1, ?)", table, column, count},
            [&] {
                return std::span{&(field = drawn.emplace_back()), 1};
            });
        std::ranges::sort(drawn);
        return drawn;
    }

    /// A BEGIN, a SAVEPOINT and a RELEASE wait for what follows them, to save round trips: a step of work in a
    /// savepoint then takes no trip of its own. A transaction or a savepoint that did nothing is never sent.
    void control(const std::string& statement) override
    {
        const bool releases = statement.starts_with("RELEASE ");
        if (releases && !queued_controls_.empty() && queued_controls_.back() == "SAVEPOINT " + statement.substr(8))
            return queued_controls_.pop_back();
        if (statement == begin_statement() || statement.starts_with("SAVEPOINT ") || releases)
            return queued_controls_.push_back(statement);
        const bool begins = !queued_controls_.empty() && queued_controls_.front() == begin_statement();
        if (begins && (statement == "COMMIT" || statement == "ROLLBACK"))
            return queued_controls_.clear(); // the transaction did nothing
        std::string text;
        for (const std::string& each : std::exchange(queued_controls_, {}))
            text += each + "; ";
        text += statement;
        const Result result{PQexec(connection(), text.c_str()), PQclear};
        count_traffic(std::ranges::count(text, ';') + 1, 1);
        if (!succeeded(result.get()))
            throw error(result.get(), text);
    }

    std::string begin_statement() const override { return "BEGIN"; }
    /// A transaction that a refused statement spoilt is still there, to be rolled back.
    bool in_transaction() const override
    {
        const auto status = PQtransactionStatus(connection());
        return !queued_controls_.empty() || status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
    }

    bool is_idle() const override
    {
        return PQstatus(connection()) == CONNECTION_OK && PQtransactionStatus(connection()) == PQTRANS_IDLE &&
               queued_controls_.empty();
    }

    std::size_t most_values() const override { return 65'535; } // the protocol counts them in 16 bits

    bool has_table(const std::string& name) override
    {
        return exists("pg_tables WHERE schemaname = current_schema() AND tablename = lower(?)", name);
    }

    std::string identity_type() const override { return "INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"; }
    std::string text_type() const override { return "TEXT COLLATE \"C\""; }

    void start_creating() override
    {
        control("SET LOCAL lock_timeout = '60s'; SELECT pg_advisory_xact_lock(hashtext(current_schema()));"
                "CREATE OR REPLACE FUNCTION UNICODE_UPPER(TEXT) RETURNS TEXT LANGUAGE SQL IMMUTABLE "
                "RETURN upper($1 COLLATE \"und-x-icu\")");
    }

    void adopt() override {}

private:
    static constexpr std::size_t most_statements = 1000;

    PGconn* connection() const { return connection_.get(); }

    bool is_control(const Sql& statement) const
    {
        return statement.values.empty() && (statement.text == "COMMIT" || statement.text == begin_statement());
    }

    static bool succeeded(const PGresult* result)
    {
        return PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
    }

    int send(const char* text)
    {
        return PQsendQueryParams(connection(), text, 0, nullptr, nullptr, nullptr, nullptr, 0);
    }

    /// Reads a result for each statement sent, a null where the connection was lost before its answer came, and
    /// leaves pipeline mode. A connection that cannot is given up, and the server then undoes its transaction.
    std::vector<Result> finish_pipeline(std::size_t statements)
    {
        const bool synchronised = PQpipelineSync(connection());
        std::vector<Result> results;
        while (results.size() < statements) {
            if (results.emplace_back(synchronised ? PQgetResult(connection()) : nullptr, PQclear))
                PQclear(PQgetResult(connection())); // the null that ends each statement's results
        }
        const bool ended =
            synchronised && PQresultStatus(Result{PQgetResult(connection()), PQclear}.get()) == PGRES_PIPELINE_SYNC;
        if (!ended || !PQexitPipelineMode(connection()))
            give_up();
        return results;
    }

    void give_up()
    {
        lost_ = complaint();
        connection_.reset();
    }

    /// The library's message of the last failure.
    std::string complaint() const { return connection() ? PQerrorMessage(connection()) : lost_; }

    void forget_statements_when_many()
    {
        if (names_.size() < most_statements)
            return;
        names_.clear();
        control("DEALLOCATE ALL");
    }

    Error error(const PGresult* result, const std::string& statement) const
    {
        const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
        const std::string code = state ? state : "", message = primary ? primary : complaint();
        const bool busy = code == "55P03" /* lock not available */ || code == "40P01" /* deadlock */;
        return {code, message.substr(0, message.find('\n')), statement, busy};
    }

    std::unique_ptr<PGconn, void (*)(PGconn*)> connection_{nullptr, PQfinish};
    std::unordered_map<std::string, std::string> names_;
    std::string key_; // of the statement being sent, kept so that its room is not made anew for each
    long last_name_ = 0;
    std::vector<std::string> queued_controls_; // BEGIN, SAVEPOINT and RELEASE, which go ahead of the next statement
    std::string lost_;                         // why the connection was given up
};

} // namespace

std::unique_ptr<Driver> connect_postgresql(const std::string& address) { return std::make_unique<Postgresql>(address); }

} // namespace db
