#include <algorithm>
#include <functional>
#include <map>
#include <span>
#include <utility>

#include "frame/codes.h"
#include "frame/controls.h"
#include "frame/operation_log.h"
#include "frame/variables.h"
#include "ledger/balance.h"
#include "ledger/closing_lines.h"
#include "ledger/commitments.h"
#include "ledger/settlements.h"
#include "ledger/stock.h"
#include "runtime/ui/message.h"

namespace zolta::ledger {
namespace {

/// A complete document of the opening. It and its payments are read when they are needed: a busy day has too many to
/// hold at once.
struct Sale {
    int document;
    bool is_counted = false;     // it has a payment of a form that the closing counts
    bool has_loose_ends = false; // something is still to be billed, lent or discharged, so it may not be deleted
};

/// Those of the working opening that are not annulled, oldest first.
std::vector<Sale> lock_sales()
{
    std::vector<Sale> sales;
    for (const int document : db::values<int>(db::Sql{"SELECT CNSFACJ FROM FACJ WHERE ESTADO = ? AND ANULADO <> ?",
                                                      document_state::complete, annulled_mark} +
                                              db::Sql{"AND CNSFACJ IN (SELECT CNSFACJ FROM FAF WHERE"} +
                                              taken_in_opening() + db::Sql{") ORDER BY CNSFACJ FOR UPDATE"}))
        sales.push_back({document});
    return sales;
}

/// Sales are read a page at a time, each page in one statement of always the same shape.
constexpr std::size_t page = 500;

void in_pages(std::vector<Sale>& sales, const std::function<void(std::span<Sale>)>& work)
{
    for (std::size_t first = 0; first < sales.size(); first += page)
        work(std::span{sales}.subspan(first, std::min(page, sales.size() - first)));
}

db::Sql sold_in(std::span<const Sale> sales)
{
    std::vector<int> documents;
    for (const Sale& sale : sales)
        documents.push_back(sale.document);
    return db::among("CNSFACJ", documents, page);
}

/// The states that rows are left in, written together: a statement a page of rows that end in the same state.
class States {
public:
    States(std::string_view table, std::string_view key)
        : update_{concat("UPDATE ", table, " SET ESTADO = ? WHERE")}, key_{key}
    {}

    void set(int row, std::string_view state) { rows_[std::string{state}].push_back(row); }

    /// Before anything that may read them.
    void write()
    {
        for (const auto& [state, rows] : std::exchange(rows_, {}))
            for (std::size_t first = 0; first < rows.size(); first += page)
                db::execute(db::Sql{update_, state} +
                            db::among(key_, std::span{rows}.subspan(first, std::min(page, rows.size() - first)), page));
    }

private:
    std::string update_, key_;
    std::map<std::string, std::vector<int>> rows_;
};

/// Their payments that were taken in the opening, by document and in the order of their keys. They are reached by their
/// documents: the opening's own index would have an engine walk all of its payments for each page.
std::vector<FAF> payments_of(std::span<const Sale> sales)
{
    std::vector<FAF> payments =
        db::select<FAF>(db::Sql{"WHERE"} + sold_in(sales) + db::Sql{"ORDER BY CNSFACJ, CNSFAF"});
    std::erase_if(payments, [](const FAF& payment) { return !is_taken_in_opening(payment); });
    return payments;
}

/// Their documents, in the order of their keys.
std::vector<FACJ> documents_of(std::span<const Sale> sales)
{
    return db::select<FACJ>(db::Sql{"WHERE"} + sold_in(sales) + db::Sql{"ORDER BY CNSFACJ"});
}

/// The items that their stock is discharged from, locked, by document and in the order of their numbers.
std::vector<FAIJ> stock_items_of(std::span<const Sale> sales)
{
    return db::select<FAIJ>(stock_item_columns(), db::Sql{"WHERE"} + sold_in(sales) + db::Sql{"AND"} + is_stock_item() +
                                                      db::Sql{"ORDER BY CNSFACJ, ITEM_F FOR UPDATE"});
}

/// Which documents of a page have vouchers to move or advances to note: few have, and the others are spared a reading
/// each. Where a page's reading is refused, each of its documents is logged as its own would have been.
class Leads {
public:
    Leads(std::span<const Sale> sales, std::span<const FACJ> documents)
    {
        const db::Sql among = sold_in(sales);
        attempt(documents, "MOVIMIENTOS BANCARIOS NO GENERADOS, SELECT FAIJ",
                [&] { naming_vouchers_ = naming_vouchers(among); });
        attempt(documents, "NOTA DE ANTICIPO NO GENERADA", [&] { with_advances_ = with_advances(among); });
    }

