#include "ledger/stock.h"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "frame/codes.h"
#include "frame/module.h"
#include "platform/treno.h"
#include "runtime/ui/message.h"
#include "zolta/zolta.h"

namespace zolta::ledger {
namespace {

using Manner = StockProblems::Manner;

/// As OACTMVM and SALDOARTAB number them.
namespace operation {
constexpr std::uint8_t discharge = 1, discharge_again = 2, take_back = 3;
}

struct Order {
    std::uint8_t operation;
    const FACJ& document;
    const FAIJ* item = nullptr; // none for the whole document
    bool annulling = false;
    std::optional<std::span<const FAIJ>> items{}; // the whole document's, when the caller has read them
    bool together = false;                        // its statements wait for the caller's next
    std::vector<HeldStatement>* held = nullptr;   // where they are noted, when they do
    ReadUnderLock* under_lock = nullptr;          // with the caller's commit: the run's trip that locks
    bool apart = false;                           // its writes in a savepoint of their own
};

MVI header_of(const MVM& line)
{
    return {.COMPANIA = line.COMPANIA,
            .BODEGA = line.BODEGA,
            .ANO = line.ANO,
            .MES = line.MES,
            .TRANS = line.TRANS,
            .F_TRANS = line.F_TRANS,
            .USUARIO = GLO.USUARIO,
            .GRUPOUS = GLO.GRUPO,
            .DIA = line.DIA};
}

/// What a line does to its article's stock: a debit enters, a credit leaves, and a reversal undoes either.
double change_of(std::uint8_t operation, const MVM& line)
{
    const int direction = alike(line.DB_CR, "DB") ? 1 : alike(line.DB_CR, "CR") ? -1 : 0;
    return line.Q_MVMES * (operation == operation::take_back ? -direction : direction);
}

/// Into the update's own book when there is one, which its run takes only if the update is done.
void post_to_stock(std::uint8_t operation, MVM line, StockBook* book)
{
    const MVM& posted = dicta::buffer<MVM>() = std::move(line);
    GLO.ANO = posted.ANO;
    GLO.MES = posted.MES;
    if (book)
        book->add(operation, posted);
    else
        treno::SALDOARTAB(operation, {}, posted.BODEGA, posted.ANO, posted.MES);
}

/// All that was written together with an item's own line, locked. Documents may share a number, so that alone does not
/// tell.
db::Sql lines_of_movement(const FAIJ& item)
{
    return {"WHERE EXISTS (SELECT 1 FROM MVM OWN WHERE OWN.CNS = ? AND OWN.N_FACTURA = MVM.N_FACTURA "
            "AND OWN.LOTE = MVM.LOTE AND OWN.COMPANIA = MVM.COMPANIA AND OWN.BODEGA = MVM.BODEGA "
            "AND OWN.F_TRANS = MVM.F_TRANS AND OWN.IDTERCERO = MVM.IDTERCERO "
            "AND (OWN.TRANS <> MVM.TRANS OR OWN.CNSMVI = MVM.CNSMVI)) ORDER BY TRANS, ARTICULO, CNS FOR UPDATE",
            Value{item.NROINVENT}.integer()};
}

/// A row when another item still carries the movement: the parts of a split bill all carry those of their source.
db::Sql carriers_of_movement(const FAIJ& item, const FACJ& document, bool annulling)
{
    return {"SELECT 1 FROM FAIJ JOIN FACJ ON FACJ.CNSFACJ = FAIJ.CNSFACJ WHERE NROINVENT > '' AND NROINVENT = ? "
            "AND CNSFAIJ <> ? AND FACJ.ESTADO <> ? AND FACJ.ANULADO <> ? AND FACJ.CNSFACJ <> ? LIMIT 1",
            item.NROINVENT,
            item.CNSFAIJ,
            document_state::split,
            annulled_mark,
            annulling ? document.CNSFACJ : 0};
}

void read_movement_held(const FAIJ& item, const FACJ& document, bool annulling, ReadUnderLock::Movement& movement)
{
    db::select_held(movement.lines, lines_of_movement(item));
    db::rows_held(movement.carriers, carriers_of_movement(item, document, annulling));
}

/// Tells in the log of a refused statement among those that updates held, as of an update that was
/// refused, and gives the item that it was for. The stock of the articles moves after all the lines are written.
FAIJ tell_refusal(const FACJ& document, std::span<const HeldStatement> held, const db::Error& error)
{
    const auto sent = std::ranges::find(held, error.held.value_or(0), &HeldStatement::held);
    const FAIJ item = sent != held.end() ? sent->item : held.empty() ? FAIJ{} : held.back().item;
    const frame::OperationLog log{"Para el Proceso OACTMVM - Actualizacion de Transacciones de Inventario "};
    StockProblems problems{Manner::logged, document};
    problems.concern(item);
    problems.add(StockRefusal{sent != held.end() ? sent->step : StockStep::any, error});
    problems.conclude();
    return item;
}

/// Looks up all that discharging the items needs, and draws their movement's numbers, so that the discharge reads
/// nothing more. What is not defined is told by the discharge itself.
void look_up(StockLines& lines, const FACJ& document, std::span<const FAIJ> items, MovementNumbers& numbers)
{
    StockProblems untold{Manner::shown, document};
    std::vector<PlannedLine> planned;
    lines.look_up_only(true);
    try {
        for (const FAIJ& item : items)
            if (item.NROINVENT.empty() && item.TIPO_P == item_kind::article)
                lines.plan(document, item, planned, untold);
    } catch (...) {
        lines.look_up_only(false);
        throw;
    }
    lines.look_up_only(false);
    std::set<Text<2>> transactions;
    for (const PlannedLine& each : planned)
        transactions.insert(each.line.TRANS);
    numbers.reserve(std::ssize(transactions), std::ssize(planned));
}

/// One order, from its log's title to its log's end.
class Update {
public:
    Update(StockLines& lines, const Order& order, Manner manner, MovementNumbers& numbers, StockBook* book = nullptr)
        : lines_{lines}, order_{order}, manner_{manner}, problems_{manner, order.document}, numbers_{numbers},
          run_book_{book}
    {}

