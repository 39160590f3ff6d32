#pragma once

#include <exception>
#include <map>
#include <optional>

#include "runtime/db/driver.h"

namespace zolta::db {

/// A new connection to the database that every thread works on.
std::unique_ptr<Driver> connect();
/// Counts the databases opened: a connection made before the last opening is not used again.
int opening();

/// What a thread's transaction holds: what it has given to send, to go ahead of what the thread sends next, in its
/// trip or in one of their own just before it, as `db::execute_held` tells. Statements whose counts nobody needs;
/// reads, whose rows arrive when that trip returns; makers, which write their statements only as the trip leaves, at
/// their place among the others; and a commit, behind which the next transaction begins.
///
/// What is held, and a commit among it, move so:
///
///     what is held   empty ─hold─▶ holding ─take─▶ empty          holding ─drop─▶ empty
///     a commit       none ─carry_commit─▶ held ─take─▶ sent ─came_back─┬─▶ through ─end_carrying─▶ none
///                                                                      └─▶ refused ─end_carrying─▶ none
///
/// `take` hands all that is held to a trip, and `drop` forgets it when its work is rolled back, unsent. A commit that
/// is held has no work around it to roll back, and is never dropped; one that went through leaves what is held after it
/// to the next transaction, and one refused leaves the work as it was, to be rolled back. Nothing is held while a trip
/// is out.
///
/// A step held apart stands among the statements between `begins_apart` and `ends_apart`, and its listener among
/// `apart`, in the same order.
class HeldStatements {
public:
    enum class Commit { none, held, sent, through, refused };
    using Listener = std::function<void(const Error&)>;
    static inline const std::string begins_apart = "SAVEPOINT apart", ends_apart = "RELEASE apart",
                                    undoes_apart = "ROLLBACK TO apart";

    bool empty() const { return statements_.empty() && makers_.empty(); }
    /// How many statements have been held, which numbers each (`Sql::held`).
    std::size_t numbered() const { return numbered_; }
    bool has_reads() const { return !readers_.empty(); }
    Commit commit() const { return commit_; }

    void hold(std::vector<Sql>&& statements);
    void hold(const Sql& read, detail::NextRow reader);
    void hold(std::function<std::vector<Sql>()> make);
    /// Holds what `step` holds between the beginning and the end of a step apart; `step` must send nothing.
    void hold_apart(const std::function<void()>& step, Listener refused);

    /// All that is held, the makers' statements written in their places, and into `readers` a reader for each
    /// statement, empty but for the reads; without `readers`, there must be no reads. Into `apart` the listeners of
    /// the steps held apart; without it, those steps are sent as any statements.
    std::vector<Sql> take(std::vector<detail::NextRow>* readers = nullptr, std::vector<Listener>* apart = nullptr);
    void drop();

    /// The makers write their statements now, so that the commit's place among those sent is known, and COMMIT and
    /// `begin` are held after them.
    void carry_commit(const std::string& begin);
    /// The trip that took the commit is back, refused at the statement `refused` if told.
    void came_back(std::optional<std::size_t> refused);
    void end_carrying();

private:
    std::vector<Sql> statements_;
    struct Maker {
        std::size_t place, number; // of what it makes
        std::function<std::vector<Sql>()> make;
    };
    std::vector<Maker> makers_;
    std::map<std::size_t, detail::NextRow> readers_; // of the reads among the statements, by their place
    std::vector<Listener> apart_;                    // of the steps held apart
    std::size_t commit_place_ = 0;                   // among the statements, while a commit is held
    std::size_t numbered_ = 0;
    Commit commit_ = Commit::none;
};

/// The calling thread's connection to the open database, made on first use.
///
/// Its state, which each entry asserts:
///  - `depth()`, the transactions open, from none; inner ones are savepoints;
///  - `spoiled_`, the depth of the transaction in which a statement was refused, up to `depth()`, or none; 1 when the
///    refusal lost the whole transaction or the connection (`spoiled_whole_`);
///  - `held_`, which holds only inside a transaction; a commit carried among it only while the outermost commits
///    with `commit_and_begin`;
///  - `ahead_`, a transaction begun behind a commit that waits to be taken over, when none is open, nothing is held
///    and nothing spoilt.
class Session {
public:
    static Session& current();

