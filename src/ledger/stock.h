#pragma once

#include <deque>
#include <optional>
#include <span>
#include <tuple>

#include "ledger/stock_lines.h"

namespace zolta::ledger {

/// The stock that movement lines have changed and that is yet to be posted, by warehouse, article and period.
class StockBook {
public:
    /// `operation` as SALDOARTAB numbers it.
    void add(std::uint8_t operation, const MVM& line);
    void add(const StockBook& part);

    /// Each entry in one posting, and the book is then empty. A period that only its changes reach is started even
    /// when they come to nothing, as the lines one by one would have done.
    void post();

private:
    using Key = std::tuple<Text<2>, Text<16>, Text<4>, Text<2>>; // warehouse, article, year and month
    std::map<Key, double> changes_;
};

/// The items that a discharge reads: the articles, and any item that still carries a movement from when it was one.
db::Sql is_stock_item();

/// The columns of the items that a movement is made from, for a caller that reads them under lock for `discharge`.
const db::Columns& stock_item_columns();

/// Identities of movement headers and lines, drawn for the documents that a run expects, so that each document's
/// movement goes to the database in one trip.
class MovementNumbers {
public:
    /// The number of documents still to come in the run's next stretch.
    void expect(int documents) { expected_ = documents; }

    /// For one document's movement. What is drawn beyond it is for the documents expected after it, which are assumed
    /// to need as many.
    std::pair<std::vector<int>, std::vector<int>> take(int headers, int lines);

    /// Enough for one movement of so many headers and lines, drawn now unless they are in hand.
    void reserve(int headers, int lines);

    /// After a refusal, whose savepoint may have given back to the database what was drawn in it.
    void forget();

private:
    std::deque<int> headers_, lines_;
    int expected_ = 0;
};

/// A statement of a discharge that is held for the caller's next trip: the number that it was held under
/// (`db::held_so_far`), and the step and item that it is for.
struct HeldStatement {
    std::size_t held;
    StockStep step;
    FAIJ item;
};

/// What the updates of a run that moves its stock with the caller's commit read in the trip that locks the warehouse:
/// for each item whose movement goes back, the lines written together with its own line, locked, and a row for any
/// other item that still carries them.
struct ReadUnderLock {
    struct Movement {
        std::vector<MVM> lines;
        std::vector<std::tuple<int>> carriers;
    };
    bool locked = false;
    std::vector<FAIJ> taken_back;      // whose movements that trip reads, besides those of the update that sends it
    std::map<int, Movement> movements; // by item
};

/// Keeps the stock of the working warehouse in step with the article items of a desk's documents. Whether it is the
/// desk's moment to do so (CDJ.IND_BALANCEO) is for the caller to say.
///
/// An update that is sent as it comes is a transaction, or a savepoint of the caller's: after a problem, or a statement
/// refused for a reason of its own (`db::Error::is_the_steps_own`), it is undone alone, says why in the operation log
/// and answers false. One whose statements wait for the caller's next is undone with that, as `Posting` tells. Any
/// other refusal, as a busy one or one that spoils the caller's whole transaction, is thrown.
///
/// A run keeps the articles, recipes, routes and costs that it has looked up: use one for all of a closing.
class StockRun {
public:
    /// When the stock moves:
    ///  - `at_once`, with each update;
    ///  - `booked`, kept in a book until `write_book`: a run of many documents in one transaction books its stock, as a
    ///    row that one transaction changes over and over leaves a version behind each time, which every later change
    ///    of it has to pass over;
    ///  - `prepared`, what `prepare` makes of a run at once: its discharge's writes travel with what the caller sends
    ///    next, and a refusal among them spoils the caller's whole transaction, which `tells_refusal` tells of, for the
    ///    caller to go on without it;
    ///  - `with_commit`, with the caller's commit, which comes next: each update looks up what it needs before it locks
    ///    the warehouse, locks it and reads under that lock in one round trip, and leaves its writes to travel with the
    ///    commit, whose refusal undoes the caller's work with them;
    ///  - `apart_with_commit`, the same, but each update's writes travel in a savepoint of their own: a refusal among
    ///    them undoes only that savepoint, and the log tells why while the rest commits.
    /// A run whose writes wait for the caller serves one transaction.
    enum class Posting { at_once, booked, prepared, with_commit, apart_with_commit };

    explicit StockRun(const CDJ& desk, Posting posting = Posting::at_once) : lines_{desk}, posting_{posting} {}

    /// Moves the items that have no movement yet, and writes its numbers into them.
    bool discharge(const FACJ& document);
    /// The same, with the document's items already read under lock: those of its article kind, and those that carry
    /// a movement, in the order of their numbers.
    bool discharge(const FACJ& document, std::span<const FAIJ> items);

    /// Looks up, before the caller locks anything, all that discharging the document's items as they now stand needs,
    /// and draws their numbers where that is no write of its own, so that the discharge reads nothing more. The caller
    /// then locks the warehouse itself, and reads the items under lock for `discharge`: the run is `prepared`.
    void prepare(const FACJ& document);

    /// Whether the database refused a statement that a prepared discharge, or an update with the caller's commit,
    /// held, its stock's included: the item that it was for. The log then tells of the update as of one that was
    /// refused, for the caller to go on without it.
    std::optional<FAIJ> tells_refusal(const FACJ& document, const db::Error& error);

    /// The run will discharge about that many documents next, and draws their identities together.
    void expect(int documents) { numbers_.expect(documents); }
    bool discharge(const FACJ& document, const FAIJ& item);

    /// For an item that was changed: its earlier movement goes back first.
    bool discharge_again(const FACJ& document, const FAIJ& item);

    /// For an item that is deleted, before or after its row goes. A movement that the parts of a split bill share
    /// stays for as long as another item carries it.
    bool take_back(const FACJ& document, const FAIJ& item);

    /// The same for the items of a document that is being annulled, whose other items keep no movement. Gives those
    /// that could not be taken back.
    std::vector<FAIJ> annul(const FACJ& document, std::span<const FAIJ> items);

    /// Posts what the book holds, each article and period in one change, in the run's transaction. A refused statement
    /// is thrown: the run's own transaction then has to go back whole, since its movements are written already.
    void write_book();

private:
    /// Whether the updates' writes travel with what the caller sends next.
    bool waits_for_caller() const { return posting_ != Posting::at_once && posting_ != Posting::booked; }
    bool writes_apart() const { return posting_ == Posting::apart_with_commit; }
    StockBook* book() { return posting_ == Posting::booked ? &book_ : nullptr; }
    ReadUnderLock* under_lock()
    {
        return posting_ == Posting::with_commit || posting_ == Posting::apart_with_commit ? &under_lock_ : nullptr;
    }

    StockLines lines_;
    Posting posting_;
    StockBook book_; // when booked
    MovementNumbers numbers_;
    ReadUnderLock under_lock_; // with the caller's commit
    std::vector<HeldStatement> held_;
};

} // namespace zolta::ledger
