#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

#include <libpq-fe.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include "runtime/db/driver.h"
#include "runtime/db/waiting.h"

namespace zolta::db {
namespace {

using Result = std::unique_ptr<PGresult, void (*)(PGresult*)>;

/// How a transaction learns its id, so that whether it committed can be asked when the answer to its commit is lost.
constexpr const char* asks_identity = "SELECT pg_current_xact_id()";

/// Whether a statement may write, and so give its transaction an id; a plain read gives it none.
bool may_write(const Sql& statement)
{
    const std::string& text = statement.text;
    return !text.starts_with("SELECT ") || text.find(" FOR UPDATE") != std::string::npos ||
           text.find(" FOR SHARE") != std::string::npos;
}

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

/// A transaction's beginning, or a savepoint's beginning or release, that waits to go ahead of the next statement.
struct Queued {
    enum class Kind { begin, savepoint, release };
    Kind kind;
    std::string savepoint{}; // its name

    /// The statement as one that may wait, if it is one.
    static std::optional<Queued> of(std::string_view statement, std::string_view begin)
    {
        if (statement == begin)
            return Queued{Kind::begin};
        for (const auto& [kind, word] : {std::pair{Kind::savepoint, "SAVEPOINT "}, {Kind::release, "RELEASE "}})
            if (statement.starts_with(word))
                return Queued{kind, std::string{statement.substr(std::string_view{word}.size())}};
        return std::nullopt;
    }

    std::string text(std::string_view begin) const
    {
        switch (kind) {
        case Kind::begin: return std::string{begin};
        case Kind::savepoint: return "SAVEPOINT " + savepoint;
        case Kind::release: return "RELEASE " + savepoint;
        }
        return {};
    }
};

/// A pause that a wait for the server can watch as it watches a socket: readable once its time has passed.
class Pause {
public:
    Pause() : descriptor_{timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)} {}
    ~Pause()
    {
        if (descriptor_ >= 0)
            close(descriptor_);
    }
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;

    /// False when it cannot be watched.
    bool start(std::chrono::milliseconds length)
    {
        const auto seconds = std::chrono::floor<std::chrono::seconds>(length);
        const itimerspec once{
            .it_interval = {},
            .it_value = {.tv_sec = seconds.count(), .tv_nsec = std::chrono::nanoseconds{length - seconds}.count()}};
        return descriptor_ >= 0 && timerfd_settime(descriptor_, 0, &once, nullptr) == 0;
    }

    bool passed() const
    {
        std::uint64_t times = 0;
        return read(descriptor_, &times, sizeof times) == sizeof times;
    }

    int descriptor() const { return descriptor_; }

private:
    int descriptor_;
};

class Postgresql final : public Driver {
public:
    explicit Postgresql(const std::string& address) : address_{address}
    {
        // The library's complaint about a malformed address would quote it, password and all.
        PQconninfoOption* options = PQconninfoParse(address.c_str(), nullptr);
        const bool well_formed = options && std::ranges::count(address, '@') <= 1;
        PQconninfoFree(options);
        if (!well_formed)
            throw Error{"", "la dirección no es válida"};
        connect();
    }

    int run(const Sql& sql, const detail::NextRow& next_row) override
    {
        std::size_t place = 0;
        return run_in_one_trip({&sql, 1}, {&next_row, 1}, place);
    }

    void run_together(std::span<const Sql> statements, std::size_t& place) override
    {
        run_in_one_trip(statements, {}, place);
    }

    int run_reading(std::span<const Sql> statements, std::span<const detail::NextRow> rows, std::size_t& place) override
    {
        return run_in_one_trip(statements, rows, place);
    }

    void commit_with(std::span<const Sql> statements, std::size_t& place) override
    {
        if (statements.empty())
            return control("COMMIT");
        run_in_one_trip(statements, {}, place, "COMMIT");
    }