    bool run()
    {
        const frame::OperationLog log{"Para el Proceso OACTMVM - Actualizacion de Transacciones de Inventario "};
        if (to_number(lines_.desk().IND_ITEMS) == 0)
            return true;
        if (order_.item)
            problems_.concern(*order_.item);
        try {
            as_step(StockStep::any, [this] { manner_ == Manner::logged ? move_whole() : move(); });
        } catch (const StockRefusal& refusal) {
            problems_.add(refusal);
        } catch (...) {
            numbers_.forget();
            throw;
        }
        problems_.conclude();
        if (problems_.any()) {
            numbers_.forget();
            return false;
        }
        if (run_book_)
            run_book_->add(own_book_);
        if (order_.together)
            hand_over();
        return true;
    }

private:
    void move_whole()
    {
        if (order_.under_lock)
            look_up_and_lock(*order_.under_lock);
        if (order_.together)
            return move(); // nothing is written before its problems are known
        db::Transaction transaction;
        move();
        if (!problems_.any())
            transaction.commit();
    }

    /// Before the warehouse is locked, all that the update needs to look up; then in one round trip the lock and what
    /// is read under it: the items, and the movements that go back. A refusal is undone alone, as nothing is written.
    void look_up_and_lock(ReadUnderLock& ahead)
    {
        const bool discharging = order_.operation != operation::take_back;
        const FAIJ& own = *order_.item;
        const bool reads_own = !own.NROINVENT.empty() && !ahead.movements.contains(own.CNSFAIJ);
        if (ahead.locked && !discharging && !reads_own)
            return; // read in the trip of an update before it
        db::Transaction reading;
        try {
            std::vector<BDG> warehouses;
            if (!ahead.locked) {
                lines_.read_settings_unlocked();
                if (discharging)
                    look_up(lines_, order_.document, {order_.item, 1}, numbers_);
                db::select_held(warehouses, "WHERE BODEGA = ? FOR UPDATE", GLO.BODEGA);
                for (const FAIJ& item : ahead.taken_back)
                    if (!item.NROINVENT.empty())
                        read_movement_held(item, order_.document, order_.annulling, ahead.movements[item.CNSFAIJ]);
            }
            if (discharging)
                db::select_held(locked_.emplace(), stock_item_columns(),
                                item_selection() + db::Sql{"ORDER BY ITEM_F FOR UPDATE"});
            if (!own.NROINVENT.empty() && !ahead.movements.contains(own.CNSFAIJ))
                read_movement_held(own, order_.document, order_.annulling, ahead.movements[own.CNSFAIJ]);
            db::send_held();
        } catch (...) {
            ahead.movements.clear();
            throw;
        }
        ahead.locked = true;
        reading.commit();
    }