    int run(const Sql& statement, const detail::NextRow& next_row);
    void run_together(std::span<const Sql> statements);
    void run_reading(std::span<const Sql> statements, std::span<const detail::NextRow> rows);
    void run_held(std::vector<Sql>&& statements);
    void run_held(std::function<std::vector<Sql>()> make);
    void run_held(const Sql& statement, detail::NextRow next_row);
    void run_held_apart(const std::function<void()>& step, HeldStatements::Listener refused);
    /// Sends what is held, in a trip of its own.
    void send_held();
    std::size_t held_so_far() const { return held_.numbered(); }
    std::optional<int> insert(const Table& table, Sql statement);
    std::vector<int> identities(const Table& table, int count);

    /// Transactions nest, the inner ones savepoints. Each keeps its caller's `mark`, given back while it is the
    /// innermost.
    void begin(std::size_t mark);
    void commit();
    void roll_back() noexcept;
    int depth() const { return static_cast<int>(marks_.size()); }
    std::size_t mark() const { return marks_.back(); }

    /// Commits the outermost transaction with what `next` sends, which begins the next one behind the commit; throws
    /// when the commit fails. The next one then waits for `take_over`, unless what refused it is returned.
    std::exception_ptr commit_and_begin(const std::function<void()>& next);
    /// Whether a transaction begun ahead was waiting; it is now the caller's, with its `mark`.
    bool take_over(std::size_t mark);
    /// Rolls back the transaction begun ahead; whether there was one.
    bool drop_ahead() noexcept;

    int last_identity(std::string_view table) const;
    /// The most values that one statement may bind.
    std::size_t most_values();

    Driver& driver();
    void disconnect() { driver_.reset(); }

private:
    /// The statements from `given` on are the caller's, whose places a refusal tells; the observer is shown those from
    /// `observed` on.
    template <class Action>
    auto attempt(std::span<const Sql> statements, Action action, std::size_t given = 0, std::size_t observed = 0);
    template <class Action>
    auto attempt(const Sql& statement, Action action)
    {
        return attempt(std::span{&statement, 1}, action);
    }
    /// Outside a transaction runs `now`; inside one shows the observer `statements`, which `hold` then holds.
    template <class Now, class Hold>
    void hold_or_run(std::span<const Sql> statements, Now now, Hold hold);
    /// Sends what is held and `statements` in one trip, reading the rows of those that have a reader.
    int run_with_held(std::span<const Sql> statements, std::span<const detail::NextRow> rows);
    /// Sends `held` and the commit of the outermost transaction in one trip, and gives the steps held apart that were
    /// left out, with their refusals, for their listeners to be told once the commit is through.
    std::vector<std::pair<HeldStatements::Listener, Error>> commit_held(std::vector<Sql> held,
                                                                        std::vector<HeldStatements::Listener> apart);

    /// A transaction begun ahead that is not taken over is rolled back before anything else is sent, and before the
    /// connection is asked anything.
    void settle_ahead();
    /// Undoes the transaction inside `outer` others, and what is held.
    void undo(int outer) noexcept;
    /// Whether the state is one of those listed above the class.
    bool sound() const;

    std::unique_ptr<Driver> driver_;
    int generation_ = 0;
    std::vector<std::size_t> marks_; // of the transactions open, from the outermost
    int spoiled_ = 0;                // the depth at which a statement was refused, 0 when none was
    std::size_t place_ = 0;          // of the statements attempted together, the one being run or refused
    bool left_ = false;              // whether they left for the engine: the observer may refuse one before they do
    // What a refusal that spoilt the whole transaction spoilt: the connection, or only the transaction.
    std::optional<Error::Spoils> spoiled_whole_;
    std::map<std::string, int, std::less<>> last_identities_;
    HeldStatements held_;
    bool ahead_ = false; // the transaction begun behind a commit waits to be taken over
};

} // namespace zolta::db