    bool names_vouchers(const FACJ& document) const
    {
        return std::ranges::binary_search(naming_vouchers_, document.CNSFACJ);
    }

    bool has_advances(const FACJ& document) const
    {
        return std::ranges::binary_search(with_advances_, document.CNSFACJ);
    }

private:
    std::vector<int> naming_vouchers_, with_advances_;
};

/// A document read the first time that it is asked for.
class DocumentOnDemand {
public:
    explicit DocumentOnDemand(int key) : key_{key} {}

    const FACJ& operator*()
    {
        if (!row_)
            row_ = db::find_or_blank<FACJ>(key_);
        return *row_;
    }

private:
    int key_;
    std::optional<FACJ> row_;
};

class Settlement {
public:
    Settlement(const CDJ& desk, bool trace)
        : desk_{desk}, trace_{trace}, commitments_{trace}, stock_{desk, StockRun::Posting::booked}
    {}

    /// A document without a counted payment is left as it is.
    void settle(std::vector<Sale> sales, const Forms& forms)
    {
        std::size_t done = 0, steps = 2 * sales.size();
        in_pages(sales, [&](std::span<Sale> some) {
            std::vector<FAF> payments = payments_of(some);
            for (Sale& sale : some) {
                const auto paid = std::ranges::equal_range(payments, sale.document, {}, &FAF::CNSFACJ);
                settle_payments(sale, paid, forms);
                frame::show_progress(++done, steps);
            }
            payment_states_.write();
        });
        std::erase_if(sales, [](const Sale& sale) { return !sale.is_counted; });
        steps = done + sales.size();
        in_pages(sales, [&](std::span<Sale> some) {
            std::vector<FACJ> documents = documents_of(some);
            const Leads leads{some, documents};
            const std::vector<FAIJ> items = discharges() ? stock_items_of(some) : std::vector<FAIJ>{};
            stock_.expect(std::ssize(some));
            for (Sale& sale : some) {
                const auto document = std::ranges::lower_bound(documents, sale.document, {}, &FACJ::CNSFACJ);
                if (document != documents.end() && document->CNSFACJ == sale.document)
                    settle_document(sale, *document, std::ranges::equal_range(items, sale.document, {}, &FAIJ::CNSFACJ),
                                    leads);
                frame::show_progress(++done, steps);
            }
            document_states_.write();
        });
        stock_.write_book();
    }

private:
    void settle_payments(Sale& sale, std::span<FAF> payments, const Forms& forms)
    {
        DocumentOnDemand document{sale.document};
        bool waiting = false; // a state of the document's own payments that is not written yet
        for (FAF& payment : payments) {
            const auto form = forms.find(payment.FORMAPAGO);
            if (form == forms.end())
                continue;
            sale.is_counted = true;
            if (payment.ESTADO == payment_state::settled)
                continue;
            if (!is_plain(form->second) && std::exchange(waiting, false))
                payment_states_.write(); // billing reads the document's payments as they are
            payment.ESTADO = settle_payment(document, payment, form->second);
            payment_states_.set(payment.CNSFAF, payment.ESTADO);
            waiting = true;
            sale.has_loose_ends |= payment.ESTADO != payment_state::settled;
        }
    }

    /// It asks nothing of the database to be settled.
    static bool is_plain(const FPF& form)
    {
        return !alike(form.TIPO_FP, payment_kind::commitment) && !alike(form.TIPO_FP, payment_kind::loan);
    }

    /// Returns the state that the payment is left in.
    const char* settle_payment(DocumentOnDemand& document, const FAF& payment, const FPF& form)
    {
        if (alike(form.TIPO_FP, payment_kind::commitment) && defers_commitments_)
            return defer(*document, payment);
        if (alike(form.TIPO_FP, payment_kind::commitment))
            return bill(*document, payment) ? payment_state::settled : payment_state::deferred;
        if (alike(form.TIPO_FP, payment_kind::loan))
            return grant_loan(*document, payment, form, trace_, library_result_) ? payment_state::settled
                                                                                 : payment_state::pending;
        return payment_state::settled;
    }

    /// Tells whether nothing is left to bill. A discount owes nothing.
    bool bill(const FACJ& document, const FAF& payment)
    {
        if (is_discount(payment) || !payment.CNSFCT.empty())
            return true;
        ClosingCommitments::Billed billed;
        const bool ran = attempt(document, "COMPROMISO NO GENERADO", [&] { billed = commitments_.bill(payment); });
        library_result_ = ran && !billed.failed ? 0 : 1;
        const bool is_billed = ran && !billed.commitment.empty();
        if (!is_billed)
            log_unbilled(document, payment);
        return is_billed;
    }

