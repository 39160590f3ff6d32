/*
 * Runs a thread's statements on its own connection, and inside a transaction can hold them back so
 * that they leave in fewer trips. An entry that sends first refuses if a transaction begun ahead
 * still waits, then joins what `held_` gathered to its own statements or sends it just before.
 * Apart from rollbacks, what is sent goes through `attempt`, which turns away work in a spoilt
 * transaction, shows the observer, calls the driver and books a refusal. `marks_` gives the depth,
 * and a change of depth sends or drops what is held. After `commit_and_begin` comes `take_over` or
 * `drop_ahead`.
 */
#include "runtime/db/session.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "runtime/db/database.h"

namespace zolta::db {
namespace {

std::function<void(const Error&)> error_handler;
std::function<void(const Sql&)> statement_observer;

/// What a statement meets in a transaction that a refusal, or the engine, has spoilt.
Error cancelled(Error::Spoils spoils) { return {"", "La base de datos canceló la transacción", {}, false, spoils}; }

/// A step held apart, by its place among the steps of those statements, and the places of its beginning and its end.
struct StepApart {
    std::size_t number, begins, ends;
};

/// The step held apart that the statement at `refused` belongs to, if any.
std::optional<StepApart> step_apart(std::span<const Sql> statements, std::size_t refused)
{
    // Steps are counted from 0 in the order they stand, which makes the number the index of the
    // step's listener in `commit_held`.
    std::size_t number = 0;
    for (std::size_t begins = 0; begins < statements.size(); ++begins) {
        if (statements[begins].text != HeldStatements::begins_apart)
            continue;
        std::size_t ends = begins;
        while (ends < statements.size() && statements[ends].text != HeldStatements::ends_apart)
            ++ends;
        // Both bounds are strict. In A, SAVEPOINT apart, B, RELEASE apart, C a refusal at 2 gives
        // step 0 from 1 to 3, while one at 1 or 3 hits a marker and gives none. A beginning
        // without its end gives none either, since `ends` has then run off the list.
        if (begins < refused && refused < ends && ends < statements.size())
            return StepApart{number, begins, ends};
        ++number;
        begins = ends;
    }
    return std::nullopt;
}

} // namespace

void on_error(std::function<void(const Error&)> handler) { error_handler = std::move(handler); }

void on_statement(std::function<void(const Sql&)> observer) { statement_observer = std::move(observer); }

void HeldStatements::hold(std::vector<Sql>&& statements)
{
    assert(commit_ != Commit::sent);
    // The count starts at 1 and neither `take` nor `drop` resets it, so a refusal can still name
    // the statement long after it was held.
    for (Sql& each : statements)
        each.held = ++numbered_;
    if (statements_.empty())
        statements_ = std::move(statements);
    else
        statements_.insert(statements_.end(), std::make_move_iterator(statements.begin()),
                           std::make_move_iterator(statements.end()));
}

void HeldStatements::hold(const Sql& read, detail::NextRow reader)
{
    assert(commit_ != Commit::sent);
    // The key is the place that the statement is about to take, so this comes before the statement
    // is added.
    readers_.emplace(statements_.size(), std::move(reader));
    statements_.emplace_back(read).held = ++numbered_;
}

void HeldStatements::hold(std::function<std::vector<Sql>()> make)
{
    assert(commit_ != Commit::sent);
    // A maker takes one number however many statements it will write, and its place is the count
    // of those held before it.
    makers_.push_back({statements_.size(), ++numbered_, std::move(make)});
}

void HeldStatements::hold_apart(const std::function<void()>& step, Listener refused)
{
    assert(commit_ != Commit::sent);
    // Measured before `step` runs, so that a throw can cut everything back to here. The marker
    // takes the place `begins`, so the step's own makers stand above it, while a maker at `begins`
    // itself was held earlier and must survive.
    const std::size_t begins = statements_.size(), listeners = apart_.size();
    statements_.emplace_back(begins_apart);
    try {
        step();
    } catch (...) {
        statements_.resize(begins);
        std::erase_if(makers_, [&](const Maker& maker) { return maker.place > begins; });
        std::erase_if(readers_, [&](const auto& reader) { return reader.first >= begins; });
        apart_.resize(listeners);
        throw;
    }
    assert(statements_.size() > begins && statements_[begins].text == begins_apart && "a step apart sent something");
    // A step of makers alone counts as holding something, though they have written nothing yet.
    // One that held nothing leaves neither markers nor a listener, so the two stay matched.
    const bool holds_nothing = statements_.size() == begins + 1 &&
                               std::ranges::none_of(makers_, [&](const Maker& maker) { return maker.place > begins; });
    if (holds_nothing)
        return statements_.pop_back();
    statements_.emplace_back(ends_apart);
    apart_.push_back(std::move(refused));
}

std::vector<Sql> HeldStatements::take(std::vector<detail::NextRow>* readers, std::vector<Listener>* apart)
{
    assert(commit_ != Commit::sent && (readers || readers_.empty()));
    // `carry_commit` calls this before a commit is held, and the state then stays `none`; a trip's
    // call moves a held commit to `sent`.
    if (commit_ == Commit::held)
        commit_ = Commit::sent;
    if (apart)
        *apart = std::exchange(apart_, {});
    apart_.clear();
    std::vector<Sql> held = std::exchange(statements_, {});
    const auto makers = std::exchange(makers_, {});
    const auto held_readers = std::exchange(readers_, {});
    if (readers) {
        readers->assign(held.size(), {});
        for (const auto& [place, reader] : held_readers)
            (*readers)[place] = reader;
    }
    // Going from the last maker keeps the places still to be used from shifting. With A and B held
    // and two makers at place 1, the second gives A M2 B and then the first gives A M1 M2 B, the
    // order in which they were held.
    for (auto maker = makers.rbegin(); maker != makers.rend(); ++maker) {
        std::vector<Sql> made = maker->make();
        for (Sql& each : made)
            each.held = maker->number;
        const auto place = static_cast<std::ptrdiff_t>(maker->place);
        held.insert(held.begin() + place, made.begin(), made.end());
        // The readers grow at the same place, or those behind it would be matched with the wrong
        // statements.
        if (readers)
            readers->insert(readers->begin() + place, made.size(), detail::NextRow{});
    }
    return held;
}

void HeldStatements::drop()
{
    assert(commit_ != Commit::held && commit_ != Commit::sent);
    statements_.clear();
    makers_.clear();
    readers_.clear();
    apart_.clear();
}

void HeldStatements::carry_commit(const std::string& begin)
{
    assert(commit_ == Commit::none);
    std::vector<detail::NextRow> readers;
    // Writing out the makers shifts the reads behind them, so the readers are keyed anew. A read
    // at 1, behind a maker at 0 that writes two statements, moves to 3.
    statements_ = take(&readers);
    for (std::size_t at = 0; at < readers.size(); ++at)
        if (readers[at])
            readers_.emplace(at, std::move(readers[at]));
    // Whatever is held later stands behind the commit, so this place stays true until the trip
    // leaves.
    commit_place_ = statements_.size();
    commit_ = Commit::held;
    statements_.emplace_back("COMMIT");
    statements_.emplace_back(begin);
}

void HeldStatements::came_back(std::optional<std::size_t> refused)
{
    // Trips that took no commit change nothing here. With the commit at 2, a refusal at 2 or
    // before means that it failed; one at 3, the beginning of the next transaction, or later means
    // that it had already gone through.
    if (commit_ == Commit::sent)
        commit_ = !refused || *refused > commit_place_ ? Commit::through : Commit::refused;
}

void HeldStatements::end_carrying()
{
    assert(commit_ != Commit::none);
    commit_ = Commit::none;
}

Session& Session::current()
{
    thread_local Session session;
    return session;
}

Driver& Session::driver()
{
    assert(sound());
    if (depth() > 0) {
        // What followed would be written outside the transaction that the caller counts on.
        if (!driver_ || !driver_->in_transaction())
            throw cancelled(spoiled_whole_.value_or(Error::Spoils::transaction));
    } else if (!driver_ || !driver_->is_idle() || generation_ != opening()) {
        driver_.reset();
        // Read before connecting: should a database be opened between the two calls, the number is
        // already out of date, and the next use outside a transaction connects again.
        generation_ = opening();
        driver_ = connect();
    }
    return *driver_;
}

/// A refused statement spoils the transaction that it ran in, on either engine: nothing more runs in it until it is
/// rolled back, and its commit fails. PostgreSQL would refuse them anyway, and SQLite then behaves alike. One that
/// spoils the whole transaction leaves nothing to run in it until the outermost is rolled back.
template <class Action>
auto Session::attempt(std::span<const Sql> statements, Action action, std::size_t given, std::size_t observed)
{
    bool sending = false; // a refusal before it is not the engine's
    try {
        place_ = 0;
        // Tells the caller how far to roll back: at depth 1 the whole transaction is lost, while
        // deeper down undoing the innermost is enough.
        if (spoiled_ > 0)
            throw cancelled(spoiled_ == 1 ? spoiled_whole_.value_or(Error::Spoils::transaction)
                                          : Error::Spoils::innermost);
        // The observer sees the statements before the trip leaves and may refuse one by throwing
        // an `Error`; `place_` then points at it.
        for (place_ = observed; statement_observer && place_ < statements.size(); ++place_)
            statement_observer(statements[place_]);
        place_ = 0;
        sending = true;
        if constexpr (std::is_void_v<decltype(action(driver()))>) {
            action(driver());
            held_.came_back({});
        } else {
            auto result = action(driver());
            held_.came_back({});
            return result;
        }
    } catch (Error& error) {
        // Tells `commit_held` whether the trip had left, and so whether what stood before the
        // refused statement must be sent again.
        left_ = sending;
        held_.came_back(sending ? place_ : 0); // a refusal before the trip leaves is the commit's too
        // A loss wider than the innermost transaction is booked at depth 1, however deep it
        // happened. Any other keeps the depth of the first refusal: at depth 3 `spoiled_` becomes
        // 3, until that savepoint is rolled back.
        if (depth() > 0 && error.spoils != Error::Spoils::innermost) {
            spoiled_ = 1;
            spoiled_whole_ = std::max(spoiled_whole_.value_or(error.spoils), error.spoils);
        } else if (depth() > 0 && spoiled_ == 0) {
            spoiled_ = depth();
        }
        // The engine tells which of the statements it refused; one of its own it names itself.
        const std::optional<std::size_t> place = sending ? error.place : std::optional{place_};
        // Both are set anew, since the caller knows only its own statements. With three held ahead
        // of the caller's two, `given` is 3: a refusal at 4 is told as place 1, and one at 1 by
        // the number it got when held.
        error.place.reset();
        error.held.reset();
        if (place && *place < statements.size()) {
            error.statement = spelled_out(statements[*place]);
            if (*place >= given)
                error.place = *place - given;
            else if (statements[*place].held > 0)
                error.held = statements[*place].held;
        } else if (!sending) {
            error.statement.clear();
        }
        if (error_handler)
            error_handler(error);
        throw;
    }
}

int Session::run(const Sql& statement, const detail::NextRow& next_row)
{
    settle_ahead();
    if (held_.has_reads())
        return run_with_held({&statement, 1}, {&next_row, 1});
    // `Driver::run` takes a single statement, so what is held goes in a trip before it.
    send_held();
    return attempt(statement, [&](Driver& driver) { return driver.run(statement, next_row); });
}

void Session::run_together(std::span<const Sql> statements)
{
    settle_ahead();
    if (statements.empty())
        return;
    if (held_.empty())
        return attempt(statements, [&](Driver& driver) { driver.run_together(statements, place_); });
    if (held_.has_reads())
        return static_cast<void>(run_with_held(statements, {}));
    std::vector<Sql> all = held_.take();
    all.insert(all.end(), statements.begin(), statements.end());
    attempt(
        all, [&](Driver& driver) { driver.run_together(all, place_); }, all.size() - statements.size());
}

void Session::run_reading(std::span<const Sql> statements, std::span<const detail::NextRow> rows)
{
    settle_ahead();
    if (held_.has_reads())
        return static_cast<void>(run_with_held(statements, rows));
    send_held();
    attempt(statements, [&](Driver& driver) { driver.run_reading(statements, rows, place_); });
}

int Session::run_with_held(std::span<const Sql> statements, std::span<const detail::NextRow> rows)
{
    std::vector<detail::NextRow> readers;
    std::vector<Sql> all = held_.take(&readers);
    all.insert(all.end(), statements.begin(), statements.end());
    readers.insert(readers.end(), rows.begin(), rows.end());
    // `rows` may be shorter than `statements`, or empty; the rest get empty readers, so that both
    // lists have the same length.
    readers.resize(all.size());
    return attempt(
        all, [&](Driver& driver) { return driver.run_reading(all, readers, place_); }, all.size() - statements.size());
}

template <class Now, class Hold>
void Session::hold_or_run(std::span<const Sql> statements, Now now, Hold hold)
{
    settle_ahead();
    if (depth() == 0)
        return static_cast<void>(now());
    // Nothing is sent here, yet going through `attempt` refuses at once when the transaction is
    // spoilt or the connection lost. `observed` lies past the end, so the observer sees these
    // statements only when their trip leaves.
    attempt(
        statements, [&](Driver&) { hold(); }, statements.size(), statements.size());
}

void Session::run_held(std::vector<Sql>&& statements)
{
    hold_or_run(
        statements, [&] { run_together(statements); }, [&] { held_.hold(std::move(statements)); });
}

void Session::run_held(const Sql& statement, detail::NextRow next_row)
{
    hold_or_run(
        {&statement, 1}, [&] { run(statement, next_row); }, [&] { held_.hold(statement, std::move(next_row)); });
}

void Session::run_held(std::function<std::vector<Sql>()> make)
{
    // The statements do not exist yet, so the span is empty.
    hold_or_run(
        {}, [&] { run_together(make()); }, [&] { held_.hold(std::move(make)); });
}

void Session::run_held_apart(const std::function<void()>& step, HeldStatements::Listener refused)
{
    settle_ahead();
    assert(sound() && depth() > 0);
    held_.hold_apart(step, std::move(refused));
}

void Session::send_held()
{
    if (held_.empty())
        return;
    if (held_.has_reads())
        return static_cast<void>(run_with_held({}, {}));
    const std::vector<Sql> held = held_.take();
    // The makers may have written nothing, and then no trip is made.
    if (!held.empty())
        attempt(
            held, [&](Driver& driver) { driver.run_together(held, place_); }, held.size());
}

std::optional<int> Session::insert(const Table& table, Sql statement)
{
    settle_ahead();
    send_held();
    // Without an identity, 0 says that a row went in, and an empty result that none did.
    if (!table.has_identity())
        return run(statement, {}) > 0 ? std::optional{0} : std::nullopt;
    const auto identity = attempt(
        statement, [&](Driver& driver) { return driver.insert(std::move(statement), table.primary_key()[0].name); });
    if (identity)
        last_identities_[table.name()] = *identity;
    return identity;
}

std::vector<int> Session::identities(const Table& table, int count)
{
    settle_ahead();
    send_held();
    // Serves the observer and the error's text; the driver is given the table and column instead.
    const Sql statement{"-- identities of " + table.name()};
    return attempt(
        {&statement, 1},
        [&](Driver& driver) { return driver.identities(table.name(), table.primary_key()[0].name, count); }, 1);
}

int Session::last_identity(std::string_view table) const
{
    // A rollback does not take back an identity noted here.
    const auto found = last_identities_.find(table);
    return found == last_identities_.end() ? 0 : found->second;
}

void Session::begin(std::size_t mark)
{
    settle_ahead();
    const int outer = depth();
    // What is held belongs to the outer transaction, and must run before the savepoint, or rolling
    // back to it would undo that work too.
    send_held();
    // Inner transactions share one savepoint name, which both engines take to mean the latest one
    // that bears it.
    const Sql statement{outer == 0 ? "BEGIN" : "SAVEPOINT step"};
    attempt(
        {&statement, 1},
        [&](Driver& driver) { driver.control(outer == 0 ? driver.begin_statement() : statement.text); }, 1);
    // The depth grows only once the engine has begun, so a refused beginning leaves no extra level
    // to roll back.
    marks_.push_back(mark);
}

void Session::commit()
{
    assert(sound() && depth() > 0);
    const int outer = depth() - 1;
    if (held_.has_reads())
        send_held(); // their rows are awaited
    if (outer == 0 && !held_.empty()) {
        std::vector<HeldStatements::Listener> apart;
        std::vector<Sql> held = held_.take(nullptr, &apart);
        const auto refused = commit_held(std::move(held), std::move(apart));
        for (const auto& [listener, error] : refused)
            listener(error);
        marks_.pop_back();
        return;
    }
    // An inner transaction's statements must run before its savepoint is released, so that a
    // refusal still has it to return to.
    send_held();
    const Sql statement{outer == 0 ? "COMMIT" : "RELEASE step"};
    attempt(
        {&statement, 1}, [&](Driver& driver) { driver.control(statement.text); }, 1);
    // Popped last: when the commit throws, the transaction still counts as open and the caller can
    // roll it back.
    marks_.pop_back();
}

/// A step held apart whose statement the database refused for a reason of its own is undone alone. When the trip had
/// left, the savepoint is rolled back ahead of what followed the step; otherwise what followed goes in the step's
/// place.
std::vector<std::pair<HeldStatements::Listener, Error>>
Session::commit_held(std::vector<Sql> held, std::vector<HeldStatements::Listener> apart)
{
    std::vector<std::pair<HeldStatements::Listener, Error>> refused;
    // Each round returns, throws or leaves out one step, so the loop ends.
    for (;;) {
        // Added for the observer and for errors; `commit_with` is handed only the statements
        // before it.
        held.emplace_back("COMMIT");
        try {
            attempt(
                held, [&](Driver& driver) { driver.commit_with(std::span{held}.first(held.size() - 1), place_); },
                held.size());
            return refused;
        } catch (const Error& error) {
            held.pop_back();
            const auto step = step_apart(held, place_);
            if (!step || !error.is_the_steps_own())
                throw;
            refused.emplace_back(std::move(apart[step->number]), error);
            std::vector<Sql> instead;
            if (left_) {
                // With A, SAVEPOINT apart, B, RELEASE apart, C refused at B, the engine has
                // already run A, so the next trip is ROLLBACK TO apart, RELEASE apart, C. The
                // steps left are counted from 0 again, so the listeners up to this one go.
                instead = {Sql{HeldStatements::undoes_apart}, Sql{HeldStatements::ends_apart}};
                apart.erase(apart.begin(), apart.begin() + static_cast<std::ptrdiff_t>(step->number) + 1);
            } else {
                // The engine has seen nothing of this trip, so A must go again and the next one is
                // A, C. Earlier steps stay, and their listeners with them.
                instead.assign(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(step->begins));
                apart.erase(apart.begin() + static_cast<std::ptrdiff_t>(step->number));
            }
            instead.insert(instead.end(), held.begin() + static_cast<std::ptrdiff_t>(step->ends) + 1, held.end());
            held = std::move(instead);
            spoiled_ = 0; // the step was the innermost, and is undone
        }
    }
}

std::exception_ptr Session::commit_and_begin(const std::function<void()>& next)
{
    assert(sound() && depth() == 1);
    // The depth stays 1 while `next` runs, since statements can be held only inside a transaction.
    held_.carry_commit(driver().begin_statement());
    std::exception_ptr refusal;
    try {
        next();
        // If `next` has already sent something, the commit left with that trip, and this sends
        // only what remains.
        send_held();
    } catch (...) {
        // Read before `end_carrying` resets it. When `next` throws before any trip, the commit is
        // still `held`, which counts as not committed.
        const bool committed = held_.commit() == HeldStatements::Commit::through;
        held_.end_carrying();
        if (!committed)
            throw; // the work is as it was, to be rolled back
        refusal = std::current_exception();
    }
    if (!refusal)
        held_.end_carrying();
    marks_.pop_back();
    ahead_ = !refusal;
    if (refusal)
        undo(0);
    return refusal;
}

bool Session::take_over(std::size_t mark)
{
    assert(sound());
    if (!ahead_)
        return false;
    ahead_ = false;
    // The engine has the transaction open already, so only the depth changes.
    marks_.push_back(mark);
    return true;
}

bool Session::drop_ahead() noexcept
{
    assert(sound());
    if (!ahead_)
        return false;
    ahead_ = false;
    undo(0);
    return true;
}

void Session::settle_ahead()
{
    // Who begins a transaction ahead takes it over or drops it before anything else is sent. Whatever comes first is a
    // fault of the caller's: it is refused, and the transaction begun ahead is rolled back, so that no lock outlives
    // it.
    if (!ahead_)
        return;
    db::drop_ahead();
    throw std::logic_error{"a statement was sent while a transaction begun ahead waited"};
}

std::size_t Session::most_values()
{
    settle_ahead();
    return driver().most_values();
}

void Session::roll_back() noexcept
{
    assert(sound() && depth() > 0);
    // Popped first, so that `depth()` is now the number of outer transactions, as `undo` expects.
    marks_.pop_back();
    undo(depth());
}

void Session::undo(int outer) noexcept
{
    held_.drop(); // nothing since the last statement sent is of an outer transaction
    // A refusal at depth 2 is cleared by undoing down to 1, but one booked at 1 stays until the
    // outermost is undone.
    if (spoiled_ > outer)
        spoiled_ = 0;
    if (outer == 0)
        spoiled_whole_.reset();
    try {
        if (driver_ && driver_->in_transaction()) {
            // ROLLBACK TO undoes the work but leaves the savepoint standing, hence the release
            // after it.
            driver_->control(outer == 0 ? "ROLLBACK" : "ROLLBACK TO step");
            if (outer > 0)
                driver_->control("RELEASE step");
        }
    } catch (const Error&) {
        disconnect(); // the engine then undoes the whole transaction
    }
}

bool Session::sound() const
{
    const bool carrying = held_.commit() != HeldStatements::Commit::none;
    return 0 <= spoiled_ && spoiled_ <= depth() && (!spoiled_whole_ || spoiled_ == 1) &&
           (depth() > 0 || (held_.empty() && !carrying)) && (!carrying || depth() == 1) &&
           (!ahead_ || (depth() == 0 && spoiled_ == 0));
}

} // namespace zolta::db