    /// What an update that waits for the caller's next has written goes along with it, once the update is done. The
    /// stock's own statements come after its lines, and are its last item's.
    void hand_over()
    {
        const auto noted = std::make_shared<std::vector<HeldStatement>>();
        const auto writes = [this, noted] {
            std::size_t number = db::held_so_far();
            for (HeldStatement& each : noted_)
                each.held = ++number;
            db::execute_held(std::exchange(statements_, {}));
            own_book_.post();
            const FAIJ last = noted_.empty() ? FAIJ{} : noted_.back().item;
            while (number < db::held_so_far())
                noted_.push_back({++number, StockStep::any, last});
            order_.held->insert(order_.held->end(), noted_.begin(), noted_.end());
            *noted = noted_;
        };
        if (!order_.apart)
            return writes();
        db::execute_held_apart(writes, [document = order_.document, noted](const db::Error& error) {
            tell_refusal(document, *noted, error);
        });
    }

    void move()
    {
        const auto& warehouse = lines_.settings().warehouse;
        if (!warehouse)
            problems_.add(concat("BODEGA ", GLO.BODEGA, " NO DEFINIDA"));
        lines_.trace(" mvmrequest ", order_.operation, " INICIA DEBUG Bodega ", GLO.BODEGA, " FACJ:CNSFACJ ",
                     order_.document.CNSFACJ, " FACTURA ", order_.document.FACTURA);
        GLO.TIPO_COSTO = warehouse ? warehouse->TIPO_COSTO : "";

        if (order_.operation == operation::take_back) {
            lines_.trace(" mvmrequest ", order_.operation, " Borrar de ", GLO.BODEGA, " Articulo ",
                         order_.item->ARTICULO);
            take_back(*order_.item);
        } else {
            move(locked_items());
        }
    }

    /// Two workstations may be completing the same document: what the items say must stay true.
    std::vector<FAIJ> locked_items()
    {
        if (lines_.settings().trace)
            frame::log(selection_text());
        if (order_.items)
            return {order_.items->begin(), order_.items->end()};
        if (locked_)
            return *locked_;
        return db::select<FAIJ>(stock_item_columns(), item_selection() + db::Sql{"ORDER BY ITEM_F FOR UPDATE"});
    }

    db::Sql item_selection() const
    {
        db::Sql selection = db::Sql{"WHERE CNSFACJ = ? AND", order_.document.CNSFACJ} + is_stock_item();
        if (order_.item)
            selection += {"AND ARTICULO = ? AND ITEM_F = ?", order_.item->ARTICULO, order_.item->ITEM_F};
        return selection;
    }

    std::string selection_text() const
    {
        const std::string document = treno::FNSQLFMT(concat(order_.document.CNSFACJ));
        if (!order_.item)
            return "SELECT * FROM FAIJ  WHERE  FAIJ.CNSFACJ = " + document;
        return concat("SELECT * FROM FAIJ  WHERE  FAIJ.CNSFACJ  = ", document,
                      " AND  FAIJ.ARTICULO = ", treno::FNSQLFMT(order_.item->ARTICULO),
                      " AND  FAIJ.ITEM_F = ", treno::FNSQLFMT(concat(order_.item->ITEM_F)));
    }