    /// The generation bills it later, but only to a third party.
    static const char* defer(const FACJ& document, const FAF& payment)
    {
        if (payment.IDTERCERO.empty() && !is_discount(payment) && payment.CNSFCT.empty())
            log_unbilled(document, payment);
        return payment_state::deferred;
    }

    static void log_unbilled(const FACJ& document, const FAF& payment)
    {
        frame::log("Factura ", document.FACTURA, " PAGO DIFERIDO: ", payment.FORMAPAGO, " de ", payment.IDTERCERO,
                   " por ", payment.VALOR, " queda sin compromiso");
    }

    bool discharges() const { return desk_.IND_BALANCEO == discharge::at_closing; }

    void settle_document(Sale& sale, FACJ& document, std::span<const FAIJ> items, const Leads& leads)
    {
        if (discharges())
            sale.has_loose_ends |= !stock_.discharge(document, items);

        if (desk_.IND_BORRAR == "1" && !sale.has_loose_ends) {
            db::remove(document);
            db::execute("DELETE FROM FAIJ WHERE CNSFACJ = ?", document.CNSFACJ);
            return;
        }
        document.ESTADO = document_state::closed;
        document_states_.set(document.CNSFACJ, document.ESTADO);
        if (!leads.names_vouchers(document) && !leads.has_advances(document))
            return;
        document_states_.write();
        if (leads.names_vouchers(document))
            move_vouchers(document, movement_clock_);
        if (leads.has_advances(document))
            note_advances(document);
    }

    const CDJ& desk_;
    bool trace_;
    bool defers_commitments_ = frame::desk_number(frame::defers_commitments) == 1;
    ClosingCommitments commitments_;
    long library_result_ = 0; // of the last commitment or amortisation library
    StockRun stock_;
    States payment_states_{"FAF", "CNSFAF"}, document_states_{"FACJ", "CNSFACJ"};
    int movement_clock_ = 0;
};

/// Another shift of the date has sales that its own closing is to settle.
bool has_other_shifts_to_close(const CDJ& desk)
{
    return is_on(desk.INDCTLTURNO) &&
           db::exists("FAF JOIN FACJ ON FACJ.CNSFACJ = FAF.CNSFACJ JOIN FPF ON FPF.FORMAPAGO = FAF.FORMAPAGO "
                      "WHERE FAF.CAJA = ? AND FAF.FEC_APERT = ? AND FAF.TURNO <> ? AND FACJ.ESTADO = ? "
                      "AND FACJ.ANULADO <> ?",
                      GLO.CAJA, GLO.FEC_APERT, GLO.TURNO, document_state::complete, annulled_mark);
}

/// The shift is not closed again while the opening waits for the other shifts; the desk remembers it as its last.
void record_closing(const CDJ& desk)
{
    db::insert_if_absent(CLOSED_SHIFT{GLO.CAJA, GLO.TURNO, GLO.FEC_APERT});
    if (!has_other_shifts_to_close(desk))
        db::update(SCJ{.CAJA = GLO.CAJA, .FEC_MOV = GLO.FEC_APERT, .ESTADO = opening_state::closed}, &SCJ::ESTADO);
    db::update(CDJ{.CAJA = GLO.CAJA, .ULT_TURNO = GLO.TURNO, .ULT_FEC_APE = GLO.FEC_APERT}, &CDJ::ULT_TURNO,
               &CDJ::ULT_FEC_APE);
}

void warn_of_short_fund()
{
    ui::message("Caja cerrada con Saldo por debajo del FOFI ", " ! Atencion", ui::Icon::warning);
}

} // namespace

/// A refusal that loses the whole transaction, as a lost connection, is no document's: the closing ends at once, with
/// nothing closed, and can be run again.
MEJ close_opening(bool trace)
try {
    const frame::OperationLog log; // what is left undone has to be seen, even when the caller keeps no log
    db::Transaction transaction;
    db::after_transaction([] { GLO.TREG = 0; });
    const BalanceStart start = start_balance();
    const CDJ& desk = start.desk;
    std::vector<Sale> sales = lock_sales();

    const auto balance = rebuild_totals(start, trace);
    if (balance && cash_of(*balance) < desk.MONT_FOFI)
        db::after_commit(warn_of_short_fund);
    Settlement{desk, trace}.settle(std::move(sales), start.forms);
    record_closing(desk);
    transaction.commit();
    return balance.value_or(MEJ{});
} catch (db::Error& error) {
    if (error.spoils != db::Error::Spoils::innermost && error.left == db::Error::Left::undone)
        error.undone = "No se cerró nada, y el cierre puede hacerse de nuevo.";
    throw;
}

} // namespace zolta::ledger