    /// The statements travel in one round trip, each with its preparation the first time, after the transaction's
    /// and savepoints' statements that wait for them and before `closing`, a transaction's own. Reads the rows of each
    /// that has a receiver, and returns the number that the last changed.
    ///
    /// A trip that would have left nothing on the server, had it gone through, is sent again on a new connection when
    /// it finds the one that it had lost, as after a server's restart while the workstation was idle.
    int run_in_one_trip(std::span<const Sql> statements, std::span<const detail::NextRow> rows, std::size_t& place,
                        const char* closing = nullptr)
    {
        forget_statements_when_many();
        const std::vector<Queued> queued = std::exchange(queued_, {});
        const bool leaves_nothing = leaves_nothing_when_lost(queued, statements, closing);
        try {
            return trip(queued, statements, rows, place, closing);
        } catch (const Error& error) {
            if (!leaves_nothing || error.spoils != Error::Spoils::connection || abandoned_)
                throw;
        }
        connect();
        return trip(queued, statements, rows, place, closing);
    }

    /// Whether a trip that is lost leaves nothing to undo or to find out about, and so may be sent again: one that
    /// begins a transaction and does not commit it, or one of reads outside a transaction.
    bool leaves_nothing_when_lost(std::span<const Queued> queued, std::span<const Sql> statements,
                                  const char* closing) const
    {
        if (PQtransactionStatus(connection()) != PQTRANS_IDLE || (closing && closing == std::string_view{"COMMIT"}))
            return false;
        if (std::ranges::any_of(statements, [](const Sql& each) { return each.text == "COMMIT"; }))
            return false;
        const bool begins = !queued.empty() && queued.front().kind == Queued::Kind::begin;
        return begins || (queued.empty() && std::ranges::all_of(statements, [](const Sql& each) {
                              return each.text.starts_with("SELECT ");
                          }));
    }

    /// What each result answers: a statement given, or one of the transaction's own.
    struct Answer {
        std::size_t place;             // of the statement, or of the first given after it
        const char* control = nullptr; // the text of one that was not given
        std::size_t work = 0;          // of the trip's transactions, the one that it belongs to
        bool commits = false;          // a COMMIT, or a write outside a transaction, which commits by itself
    };

    /// A transaction that a trip takes part in: its id once known, and whether it has written.
    struct Work {
        std::string id;
        bool wrote = false;
        bool is_transaction = false;           // begun, rather than statements that commit each by itself
        std::optional<std::size_t> identified; // the result that tells its id
    };

    int trip(std::span<const Queued> queued, std::span<const Sql> statements, std::span<const detail::NextRow> rows,
             std::size_t& place, const char* closing)
    {
        std::vector<std::size_t> executed(statements.size()); // the result of each
        std::vector<Answer> answering;                        // what each result is of
        struct Preparation {
            std::size_t result;
            std::string key, name;
        };
        std::vector<Preparation> prepared;

        if (!PQenterPipelineMode(connection()))
            throw statements.empty() ? error(nullptr, closing) : placed(error(nullptr, statements.front().text), 0);
        const bool continues = PQtransactionStatus(connection()) != PQTRANS_IDLE;
        std::vector<Work> works(1);
        if (continues)
            works.front() = {id_, wrote_, true, std::nullopt};
        else
            works.front().is_transaction = !queued.empty();
        // The library may refuse to send one, as when the server has gone: the trip ends there, with what was sent.
        std::optional<Error> unsent;
        const auto sent = [&](int accepted, const Answer& answer) {
            if (!accepted) {
                place = answer.place;
                unsent = answer.control ? error(nullptr, answer.control)
                                        : placed(error(nullptr, statements[answer.place].text), answer.place);
            }
            return accepted;
        };
        std::vector<std::string> controls;
        for (const Queued& each : queued)
            controls.push_back(each.text(begin_statement()));
        for (const std::string& control : controls) {
            if (!sent(send(control.c_str()), {0, control.c_str()}))
                break;
            answering.push_back({0, control.c_str()});
        }
        for (std::size_t at = 0; at < statements.size() && !unsent; ++at) {
            const Sql& sql = statements[at];
            const std::size_t work = works.size() - 1;
            if (is_control(sql)) {
                if (sent(send(sql.text.c_str()), {at})) {
                    executed[at] = answering.size();
                    answering.push_back({at, nullptr, work, sql.text == "COMMIT"});
                }
                if (sql.text == "COMMIT")
                    works.emplace_back();
                else if (sql.text == begin_statement())
                    works.back().is_transaction = true;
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
                          {at}))
                    break;
                prepared.push_back({answering.size(), std::move(key), name});
                answering.push_back({at});
            }
            const bool writes = may_write(sql);
            Work& doing = works.back();
            doing.wrote = doing.wrote || writes;
            if (!sent(PQsendQueryPrepared(connection(), name.c_str(), parameters.size(), parameters.pointers.data(),
                                          nullptr, nullptr, 0),
                      {at}))
                break;
            executed[at] = answering.size();
            answering.push_back({at, nullptr, work, writes && !doing.is_transaction});
            if (writes && doing.is_transaction && doing.id.empty() && !doing.identified)
                ask_identity(works, answering, at, commit_follows(statements.subspan(at + 1), closing));
        }
        if (closing && !unsent && sent(send(closing), {statements.size(), closing}))
            answering.push_back({statements.size(), closing, works.size() - 1, closing == std::string_view{"COMMIT"}});
        const auto results = finish_pipeline(answering.size());
        count_traffic(std::ssize(answering) - std::ssize(prepared), 1);