    void move(const std::vector<FAIJ>& items)
    {
        const bool discharging =
            order_.operation == operation::discharge || order_.operation == operation::discharge_again;
        std::vector<PlannedLine> planned;
        planned.reserve(items.size());
        for (const FAIJ& item : items) {
            // One item is changed at a time. Any after it are discharged only if they never were.
            const bool changed = order_.operation == operation::discharge_again && &item == &items.front();
            problems_.concern(item);
            if (changed || !discharging)
                take_back(item);
            if (changed && item.TIPO_P != item_kind::article)
                number_item(item, "", ""); // it has become a cash concept
            else if (changed || (discharging && item.NROINVENT.empty()))
                lines_.plan(order_.document, item, planned, problems_);
        }
        if (!problems_.any())
            write(planned);
    }

    /// A statement of the movement, and what it does, should the database refuse it.
    struct Written {
        StockStep step;
        const FAIJ* item;
    };

    /// The lines of one transaction share a header. Headers, lines and the items' numbers go to the database
    /// together, under identities drawn for them.
    void write(std::vector<PlannedLine>& planned)
    {
        std::vector<PlannedLine*> sorted;
        for (PlannedLine& each : planned)
            sorted.push_back(&each);
        std::ranges::stable_sort(sorted, {},
                                 [](auto* each) { return std::tie(each->line.TRANS, each->line.ARTICULO); });
        std::set<Text<2>> transactions;
        for (const PlannedLine* each : sorted)
            transactions.insert(each->line.TRANS);
        const auto [header_numbers, line_numbers] = numbers_.take(std::ssize(transactions), std::ssize(sorted));

        std::map<Text<2>, int> headers;
        std::vector<MVM> lines;
        std::vector<db::Sql> statements;
        std::vector<Written> written;
        std::vector<std::size_t> ends; // of each line's statements
        for (PlannedLine* each : sorted) {
            int& header = headers[each->line.TRANS];
            if (header == 0) {
                MVI row = header_of(each->line);
                row.CNSMVI = header = header_numbers[headers.size() - 1];
                statements.push_back(std::move(db::insertions_with_identities<MVI>({&row, 1}).front()));
                written.push_back({StockStep::insert_header, each->item});
            }
            MVM& line = lines.emplace_back(std::move(each->line));
            line.CNSMVI = header;
            line.CNSMVM = line_numbers[lines.size() - 1];
            line.FECHA = today();
            line.HORA = now();
            line.CRONOLOGIA = concat(line.HORA);
            statements.push_back(std::move(db::insertions_with_identities<MVM>({&line, 1}).front()));
            written.push_back({StockStep::insert_line, each->item});
            if (!each->is_component) {
                const FAIJ numbered{
                    .CNSFAIJ = each->item->CNSFAIJ, .NROINVENT = concat(line.CNSMVM), .CNSMVI = concat(header)};
                statements.push_back(db::update_of(numbered, &FAIJ::NROINVENT, &FAIJ::CNSMVI));
                written.push_back({StockStep::number_item, each->item});
            }
            ends.push_back(statements.size());
        }

        // Outside a transaction, as a copy may run, each line is written and posted alone, and those before a refusal
        // stay.
        const bool apart = !db::in_transaction();
        std::size_t sent = 0, posted = 0;
        for (std::size_t line = 0; line < lines.size(); ++line) {
            if (!apart && line + 1 < lines.size())
                continue;
            send(std::span{statements}.subspan(sent, ends[line] - sent),
                 std::span{written}.subspan(sent, ends[line] - sent));
            sent = ends[line];
            for (; posted <= line; ++posted) {
                MVM& moved = lines[posted];
                lines_.trace("Crea Mvm ", moved.ARTICULO, "  LOC:CNSMVI ", moved.CNSMVI, " MVM:CNSMVM ", moved.CNSMVM);
                post_to_stock(operation::discharge, std::move(moved), own_book());
            }
        }
    }

