#pragma once

#include <exception>
#include <map>

#include "runtime/db/driver.h"

namespace db {

/// A new connection to the database that every thread works on.
std::unique_ptr<Driver> connect();
/// Counts the databases opened: a connection made before the last opening is not used again.
int opening();

/// The calling thread's connection to the open database, made on first use.
class Session {
public:
    static Session& current();

    int run(const Sql& statement, const detail::NextRow& next_row);
    void run_together(std::span<const Sql> statements);
    void run_reading(std::span<const Sql> statements, std::span<const detail::NextRow> rows);
    void run_later(std::vector<Sql>&& statements);
    void run_later(std::function<std::vector<Sql>()> make);
    void run_later(const Sql& statement, detail::NextRow next_row);
    void send_waiting() { send_held(); }
    std::optional<int> insert(const Table& table, Sql statement);
    std::vector<int> identities(const Table& table, int count);

    /// `outer` is the number of transactions around the one concerned.
    void begin(int outer);
    void commit(int outer);
    void roll_back(int outer) noexcept;

    /// Commits the outermost transaction with what `next` sends, which begins the next one behind the commit; throws
    /// when the commit fails. The next one then waits for `take_over`, unless what refused it is returned.
    std::exception_ptr commit_and_begin(const std::function<void()>& next);
    /// Whether a transaction begun ahead was waiting; it is now the caller's.
    bool take_over();
    /// Rolls back the transaction begun ahead; whether there was one.
    bool drop_ahead() noexcept;

    int last_identity(std::string_view table) const;

    Driver& driver();
    void disconnect() { driver_.reset(); }

private:
    /// The observer is shown the statements from `observed` on.
    template <class Action>
    auto attempt(std::span<const Sql> statements, Action action, std::size_t observed = 0);
    /// Outside a transaction runs `now`; inside one shows the observer `statements`, which `hold` then keeps.
    template <class Now, class Hold>
    void later(std::span<const Sql> statements, Now now, Hold hold);
    bool holds() const { return !held_.empty() || !makers_.empty(); }
    void send_held();
    std::vector<Sql> take_held(std::vector<detail::NextRow>* readers = nullptr);
    /// Sends the statements held and `statements` in one trip, reading the rows of those that have a reader.
    int run_with_held(std::span<const Sql> statements, std::span<const detail::NextRow> rows);
    template <class Action>
    auto attempt(const Sql& statement, Action action)
    {
        return attempt(std::span{&statement, 1}, action);
    }

    /// A transaction begun ahead that is not taken over is rolled back before anything else is sent.
    void settle_ahead();

    std::unique_ptr<Driver> driver_;
    int generation_ = 0;
    int depth_ = 0;           // of the transactions open
    int spoiled_ = 0;         // the depth at which a statement was refused, 0 when none was
    std::size_t reached_ = 0; // of the statements attempted together, the one being run or refused
    std::map<std::string, int, std::less<>> last_identities_;
    // To travel with what is sent next, shown to the observer then: statements, and what makes more at their places.
    std::vector<Sql> held_;
    std::vector<std::pair<std::size_t, std::function<std::vector<Sql>()>>> makers_;
    std::map<std::size_t, detail::NextRow> held_readers_; // of the reads among the statements held, by their place
    // A commit that the next transaction's beginning waits behind: its place among the statements held, and how far
    // it got.
    enum class Carried { held, sent, through, refused };
    std::optional<std::size_t> commit_at_;
    Carried carried_ = Carried::held;
    bool ahead_ = false; // the transaction begun behind a commit waits to be taken over
};

} // namespace db
