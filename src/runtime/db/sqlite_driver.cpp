#include <atomic>
#include <chrono>
#include <climits>
#include <numeric>
#include <thread>
#include <unordered_map>

#include <fcntl.h>
#include <linux/futex.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "runtime/db/driver.h"
#include "runtime/values/number.h"

namespace zolta::db {
namespace {

using namespace std::chrono_literals;

std::string_view text_of(sqlite3_value* value)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return {text ? text : "", static_cast<std::size_t>(sqlite3_value_bytes(value))};
}

bool matches(std::string_view pattern, std::string_view text)
{
    while (!pattern.empty()) {
        if (pattern.front() == '%') {
            pattern.remove_prefix(std::min(pattern.find_first_not_of('%'), pattern.size()));
            for (; !matches(pattern, text); text.remove_prefix(left(text, 1).size()))
                if (text.empty())
                    return false;
            return true;
        }
        const bool any = pattern.front() == '_';
        pattern.remove_prefix(pattern.front() == '\\' && pattern.size() > 1);
        if (text.empty() || (!any && text.front() != pattern.front()))
            return false;
        text.remove_prefix(any ? left(text, 1).size() : 1);
        pattern.remove_prefix(1);
    }
    return text.empty();
}

void sql_like(sqlite3_context* context, int, sqlite3_value** arguments)
{
    sqlite3_result_int(context, matches(upper(text_of(arguments[0])), upper(text_of(arguments[1]))));
}

void sql_upper(sqlite3_context* context, int, sqlite3_value** arguments)
{
    const std::string text = upper(text_of(arguments[0]));
    sqlite3_result_text(context, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

/// Halves away from zero, as the number reads in decimal, as PostgreSQL rounds a `NUMERIC`.
void sql_round(sqlite3_context* context, int, sqlite3_value** arguments)
{
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    sqlite3_result_double(context, rounded(sqlite3_value_double(arguments[0])));
}

/// The connections to one database file take turns at its write lock, and each tells the others when it lets the lock
/// go: it counts the writes ended in a word of a small file beside the database, `-wake`, on which one that waits
/// sleeps until it changes. A waiter that slept a whole millisecond instead left the lock idle for a fifth of the time
/// with sixteen workstations selling at once. Without the file, waiting is pausing.
class LockTurns {
public:
    LockTurns() = default;
    LockTurns(const LockTurns&) = delete;
    LockTurns& operator=(const LockTurns&) = delete;
    ~LockTurns()
    {
        if (count_)
            munmap(count_, sizeof *count_);
    }

    /// Takes part in the turns of the database's connections, making the file when `makes` and it is not there.
    void join(const std::string& database, bool makes)
    {
        if (count_ || database.empty() || database.starts_with(':') || database.starts_with("file:"))
            return;
        const int file = ::open((database + "-wake").c_str(), O_RDWR | O_CLOEXEC | (makes ? O_CREAT : 0), 0666);
        if (file < 0)
            return;
        void* mapped = MAP_FAILED;
        if (struct stat status{}; fstat(file, &status) == 0 && (status.st_size >= 4 || ftruncate(file, 4) == 0))
            mapped = mmap(nullptr, sizeof *count_, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
        ::close(file);
        if (mapped != MAP_FAILED)
            count_ = static_cast<std::uint32_t*>(mapped);
    }

    /// How many writes have ended so far, read before trying for the lock.
    std::uint32_t ended() const { return count_ ? std::atomic_ref{*count_}.load() : 0; }

    /// Until a write ends after the `seen`-th, or `most` has passed.
    void wait(std::uint32_t seen, std::chrono::nanoseconds most) const
    {
        if (!count_)
            return std::this_thread::sleep_for(most);
        const timespec timeout{0, static_cast<long>(most.count())};
        syscall(SYS_futex, count_, FUTEX_WAIT, seen, &timeout, nullptr, 0);
    }

    /// This connection has let the write lock go.
    void tell()
    {
        if (!count_)
            return;
        std::atomic_ref{*count_}.fetch_add(1);
        syscall(SYS_futex, count_, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
    }

private:
    std::uint32_t* count_ = nullptr;
};

struct Waiting {
    LockTurns turns;
    std::uint32_t seen = 0; // writes ended before the latest attempt
    std::chrono::steady_clock::time_point deadline{};
};

/// Tries again as soon as another connection lets the lock go, and at least every millisecond, for a second: the
/// library's own growing pauses would let a busy workstation starve the others.
int wait_for_lock(void* context, int attempts)
{
    Waiting& waiting = *static_cast<Waiting*>(context);
    if (attempts == 0)
        waiting.deadline = std::chrono::steady_clock::now() + 1s;
    waiting.turns.wait(waiting.seen, 1ms);
    waiting.seen = waiting.turns.ended();
    return std::chrono::steady_clock::now() < waiting.deadline;
}

void bind(sqlite3_stmt* statement, int at, const Value& value)
{
    switch (value.kind()) {
    case Value::Kind::text: {
        const std::string_view text = clip(value.characters());
        sqlite3_bind_text(statement, at, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        break;
    }
    case Value::Kind::date:
        sqlite3_bind_text(statement, at, iso_date(Date{value.integer()}).c_str(), -1, SQLITE_TRANSIENT);
        break;
    case Value::Kind::real: sqlite3_bind_double(statement, at, value.number()); break;
    default: sqlite3_bind_int64(statement, at, static_cast<sqlite3_int64>(value.number()));
    }
}

void read_row(sqlite3_stmt* statement, std::span<const Variable> fields)
{
    for (int at = 0; at < std::ssize(fields); ++at) {
        sqlite3_value* column = sqlite3_column_value(statement, at);
        switch (sqlite3_value_type(column)) {
        case SQLITE_NULL: break;
        case SQLITE_TEXT: store(fields[at], text_of(column)); break;
        default: fields[at].set_number(sqlite3_value_double(column));
        }
    }
}

class Sqlite final : public Driver {
public:
    explicit Sqlite(const std::string& path) : path_{path}
    {
        waiting_.turns.join(path, false);
        sqlite3* connection = nullptr;
        const int result = sqlite3_open_v2(path.c_str(), &connection,
                                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        connection_.reset(connection);
        if (result != SQLITE_OK)
            throw error({});

        constexpr int pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
        sqlite3_create_function(connection, "like", 2, pure, nullptr, sql_like, nullptr, nullptr);
        sqlite3_create_function(connection, "upper", 1, pure, nullptr, sql_upper, nullptr, nullptr);
        sqlite3_create_function(connection, "round", 1, pure, nullptr, sql_round, nullptr, nullptr);
        sqlite3_busy_handler(connection, wait_for_lock, &waiting_);
        control("PRAGMA synchronous = FULL");
        control("PRAGMA temp_store = MEMORY");
        control("PRAGMA cache_size = -32768");
    }

    int run(const Sql& sql, const detail::NextRow& next_row) override
    {
        const bool was_in_transaction = in_transaction();
        try {
            return step(sql, next_row);
        } catch (Error& error) {
            error.place = 0;
            // As after a full disk, or a statement that asks for it: nothing of the transaction is left.
            if (was_in_transaction && !in_transaction())
                error.spoils = Error::Spoils::transaction;
            throw;
        }
    }

    int step(const Sql& sql, const detail::NextRow& next_row)
    {
        const Statement statement{prepared(sql.text), sqlite3_reset};
        if (sqlite3_bind_parameter_count(statement.get()) != std::ssize(sql.values))
            throw Error{"", "the statement has not as many values as marks", sql.text};
        for (int at = 0; at < std::ssize(sql.values); ++at)
            bind(statement.get(), at + 1, sql.values[at]);

        count_traffic(1, 1);
        const bool may_hold_lock = in_transaction() || !sqlite3_stmt_readonly(statement.get());
        waiting_.seen = waiting_.turns.ended();
        int result = SQLITE_OK;
        while ((result = sqlite3_step(statement.get())) == SQLITE_ROW)
            if (next_row)
                read_row(statement.get(), next_row());
        if (may_hold_lock && !in_transaction())
            waiting_.turns.tell();
        if (result != SQLITE_DONE)
            throw error(sql.text);
        return sqlite3_changes(connection_.get());
    }

    std::optional<int> insert(Sql statement, const std::string&) override
    {
        if (run(statement, {}) == 0)
            return std::nullopt;
        return static_cast<int>(sqlite3_last_insert_rowid(connection_.get()));
    }

    /// The table's own inserts go on from the sequence's last number, which its transaction holds still.
    std::vector<int> identities(const std::string& table, const std::string&, int count) override
    {
        int last = 0;
        const Variable field{last};
        if (run({"UPDATE sqlite_sequence SET seq = seq + ? WHERE name = ? RETURNING seq", count, table}, [&] {
                return std::span{&field, 1};
            }) == 0)
            run({"INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)", table, last = count}, {});
        std::vector<int> drawn(count);
        std::iota(drawn.begin(), drawn.end(), last - count + 1);
        return drawn;
    }

    bool identities_write_apart() const override { return true; }

    void control(const std::string& statement) override
    {
        try {
            run(Sql{statement}, {});
        } catch (Error& error) {
            error.place.reset(); // the statement is the transaction's own
            throw;
        }
    }

    // The write lock is taken at once, so whatever the transaction reads stays as it is: FOR UPDATE is implied.
    std::string begin_statement() const override { return "BEGIN IMMEDIATE"; }

    bool in_transaction() const override { return !sqlite3_get_autocommit(connection_.get()); }
    bool is_idle() const override { return !in_transaction(); }
    std::size_t most_values() const override
    {
        return sqlite3_limit(connection_.get(), SQLITE_LIMIT_VARIABLE_NUMBER, -1);
    }
    bool has_table(const std::string& name) override { return exists("sqlite_master WHERE name = ?", name); }
    std::string identity_type() const override { return "INTEGER PRIMARY KEY AUTOINCREMENT"; }
    std::string text_type() const override { return "TEXT"; }
    void start_creating() override {}
    void adopt() override
    {
        control("PRAGMA journal_mode = WAL");
        waiting_.turns.join(path_, true);
    }

private:
    using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;
    static constexpr std::size_t most_statements = 1000;

    sqlite3_stmt* prepared(const std::string& text)
    {
        if (const auto known = statements_.find(text); known != statements_.end())
            return known->second.get();
        if (statements_.size() >= most_statements)
            statements_.clear();

        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(connection_.get(), without_row_lock(text).c_str(), -1, SQLITE_PREPARE_PERSISTENT,
                               &statement, nullptr) != SQLITE_OK)
            throw error(text);
        statements_.emplace(text, Statement{statement, sqlite3_finalize});
        return statement;
    }

    /// Drops a closing "FOR UPDATE" or "FOR UPDATE OF table".
    static std::string without_row_lock(const std::string& text)
    {
        const auto at = text.rfind(" FOR UPDATE");
        return at != text.npos && text.find('\'', at) == text.npos ? text.substr(0, at) : text;
    }

    Error error(const std::string& statement) const
    {
        const int code = sqlite3_errcode(connection_.get());
        return {std::to_string(code), sqlite3_errmsg(connection_.get()), statement, code == SQLITE_BUSY};
    }

    std::string path_;
    Waiting waiting_; // outlives the connection, whose busy handler it is
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection_{nullptr, sqlite3_close};
    std::unordered_map<std::string, Statement> statements_;
};

} // namespace

std::unique_ptr<Driver> connect_sqlite(const std::string& path) { return std::make_unique<Sqlite>(path); }

} // namespace zolta::db