        for (Preparation& each : prepared)
            if (succeeded(results[each.result].get()))
                names_.emplace(std::move(each.key), std::move(each.name));
        for (Work& work : works)
            if (work.identified && PQresultStatus(results[*work.identified].get()) == PGRES_TUPLES_OK)
                work.id = PQgetvalue(results[*work.identified].get(), 0, 0);
        const auto refused = std::ranges::find_if(results, [](const Result& each) { return !succeeded(each.get()); });
        if (refused == results.end() && !unsent) {
            remember(works.back());
            for (std::size_t at = 0; at < rows.size(); ++at)
                if (rows[at])
                    read_rows(results[executed[at]].get(), rows[at]);
            return executed.empty() ? 0 : std::atoi(PQcmdTuples(results[executed.back()].get()));
        }
        remember(works.back());
        if (refused == results.end())
            throw *unsent;

        const auto first = static_cast<std::size_t>(refused - results.begin());
        const Answer& answer = answering[first];
        place = answer.place;
        Error refusal = answer.control ? error(refused->get(), answer.control)
                                       : placed(error(refused->get(), statements[place].text), place);
        if (refusal.spoils != Error::Spoils::connection)
            throw refusal;
        return after_loss(std::move(refusal), first, answering, works, statements, rows, place, closing);
    }

    /// The connection was lost before the answer at `first` came, and with it perhaps the answer to a commit that the
    /// server did make: the server is asked how that transaction ended, rather than telling the work undone. Gone
    /// through, what followed the commit in the trip began the next transaction, which was lost before it had done
    /// anything: it is sent again, on the new connection.
    int after_loss(Error refusal, std::size_t first, std::span<const Answer> answering, std::span<const Work> works,
                   std::span<const Sql> statements, std::span<const detail::NextRow> rows, std::size_t& place,
                   const char* closing)
    {
        const auto commit = std::find_if(answering.begin() + static_cast<std::ptrdiff_t>(first), answering.end(),
                                         [](const Answer& each) { return each.commits; });
        if (commit == answering.end()) {
            refusal.left = works[answering[first].work].wrote ? Error::Left::undone : Error::Left::nothing_written;
            throw refusal;
        }
        const Work& committing = works[commit->work];
        // A user who stopped waiting for the commit's answer is not kept waiting for this one either.
        const Fate fate = !committing.is_transaction ? Fate::unknown
                          : !committing.id.empty()   ? (abandoned_ ? Fate::unknown : fate_of(committing.id))
                          : committing.wrote         ? Fate::unknown
                                                     : Fate::nothing_written;
        forget_work();
        switch (fate) {
        case Fate::committed: break;
        case Fate::aborted: throw refusal;
        case Fate::nothing_written: refusal.left = Error::Left::nothing_written; throw refusal;
        case Fate::unknown: refusal.left = Error::Left::maybe_kept; throw refusal;
        }
        const std::size_t after = commit->place + 1;
        if (commit->control || (after >= statements.size() && !closing))
            return 0; // the trip ended with the commit
        try {
            return trip({}, statements.subspan(after), rows.empty() ? rows : rows.subspan(after), place, closing);
        } catch (Error& again) {
            place += after;
            if (again.place)
                *again.place += after;
            throw;
        }
    }

    /// Sends, after the statement at `at`, the question of its transaction's id, whose answer the server is asked to
    /// send at once when a commit follows in the same trip: it then comes back even when the commit's answer is lost.
    void ask_identity(std::vector<Work>& works, std::vector<Answer>& answering, std::size_t at, bool before_commit)
    {
        if (!send(asks_identity))
            return;
        works.back().identified = answering.size();
        answering.push_back({at + 1, asks_identity, works.size() - 1});
        if (before_commit)
            PQsendFlushRequest(connection());
    }

    static bool commit_follows(std::span<const Sql> statements, const char* closing)
    {
        return (closing && closing == std::string_view{"COMMIT"}) ||
               std::ranges::any_of(statements, [](const Sql& each) { return each.text == "COMMIT"; });
    }

    /// Keeps what is known of the transaction that the connection is in, or forgets it when there is none.
    void remember(const Work& work)
    {
        const auto status = connection() ? PQtransactionStatus(connection()) : PQTRANS_UNKNOWN;
        if (status == PQTRANS_INTRANS || status == PQTRANS_INERROR) {
            id_ = work.id;
            wrote_ = work.wrote;
        } else {
            forget_work();
        }
    }

    void forget_work()
    {
        id_.clear();
        wrote_ = false;
    }

    enum class Fate { committed, aborted, nothing_written, unknown };

    /// How the transaction `id` ended, asked on a new connection, and again while it is still in progress, for as long
    /// as a workstation waits for a server. A server that restarts refuses connections for a while: they are tried
    /// again every quarter of a second. Unknown when none answers by then, or when the user stops waiting. It is one
    /// wait, through the waiter, so that the windows keep painting and its note stays up until the fate is known.
    Fate fate_of(const std::string& id)
    {
        enum class Step { pausing, connecting, asking };
        const auto since = Waiting::Clock::now();
        Step step = Step::asking;
        auto polled = PGRES_POLLING_WRITING;
        Pause pause;
        std::optional<Fate> fate;
        const char* values[] = {id.c_str()};
        const auto ask = [&](const char* question) {
            if (PQsendQueryParams(connection(), question, 1, nullptr, values, nullptr, nullptr, 0) == 0)
                return false;
            step = Step::asking;
            return true;
        };
        const auto try_again = [&] {
            if (pause.start(std::chrono::milliseconds{250}))
                step = Step::pausing;
            else
                fate = Fate::unknown; // the pause could not be watched
        };
        const auto start_connecting = [&] {
            start_connection();
            polled = PGRES_POLLING_WRITING;
            if (PQstatus(connection()) == CONNECTION_BAD)
                return try_again();
            step = Step::connecting;
        };
        const auto connecting = [&] {
            polled = PQconnectPoll(connection());
            if (polled == PGRES_POLLING_FAILED)
                return try_again();
            if (polled != PGRES_POLLING_OK)
                return;
            try {
                set_up_session();
            } catch (const Error&) {
                return try_again();
            }
            if (!ask("SELECT pg_xact_status(CAST($1 AS xid8))"))
                try_again();
        };
        const auto told = [&] {
            const Result result{PQgetResult(connection()), PQclear};
            while (Result{PQgetResult(connection()), PQclear}) {
            }
            count_traffic(1, 1);
            if (PQstatus(connection()) == CONNECTION_BAD)
                return try_again(); // the server went away again before it told
            fate = fate_told(result.get());
            // One still in progress is asked again after a tenth of a second, which the server waits out.
            if (!fate && !ask("SELECT pg_xact_status(CAST($1 AS xid8)) FROM pg_sleep(0.1)"))
                try_again();
        };

        const auto socket = [&] {
            if (step == Step::pausing)
                return std::pair{pause.descriptor(), false};
            return std::pair{PQsocket(connection()), step == Step::connecting && polled == PGRES_POLLING_WRITING};
        };
        const auto progress = [&] {
            switch (step) {
            case Step::pausing:
                if (pause.passed())
                    start_connecting();
                break;
            case Step::connecting: connecting(); break;
            case Step::asking:
                if (!PQconsumeInput(connection()))
                    try_again(); // lost again
                else if (!PQisBusy(connection()))
                    told();
                break;
            }
            return fate.has_value();
        };

        if (connection() && PQstatus(connection()) == CONNECTION_OK) {
            if (!ask("SELECT pg_xact_status(CAST($1 AS xid8))"))
                try_again();
        } else {
            start_connecting();
        }
        const Waited waited = fate ? Waited::over
                                   : wait_for({.server = server_name(),
                                               .since = since,
                                               .until = since + give_up_time(),
                                               .socket = socket,
                                               .progress = progress});
        abandoned_ = waited == Waited::abandoned;
        if (waited != Waited::over)
            connection_.reset(); // a question or a connection is still out
        return waited == Waited::over ? *fate : Fate::unknown;
    }

    /// What `pg_xact_status` answered; nothing while the transaction is in progress.
    static std::optional<Fate> fate_told(const PGresult* result)
    {
        if (PQresultStatus(result) != PGRES_TUPLES_OK || PQntuples(result) != 1 || PQgetisnull(result, 0, 0))
            return Fate::unknown; // too old to be told, which a transaction just ended is not
        const std::string_view status = PQgetvalue(result, 0, 0);
        if (status == "committed")
            return Fate::committed;
        if (status == "aborted")
            return Fate::aborted;
        return std::nullopt;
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

    /// A BEGIN, a SAVEPOINT or a RELEASE waits in the queue, to go ahead of the next statement in its trip: a step of
    /// work in a savepoint then takes no trip of its own. The RELEASE of a savepoint that waits at the queue's end
    /// takes that out unsent, and so does a COMMIT or a ROLLBACK a transaction whose BEGIN waits. Any other statement
    /// takes what waits ahead of itself: alone, in one trip where each is answered apart; or, of several statements in
    /// one text, as a database's creation sends, in that text.
    void control(const std::string& statement) override
    {
        if (std::optional<Queued> queued = Queued::of(statement, begin_statement())) {
            const bool ends_waiting = queued->kind == Queued::Kind::release && !queued_.empty() &&
                                      queued_.back().kind == Queued::Kind::savepoint &&
                                      queued_.back().savepoint == queued->savepoint;
            if (ends_waiting)
                return queued_.pop_back();
            return queued_.push_back(std::move(*queued));
        }
        const bool begins = !queued_.empty() && queued_.front().kind == Queued::Kind::begin;
        if (begins && (statement == "COMMIT" || statement == "ROLLBACK"))
            return queued_.clear();                     // the transaction did nothing
        if (statement.find(';') == std::string::npos) { // with those that wait, each answered apart
            std::size_t place = 0;
            return static_cast<void>(run_in_one_trip({}, {}, place, statement.c_str()));
        }
        std::string text;
        for (const Queued& each : std::exchange(queued_, {}))
            text += each.text(begin_statement()) + "; ";
        text += statement;
        const bool outside = PQtransactionStatus(connection()) == PQTRANS_IDLE;
        wrote_ = true; // its id is not asked for: whatever it wrote counts as kept when a commit's fate is unknown
        try {
            execute(text);
        } catch (const Error& error) {
            if (!outside || error.spoils != Error::Spoils::connection || abandoned_)
                throw;
            connect();
            execute(text);
        }
    }

    std::string begin_statement() const override { return "BEGIN"; }
    /// A transaction that a refused statement spoilt is still there, to be rolled back.
    bool in_transaction() const override
    {
        const auto status = PQtransactionStatus(connection());
        return !queued_.empty() || status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
    }

    bool is_idle() const override
    {
        return PQstatus(connection()) == CONNECTION_OK && PQtransactionStatus(connection()) == PQTRANS_IDLE &&
               queued_.empty();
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

    std::map<std::string, std::string> options() const override
    {
        std::map<std::string, std::string> given;
        if (!connection())
            return given;
        PQconninfoOption* options = PQconninfo(connection());
        for (const PQconninfoOption* each = options; each && each->keyword; ++each)
            if (each->val && std::string_view{each->keyword} != "password")
                given.emplace(each->keyword, each->val);
        PQconninfoFree(options);
        return given;
    }

private:
    static constexpr std::size_t most_statements = 1000;

    PGconn* connection() const { return connection_.get(); }

    /// Opens the connection anew, with the session's settings. What was prepared on the one before is not known to it.
    ///
    /// Either side gives a silent peer up within the time set: this one when the server stops answering or
    /// acknowledging, the server when the workstation vanishes, which undoes its transaction and frees its locks. The
    /// server's settings travel in the startup packet, after the address's own options, and cost no round trip.
    void connect()
    {
        start_connection();
        if (!connected()) {
            Error refusal = error(nullptr, {});
            refusal.code = "08001"; // the server cannot be reached
            throw refusal;
        }
        set_up_session();
    }

    /// Begins a connection, which `connected` or its own wait then makes.
    void start_connection()
    {
        const Transport transport = transport_for(give_up_time());
        const std::string timeout = std::to_string(connect_timeout), options = with_own_options(transport.server);
        // Those before the address are its defaults, which it may set otherwise; those after it are the session's.
        const char* keywords[] = {"connect_timeout",  "keepalives",
                                  "keepalives_idle",  "keepalives_interval",
                                  "keepalives_count", "tcp_user_timeout",
                                  "dbname",           "client_encoding",
                                  "options",          nullptr};
        const char* values[] = {timeout.c_str(),         "1",
                                transport.idle.c_str(),  transport.interval.c_str(),
                                transport.count.c_str(), transport.user_timeout.c_str(),
                                address_.c_str(),        "UTF8",
                                options.c_str(),         nullptr};
        connection_.reset(PQconnectStartParams(keywords, values, true));
        names_.clear();
    }

    /// What every session of ours runs first, once its connection is made.
    void set_up_session()
    {
        refuse_other_encodings();
        execute("SET lock_timeout = '1s'; SET DateStyle = ISO; SET standard_conforming_strings = on;"
                "SET client_min_messages = error; SET jit = off");
        // A plan outlives the statistics that it was made on: a table that is small then may fill up in one closing.
        execute("SET enable_seqscan = off");
    }

    /// Sends statements in one text, of which the server tells only the first refused.
    void execute(const std::string& text)
    {
        Result kept{nullptr, PQclear}; // the last result, or the first refusal
        for (bool sent = PQsendQuery(connection(), text.c_str()); sent && answered();) {
            Result result{PQgetResult(connection()), PQclear};
            if (!result)
                break;
            if (!kept || succeeded(kept.get()))
                kept = std::move(result);
        }
        count_traffic(std::ranges::count(text, ';') + 1, 1);
        if (!succeeded(kept.get()))
            throw error(kept.get(), text);
    }

    /// The settings of the transport on both sides for a silent peer to be given up within `time`: keepalives of an
    /// idle connection, three of them unanswered after a quarter of it without traffic, and the time that data sent
    /// may stay unacknowledged.
    struct Transport {
        std::string idle, interval, count, user_timeout, server;
    };

    static Transport transport_for(std::chrono::seconds time)
    {
        constexpr long probes = 3;
        const long interval = std::max<long>(time.count() / (probes + 1), 1), idle = time.count() - probes * interval;
        const long milliseconds = std::chrono::milliseconds{time}.count();
        return {std::to_string(idle), std::to_string(interval), std::to_string(probes), std::to_string(milliseconds),
                concat("-c tcp_keepalives_idle=", idle, " -c tcp_keepalives_interval=", interval,
                       " -c tcp_keepalives_count=", probes, " -c tcp_user_timeout=", milliseconds)};
    }

    /// The address's own server options, followed by `own`.
    std::string with_own_options(const std::string& own) const
    {
        std::string given;
        PQconninfoOption* options = PQconninfoParse(address_.c_str(), nullptr);
        for (const PQconninfoOption* each = options; each && each->keyword; ++each)
            if (each->val && std::string_view{each->keyword} == "options")
                given = each->val;
        PQconninfoFree(options);
        return given.empty() ? own : given + " " + own;
    }

    /// Makes the connection that `PQconnectStartParams` began, waiting as the waiter lets, for no longer than the
    /// connection's time.
    bool connected()
    {
        if (!connection() || PQstatus(connection()) == CONNECTION_BAD)
            return false;
        auto polled = PGRES_POLLING_WRITING;
        const auto since = Waiting::Clock::now();
        const std::map<std::string, std::string> given = options();
        const auto timeout = std::chrono::seconds{given.contains("connect_timeout")
                                                      ? std::max(std::atoi(given.at("connect_timeout").c_str()), 2)
                                                      : connect_timeout};
        const Waited waited = wait_for({
            .server = server_name(),
            .since = since,
            .until = since + timeout,
            .socket =
                [&] {
                    return std::pair{PQsocket(connection()), polled == PGRES_POLLING_WRITING};
                },
            .progress =
                [&] {
                    polled = PQconnectPoll(connection());
                    return polled == PGRES_POLLING_OK || polled == PGRES_POLLING_FAILED;
                },
        });
        if (waited != Waited::over) {
            lost_ = waited == Waited::abandoned
                        ? abandoned_words()
                        : concat("el servidor ", server_name(), " no respondió en ", timeout.count(), " segundos");
            abandoned_ = waited == Waited::abandoned;
            connection_.reset();
            return false;
        }
        return PQstatus(connection()) == CONNECTION_OK;
    }

    /// Waits until the library has the next result whole, as the waiter lets; false when the user stopped waiting,
    /// and the connection was then closed: the server undoes what it was doing when it finds that out.
    bool answered()
    {
        if (!connection())
            return false;
        if (!PQisBusy(connection()))
            return true;
        const Waited waited = wait_for({
            .server = server_name(),
            .since = Waiting::Clock::now(),
            .until = std::nullopt,
            .socket =
                [&] {
                    return std::pair{PQsocket(connection()), false};
                },
            .progress = [&] { return !PQconsumeInput(connection()) || !PQisBusy(connection()); },
        });
        if (waited == Waited::over)
            return true;
        abandoned_ = true;
        lost_ = abandoned_words();
        connection_.reset();
        return false;
    }

    std::string server_name() const
    {
        const char* host = connection() ? PQhost(connection()) : nullptr;
        return host && *host ? host : "localhost";
    }

    std::string abandoned_words() const
    {
        return concat("se dejó de esperar la respuesta del servidor ", server_name());
    }

    /// Texts are stored as the client sends them, in UTF-8: a database in another encoding would refuse, at some later
    /// insert, the first letter that it lacks. The server tells its encoding at the connection, without a trip.
    void refuse_other_encodings() const
    {
        const char* told = PQparameterStatus(connection(), "server_encoding");
        const std::string encoding = told ? told : "";
        if (encoding != "UTF8")
            throw Error{"",
                        concat("su codificación es ", encoding.empty() ? "desconocida" : encoding,
                               " y este programa necesita UTF8; cree la base de datos con createdb --encoding=UTF8")};
    }

    /// A commit that the next transaction's beginning follows, or the beginning, end or undoing of a savepoint held
    /// with the statements, which goes unprepared.
    bool is_control(const Sql& statement) const
    {
        const std::string& text = statement.text;
        return statement.values.empty() &&
               (text == "COMMIT" || text == begin_statement() || text.starts_with("SAVEPOINT ") ||
                text.starts_with("RELEASE ") || text.starts_with("ROLLBACK TO "));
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
            if (results.emplace_back(synchronised && answered() ? PQgetResult(connection()) : nullptr, PQclear))
                if (answered())
                    PQclear(PQgetResult(connection())); // the null that ends each statement's results
        }
        const bool ended = synchronised && answered() &&
                           PQresultStatus(Result{PQgetResult(connection()), PQclear}.get()) == PGRES_PIPELINE_SYNC;
        if (!ended || !PQexitPipelineMode(connection()))
            give_up();
        return results;
    }

    void give_up()
    {
        lost_ = complaint();
        connection_.reset();
    }

    static constexpr int connect_timeout = 10; // seconds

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
        // The server ends the session of a refusal that it calls fatal, as when it is shut down.
        const bool lost = !connection() || PQstatus(connection()) != CONNECTION_OK || code.starts_with("08") ||
                          code.starts_with("57P");
        const auto spoils = lost              ? Error::Spoils::connection
                            : code == "25P02" ? Error::Spoils::transaction // the transaction failed before
                                              : Error::Spoils::innermost;
        return {code, message.substr(0, message.find('\n')), statement, busy, spoils};
    }

    static Error placed(Error error, std::size_t place)
    {
        error.place = place;
        return error;
    }

    std::unique_ptr<PGconn, void (*)(PGconn*)> connection_{nullptr, PQfinish};
    std::unordered_map<std::string, std::string> names_;
    std::string key_; // of the statement being sent, kept so that its room is not made anew for each
    long last_name_ = 0;
    std::vector<Queued> queued_;
    std::string lost_;       // why the connection was given up
    bool abandoned_ = false; // by the user, who is not to be kept waiting again by this step
    std::string address_;
    std::string id_;     // of the transaction that the connection is in, once it has written
    bool wrote_ = false; // whether that transaction has written
};

} // namespace

std::unique_ptr<Driver> connect_postgresql(const std::string& address) { return std::make_unique<Postgresql>(address); }

} // namespace zolta::db