    /// The items were read under lock, so none can have gone since. A refusal of none of the statements, as of the
    /// commit of those written alone, is the last one's.
    void send(std::span<const db::Sql> statements, std::span<const Written> written)
    {
        if (order_.together) {
            for (std::size_t each = 0; each < statements.size(); ++each)
                write(written[each].step, statements[each], *written[each].item);
            return;
        }
        try {
            db::execute_together(statements);
        } catch (const db::Error& error) {
            if (!error.is_the_steps_own())
                throw;
            const Written& step = written[std::min(error.place.value_or(written.size()), written.size() - 1)];
            problems_.concern(*step.item);
            throw StockRefusal{step.step, error};
        }
    }

    /// A statement of its own, sent at once or kept with the others until the update is done.
    void write(StockStep step, const db::Sql& statement, const FAIJ& item)
    {
        if (!order_.together)
            return static_cast<void>(as_step(step, [&] { return db::execute(statement); }));
        noted_.push_back({0, step, item});
        statements_.push_back(statement);
    }

    void number_item(const FAIJ& item, std::string_view line, std::string_view header)
    {
        const FAIJ numbered{.CNSFAIJ = item.CNSFAIJ, .NROINVENT = line, .CNSMVI = header};
        if (order_.together)
            return write(StockStep::number_item, db::update_of(numbered, &FAIJ::NROINVENT, &FAIJ::CNSMVI), item);
        if (!as_step(StockStep::number_item, [&] { return db::update(numbered, &FAIJ::NROINVENT, &FAIJ::CNSMVI); }))
            problems_.add(concat("ITEM ", item.ITEM_F, " DE FACTURA ", order_.document.FACTURA, " NO ENCONTRADO"));
    }

    void take_back(const FAIJ& item)
    {
        for (const MVM& line : movement_of(item)) {
            write(StockStep::delete_line, db::removal_of(line), item);
            post_to_stock(operation::take_back, line, own_book());
            write(StockStep::delete_header,
                  {"DELETE FROM MVI WHERE CNSMVI = ? AND NOT EXISTS (SELECT 1 FROM MVM WHERE CNSMVI = ?)", line.CNSMVI,
                   line.CNSMVI},
                  item);
        }
    }

    /// The lines that go back with the item's own: none when it has no movement, or another item still carries it. The
    /// lock makes two workstations that give up the last two shares of a movement do so in turn.
    std::vector<MVM> movement_of(const FAIJ& item)
    {
        if (item.NROINVENT.empty())
            return {};
        if (order_.under_lock)
            if (const auto read = order_.under_lock->movements.find(item.CNSFAIJ);
                read != order_.under_lock->movements.end())
                return read->second.carriers.empty() ? read->second.lines : std::vector<MVM>{};
        auto [lines, carriers] = db::select_together<MVM, db::Query<int>>(
            lines_of_movement(item), carriers_of_movement(item, order_.document, order_.annulling));
        return carriers.empty() ? lines : std::vector<MVM>{};
    }

    /// An update that waits for the caller's next keeps what it moves until it is done.
    StockBook* own_book() { return run_book_ || order_.together ? &own_book_ : nullptr; }

    StockLines& lines_;
    const Order order_;
    const Manner manner_;
    StockProblems problems_;
    MovementNumbers& numbers_;
    StockBook* run_book_;
    StockBook own_book_;                      // what this update has moved, for the run's book
    std::optional<std::vector<FAIJ>> locked_; // the items, read in the trip that locks the warehouse
    std::vector<db::Sql> statements_;         // its statements, while they wait
    std::vector<HeldStatement> noted_;
};

bool update(StockLines& lines, const Order& order, MovementNumbers& numbers, StockBook* book)
{
    return Update{lines, order, Manner::logged, numbers, book}.run();
}

/// With the caller's commit, an update locks ahead and leaves its writes for that commit.
Order with_commit(Order order, ReadUnderLock* under_lock, std::vector<HeldStatement>& held, bool apart)
{
    if (under_lock) {
        order.together = true;
        order.under_lock = under_lock;
        order.held = &held;
        order.apart = apart;
    }
    return order;
}

/// The order that the record buffers spell.
bool update_buffered(std::uint8_t operation, Manner manner)
{
    StockLines lines{dicta::buffer<CDJ>()};
    FAIJ& item = dicta::buffer<FAIJ>();
    const bool taking_back = operation == operation::take_back;
    const bool one_item = taking_back || lines.desk().IND_BALANCEO == discharge::by_item;

    // The row of a deleted item is gone by now. One that is still there belongs to a document being annulled.
    const bool annulling = taking_back && db::exists("FAIJ WHERE CNSFAIJ = ?", item.CNSFAIJ);
    const Order order{operation, dicta::buffer<FACJ>(), one_item ? &item : nullptr, annulling};
    MovementNumbers numbers;
    const bool done = Update{lines, order, manner, numbers}.run();
    if (done && one_item && !taking_back)
        item = db::find<FAIJ>(item.CNSFAIJ).value_or(item); // with its new numbers
    return done;
}

} // namespace

db::Sql is_stock_item() { return {"(TIPO_P = ? OR NROINVENT <> '')", item_kind::article}; }

const db::Columns& stock_item_columns()
{
    static const db::Columns columns = db::only(&FAIJ::CNSFACJ, &FAIJ::CNSFAIJ, &FAIJ::TIPO_P, &FAIJ::ITEM_F,
                                                &FAIJ::ARTICULO, &FAIJ::Q_FACTURA, &FAIJ::NROINVENT);
    return columns;
}

void StockBook::add(std::uint8_t operation, const MVM& line)
{
    changes_[{line.BODEGA, line.ARTICULO, line.ANO, line.MES}] += change_of(operation, line);
}

void StockBook::add(const StockBook& part)
{
    for (const auto& [key, change] : part.changes_)
        changes_[key] += change;
}

void StockBook::post()
{
    const MVM kept = dicta::buffer<MVM>();
    for (const auto& [key, change] : std::exchange(changes_, {})) {
        const auto& [warehouse, article, year, month] = key;
        dicta::buffer<MVM>() =
            MVM{.BODEGA = warehouse, .ANO = year, .MES = month, .ARTICULO = article, .Q_MVMES = change, .DB_CR = "DB"};
        treno::SALDOARTAB(operation::discharge, {}, warehouse, year, month);
    }
    dicta::buffer<MVM>() = kept;
}

std::pair<std::vector<int>, std::vector<int>> MovementNumbers::take(int headers, int lines)
{
    const int documents = std::max(expected_, 1);
    expected_ = std::max(expected_ - 1, 0);
    const auto taken = [&]<db::Record T>(std::deque<int>& pool, int needed, const T&) {
        if (std::ssize(pool) < needed) {
            const auto drawn = db::identities<T>(needed * documents - static_cast<int>(pool.size()));
            pool.insert(pool.end(), drawn.begin(), drawn.end());
        }
        std::vector<int> numbers{pool.begin(), pool.begin() + needed};
        pool.erase(pool.begin(), pool.begin() + needed);
        return numbers;
    };
    auto header_numbers = taken(headers_, headers, MVI{});
    return {std::move(header_numbers), taken(lines_, lines, MVM{})};
}

void MovementNumbers::reserve(int headers, int lines)
{
    if (!db::in_transaction() && db::identities_write_apart())
        return; // drawn when the movement takes them, under the lock that it writes in
    if (std::ssize(headers_) < headers) {
        const auto drawn = db::identities<MVI>(headers - static_cast<int>(headers_.size()));
        headers_.insert(headers_.end(), drawn.begin(), drawn.end());
    }
    if (std::ssize(lines_) < lines) {
        const auto drawn = db::identities<MVM>(lines - static_cast<int>(lines_.size()));
        lines_.insert(lines_.end(), drawn.begin(), drawn.end());
    }
}

void MovementNumbers::forget()
{
    headers_.clear();
    lines_.clear();
}

bool StockRun::discharge(const FACJ& document)
{
    return update(lines_, {operation::discharge, document}, numbers_, book());
}

bool StockRun::discharge(const FACJ& document, std::span<const FAIJ> items)
{
    return update(lines_,
                  {.operation = operation::discharge,
                   .document = document,
                   .items = items,
                   .together = waits_for_caller(),
                   .held = &held_},
                  numbers_, book());
}

std::optional<FAIJ> StockRun::tells_refusal(const FACJ& document, const db::Error& error)
{
    const bool sent = std::ranges::find(held_, error.held.value_or(0), &HeldStatement::held) != held_.end();
    if (!error.is_the_steps_own() || !sent)
        return std::nullopt;
    const FAIJ item = tell_refusal(document, held_, error);
    numbers_.forget();
    held_.clear();
    return item;
}

void StockRun::prepare(const FACJ& document)
{
    lines_.read_settings_unlocked();
    posting_ = Posting::prepared;
    if (to_number(lines_.desk().IND_ITEMS) == 0)
        return;
    const auto items =
        db::select<FAIJ>(stock_item_columns(), db::Sql{"WHERE CNSFACJ = ? AND", document.CNSFACJ} + is_stock_item());
    try {
        look_up(lines_, document, items, numbers_);
    } catch (const StockRefusal& refusal) {
        throw refusal.error;
    }
}

bool StockRun::discharge(const FACJ& document, const FAIJ& item)
{
    return update(lines_, with_commit({operation::discharge, document, &item}, under_lock(), held_, writes_apart()),
                  numbers_, book());
}

bool StockRun::discharge_again(const FACJ& document, const FAIJ& item)
{
    return update(lines_,
                  with_commit({operation::discharge_again, document, &item}, under_lock(), held_, writes_apart()),
                  numbers_, book());
}

bool StockRun::take_back(const FACJ& document, const FAIJ& item)
{
    return update(lines_, with_commit({operation::take_back, document, &item}, under_lock(), held_, writes_apart()),
                  numbers_, book());
}

std::vector<FAIJ> StockRun::annul(const FACJ& document, std::span<const FAIJ> items)
{
    if (ReadUnderLock* ahead = under_lock())
        ahead->taken_back.assign(items.begin(), items.end()); // read in the first update's trip
    std::vector<FAIJ> failed;
    for (const FAIJ& item : items)
        if (!update(lines_,
                    with_commit({operation::take_back, document, &item, true}, under_lock(), held_, writes_apart()),
                    numbers_, book()))
            failed.push_back(item);
    return failed;
}

void StockRun::write_book() { book_.post(); }

} // namespace zolta::ledger

namespace {

bool is_known(std::uint8_t operation)
{
    namespace known = zolta::ledger::operation;
    return operation == known::discharge || operation == known::discharge_again || operation == known::take_back;
}

} // namespace

std::uint8_t zolta::OACTMVM(std::uint8_t operation, std::string_view, bool, bool)
{
    if (!is_known(operation))
        return frame::refuse_argument("OACTMVM", "la operación", concat(operation));
    const auto update = [&] {
        try {
            return ledger::update_buffered(operation, ledger::Manner::logged);
        } catch (const db::Error& error) {
            if (!error.busy)
                throw;
            ui::message("El proceso esta siendo usado, espere un momento y vuelva a generar",
                        "No puede realizar el proceso", ui::Icon::warning);
            return false;
        }
    };
    return frame::exported("OACTMVM", frame::Needs::windows, update, false) ? code::done : code::problem;
}

void zolta::OACTMVM_COPY(std::uint8_t operation, std::string_view, bool)
{
    if (!is_known(operation))
        frame::refuse_argument("OACTMVM_COPY", "la operación", concat(operation));
    else
        frame::exported("OACTMVM_COPY", frame::Needs::windows,
                        [&] { ledger::update_buffered(operation, ledger::Manner::shown); });
}
