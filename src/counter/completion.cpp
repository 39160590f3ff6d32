#include "counter/completion.h"

#include <set>

#include "counter/documents.h"
#include "counter/numbering.h"
#include "frame/codes.h"
#include "frame/module_state.h"
#include "frame/operation_log.h"
#include "ledger/balance.h"
#include "ledger/document_totals.h"
#include "ledger/stock.h"
#include "lines/line_rules.h"
#include "runtime/ui/message.h"
#include "runtime/values/picture.h"

namespace zolta::counter {
namespace {

bool refuse(const std::string& text, const std::string& caption = "Error: Aplicando Pago")
{
    ui::message(text, caption, ui::Icon::error);
    return false;
}

MEJ day_balance() { return db::find_or_blank<MEJ>(GLO.CAJA, GLO.TURNO, GLO.FEC_APERT); }

FPF form_of(const FAF& payment, const ledger::Forms& forms)
{
    const auto form = forms.find(std::string{payment.FORMAPAGO});
    return form == forms.end() ? FPF{} : form->second;
}

/// A refund is stored as a positive amount of a credit form.
Decimal cash_refunds_of(std::span<const FAF> payments, const ledger::Forms& forms)
{
    Decimal refunds;
    for (const FAF& payment : payments) {
        const FPF form = form_of(payment, forms);
        const bool is_cash = alike(form.IND_SALDO, balance_class::cash) || alike(form.IND_SALDO, balance_class::both);
        if (is_cash && sign_of(form) < 0)
            refunds += payment.VALOR;
    }
    return refunds;
}

double payments_total(std::span<const FAF> payments, const ledger::Forms& forms)
{
    double total = 0;
    for (const FAF& payment : payments)
        total += sign_of(form_of(payment, forms)) * payment.VALOR;
    return total;
}

bool check_has_payments(const FACJ& document, Decimal paid)
{
    return paid != 0 || refuse(concat("Valor de Pagos de Factura ", document.FACTURA, "No Indicados "));
}

bool check_drawer_covers_refunds(std::span<const FAF> payments, const ledger::Forms& forms, const MEJ& balance)
{
    const Decimal refunds = cash_refunds_of(payments, forms), cash = ledger::cash_of(balance);
    return refunds <= 0 || refunds <= cash ||
           refuse(concat("Valor Devolucion Mayor ", refunds, " que Base Disponible ", cash));
}

bool check_items_make_total(const FACJ& document, const CDJ& desk)
{
    if (to_number(desk.IND_ITEMS) != 1)
        return true;
    const double items = rounded(ledger::items_total(document)), total = rounded(document.TOTAL_FRA);
    return items == total || refuse(concat("Valor de Items diferentes ", items, " a Valor en Factura ", total),
                                    " Error: Aplicando Pago ");
}

/// What is completed after the last closing would be in none at all. A shift is closed only once; a desk without shifts
/// can be closed again, but only on the same day.
bool check_still_open(const std::optional<SCJ>& opening, bool is_closed, const CDJ& desk)
{
    const bool is_over = is_closed && (is_on(desk.INDCTLTURNO) || opening->FEC_MOV < today());
    return !is_over || refuse("Caja Ya Fue Cerrada en este Turno");
}

/// The bill as a completion goes by it, read in one round trip under the lock of the document: its payments at its
/// desk with their forms, the opening with the shift's day balance, the receipt on file for it, if any, and the print
/// format that its receipt takes.
struct Bill {
    std::optional<FACJ> document;
    std::vector<FAF> payments;
    ledger::Forms forms;
    std::optional<SCJ> opening;
    bool has_closed = false;
    MEJ balance;
    std::optional<PRINTED_RECEIPT> receipt;
    std::string format;
};

template <class T>
std::optional<T> first_of(std::vector<T>& rows)
{
    return rows.empty() ? std::nullopt : std::optional{std::move(rows.front())};
}

Bill read_bill(const FACJ& chosen)
{
    std::vector<FACJ> documents;
    std::vector<FPF> forms;
    std::vector<SCJ> openings;
    std::vector<CLOSED_SHIFT> closed;
    std::vector<MEJ> balances;
    std::vector<PRINTED_RECEIPT> receipts;
    std::vector<std::tuple<std::string>> formats;
    Bill bill;
    db::select_held(documents, "WHERE CNSFACJ = ? FOR UPDATE", chosen.CNSFACJ);
    db::select_held(bill.payments, "WHERE CNSFACJ = ? AND CAJA = ? ORDER BY CNSFAF", chosen.CNSFACJ, chosen.CAJA);
    db::select_held(forms, "WHERE FORMAPAGO IN (SELECT FORMAPAGO FROM FAF WHERE CNSFACJ = ? AND CAJA = ?)",
                    chosen.CNSFACJ, chosen.CAJA);
    db::select_held(openings, "WHERE CAJA = ? AND FEC_MOV = ?", GLO.CAJA, GLO.FEC_APERT);
    db::select_held(closed, "WHERE CAJA = ? AND TURNO = ? AND FEC_MOV = ?", GLO.CAJA, GLO.TURNO, GLO.FEC_APERT);
    db::select_held(balances, "WHERE CAJA = ? AND TURNO = ? AND FEC_MOV = ?", GLO.CAJA, GLO.TURNO, GLO.FEC_APERT);
    db::select_held(receipts, "WHERE CNSFACJ = ?", chosen.CNSFACJ);
    db::rows_held(formats, documents::print_format_statement(chosen));
    db::send_held();

    bill.document = first_of(documents);
    for (FPF& form : forms)
        bill.forms.emplace(form.FORMAPAGO, std::move(form));
    bill.opening = first_of(openings);
    bill.has_closed = ledger::has_closed(bill.opening, !closed.empty());
    bill.balance = first_of(balances).value_or(MEJ{});
    bill.receipt = first_of(receipts);
    if (!formats.empty())
        bill.format = std::get<0>(formats.front());
    return bill;
}

bool passes_checks(const Bill& bill, const FACJ& document, const CDJ& desk, double paid)
{
    return check_still_open(bill.opening, bill.has_closed, desk) && check_has_payments(document, paid) &&
           check_paid_in_full(document, paid) && check_drawer_covers_refunds(bill.payments, bill.forms, bill.balance) &&
           check_items_make_total(document, desk);
}

int newest_payment(std::span<const FAF> payments)
{
    int newest = 0;
    for (const FAF& payment : payments)
        newest = std::max(newest, payment.CNSFAF);
    return newest;
}

/// The documents whose receipt did not print and that the database kept on file all the same: this workstation prints
/// them at their next completion.
std::set<decltype(FACJ::CNSFACJ)>& unprinted_on_file()
{
    static std::set<decltype(FACJ::CNSFACJ)> documents;
    return documents;
}

/// Whether its receipt has printed, for the bill as it still is: the same total, the same paid value, and no payment
/// taken since.
bool has_printed(const Bill& bill, const FACJ& document)
{
    const auto& receipt = bill.receipt;
    return receipt && receipt->TOTAL_FRA == document.TOTAL_FRA && receipt->VALOR_PAGADO == document.VALOR_PAGADO &&
           newest_payment(bill.payments) <= receipt->CNSFAF && !unprinted_on_file().contains(document.CNSFACJ);
}

/// A bill that has passed its checks and has its payments numbered, or one whose receipt has printed already.
struct Checked {
    FACJ document;
    bool has_printed = false; // then it only settles
    std::string format;
};

/// The receipt is on file from the moment that it is to print, so that no other completion prints it too, here or at
/// another workstation: should the sale not be settled once it has printed, as when another workstation holds the
/// opening or the warehouse, trying again only settles it. A desk that only tries its printing prints every time.
db::Sql receipt_on_file(const FACJ& document, std::span<const FAF> payments)
{
    return {"INSERT INTO PRINTED_RECEIPT (CNSFACJ, TOTAL_FRA, VALOR_PAGADO, CNSFAF) VALUES (?, ?, ?, ?) "
            "ON CONFLICT (CNSFACJ) DO UPDATE SET TOTAL_FRA = excluded.TOTAL_FRA, "
            "VALOR_PAGADO = excluded.VALOR_PAGADO, CNSFAF = excluded.CNSFAF",
            document.CNSFACJ, document.TOTAL_FRA, document.VALOR_PAGADO, newest_payment(payments)};
}

db::Sql receipt_off_file(const FACJ& document)
{
    return {"DELETE FROM PRINTED_RECEIPT WHERE CNSFACJ = ?", document.CNSFACJ};
}

/// Nothing when the bill was refused. Its paid value is stored either way.
std::optional<Checked> check_and_number(const FACJ& chosen, const CDJ& desk, const CompletionOptions& options)
{
    db::Transaction transaction;
    Bill bill = read_bill(chosen);
    own::GLO.VLR_DISPON = ledger::available_funds_of(bill.balance);
    auto document = lines::in_state(bill.document, chosen, document_state::open);
    if (!document)
        return std::nullopt;
    const double paid = payments_total(bill.payments, bill.forms);
    document->VALOR_PAGADO = rounded(paid);
    db::execute_held({db::update_of(*document, &FACJ::VALOR_PAGADO)});

    std::optional<Checked> checked;
    if (has_printed(bill, *document)) {
        checked = Checked{*document, true, bill.format};
    } else if (passes_checks(bill, *document, desk, paid)) {
        checked = Checked{*document, false, bill.format};
        const db::Sql on_file = receipt_on_file(*document, bill.payments);
        number_payments(*document, std::move(bill.payments), options.writes_voucher);
        if (options.marks_complete)
            db::execute_held({on_file});
    }
    transaction.commit();
    return checked;
}

/// A closing counts only complete documents, so what was paid on account in an earlier opening is in none yet.
db::Sql payments_brought_forward(const FACJ& document)
{
    const Date day = GLO.FEC_APERT;
    return {"UPDATE FAF SET TURNO = ?, FEC_APERT = ?, ANO = ?, MES = ?, DIA = ? "
            "WHERE CNSFACJ = ? AND CAJA = ? AND (FEC_APERT < ? OR FEC_APERT = ? AND TURNO <> ?)",
            GLO.TURNO,
            day,
            format(day.year(), "n04"),
            format(day.month(), "n02"),
            format(day.day(), "n02"),
            document.CNSFACJ,
            GLO.CAJA,
            day,
            day,
            GLO.TURNO};
}

/// It must be paid in full as it was printed, and still be: its lines may have changed meanwhile. Its writes wait for
/// what is sent next. Tells whether it is complete.
bool mark_complete(FACJ document, const Checked& sale, double paid_now, const CompletionOptions& options)
{
    if (!options.marks_complete) {
        frame::log("Factura no cerrada por Variable  Cdj:CierraFct No activa ", 0);
        return false;
    }
    const double paid_as_printed = sale.document.VALOR_PAGADO;
    for (const double paid : {paid_as_printed, rounded(paid_now)})
        if (paid != rounded(document.TOTAL_FRA)) {
            frame::log("Factura NO ACTUALIZADA  Valor Pagado ", paid, " Diferente del Total Factura ",
                       document.TOTAL_FRA);
            return false;
        }
    document.VALOR_PAGADO = paid_as_printed;
    document.ESTADO = document_state::complete;
    db::execute_held(std::vector<db::Sql>{db::update_of(document, &FACJ::VALOR_PAGADO, &FACJ::ESTADO),
                                          payments_brought_forward(document), receipt_off_file(document)});
    return true;
}

/// What settling goes by, read in one round trip under the locks that it takes, in this order: the opening and its
/// day balance, the document, and the warehouse with the items that leave it.
struct Settling {
    ledger::BalanceStart balance;
    std::optional<FACJ> document;
    std::vector<FAIJ> items;
    std::vector<FAF> payments; // the document's, taken at the working desk
};

Settling read_locked(const FACJ& printed, bool discharges, std::optional<VoucherAhead>& voucher, bool writes_voucher)
{
    ledger::RecountAhead recount;
    std::vector<FACJ> documents;
    std::vector<BDG> warehouses;
    Settling settling;
    db::select_held(documents, "WHERE CNSFACJ = ? FOR UPDATE", printed.CNSFACJ);
    if (discharges) {
        db::select_held(warehouses, "WHERE BODEGA = ? FOR UPDATE", GLO.BODEGA);
        db::select_held(settling.items, ledger::stock_item_columns(),
                        db::Sql{"WHERE CNSFACJ = ? AND", printed.CNSFACJ} + ledger::is_stock_item() +
                            db::Sql{"ORDER BY ITEM_F FOR UPDATE"});
    }
    db::select_held(settling.payments, "WHERE CNSFACJ = ? AND CAJA = ? ORDER BY CNSFAF", printed.CNSFACJ, GLO.CAJA);
    if (writes_voucher)
        voucher.emplace(printed);
    settling.balance = recount.start();
    settling.document = first_of(documents);
    return settling;
}

/// Printing takes its time, in which another workstation may have closed the desk, emptied the drawer or completed this
/// very document. What the settling needs to look up is read before it locks anything; it then holds the opening and
/// the warehouse for two round trips: one that locks and reads, and one with its writes, its balance and the commit.
void settle_together(const Checked& sale, const CDJ& desk, const CompletionOptions& options, ledger::StockRun& stock)
{
    const FACJ& printed = sale.document;
    const bool discharges = desk.IND_BALANCEO == discharge::at_completion;
    if (discharges)
        stock.prepare(printed);

    db::Transaction transaction;
    std::optional<VoucherAhead> voucher;
    Settling settling = read_locked(printed, discharges, voucher, options.writes_voucher);
    const ledger::Forms& forms = settling.balance.forms;
    if (!settling.document)
        return frame::log("Factura NO ubicada ", printed.CNSFACJ);
    const auto document = lines::in_state(settling.document, printed, document_state::open);
    const MEJ balance = settling.balance.balance.value_or(MEJ{});
    if (!document || !check_still_open(settling.balance.opening, settling.balance.has_closed, desk) ||
        !check_drawer_covers_refunds(settling.payments, forms, balance))
        return;

    // A discharge that fails is in the log; the customer has paid all the same.
    if (discharges)
        stock.discharge(*document, settling.items);
    if (voucher)
        voucher->restore(*document);
    if (mark_complete(*document, sale, payments_total(settling.payments, forms), options) && settling.balance.sums)
        ledger::count_in(*settling.balance.sums, settling.payments);
    ledger::recompute_balance(settling.balance, options.trace);
    transaction.commit();
}

/// The same, each step sent as it comes: a discharge that the database refuses is undone alone, and the rest goes on.
void settle_apart(const Checked& sale, const CDJ& desk, const CompletionOptions& options, bool discharges)
{
    const FACJ& printed = sale.document;
    db::Transaction transaction;
    const auto opening = ledger::lock_opening();
    if (!db::find<FACJ>(printed.CNSFACJ))
        return frame::log("Factura NO ubicada ", printed.CNSFACJ);
    const auto document = lock_open(printed);
    if (!document || !check_still_open(opening, ledger::has_closed(opening), desk) ||
        !check_drawer_covers_refunds(ledger::payments_of(*document), ledger::forms_of_payment(), day_balance()))
        return;

    if (discharges)
        ledger::StockRun{desk}.discharge(*document);
    if (options.writes_voucher)
        restore_voucher(*document);
    mark_complete(*document, sale, ledger::payments_total(*document), options);
    ledger::recompute_balance(options.trace);
    transaction.commit();
}

/// A discharge that the database refuses is undone alone: the settling is then done again without it, step by step.
void settle(const Checked& sale, const CDJ& desk, const CompletionOptions& options)
{
    const bool discharges = desk.IND_BALANCEO == discharge::at_completion;
    if (sale.document.CAJA != GLO.CAJA)
        return settle_apart(sale, desk, options, discharges); // its payments may lie at another desk
    ledger::StockRun stock{desk};
    try {
        settle_together(sale, desk, options, stock);
    } catch (const db::Error& error) {
        if (!stock.tells_refusal(sale.document, error))
            throw;
        settle_apart(sale, desk, options, false);
    }
}

/// A receipt that did not print is off file again, or remembered here should the database refuse that: either way the
/// next completion prints it.
bool print(const Checked& sale, documents::ReceiptTemplates& templates)
{
    const FACJ& document = sale.document;
    GLO.STRING99 = upper(document.CLASE_FAC);
    GLO.PRCIMP = true; // a template library may take it back
    if (!documents::print_at_counter(document, sale.format, documents::Issue::final, templates))
        GLO.PRCIMP = false;
    if (GLO.PRCIMP) {
        unprinted_on_file().erase(document.CNSFACJ);
        return true;
    }
    unprinted_on_file().insert(document.CNSFACJ);
    db::execute(receipt_off_file(document));
    unprinted_on_file().erase(document.CNSFACJ);
    return false;
}

} // namespace

void complete(const FACJ& chosen, const CDJ& desk, const CompletionOptions& options,
              documents::ReceiptTemplates& templates)
{
    const frame::OperationLog log{"Para la Aplicacion de la Factura "};
    own::GLO.COMPROBANTE.clear();
    const auto sale = check_and_number(chosen, desk, options);
    if (!sale)
        return;
    if (!sale->has_printed) {
        if (!print(*sale, templates))
            return;
        own::GLO.MARCARECIBO = "S";
    }
    settle(*sale, desk, options);
}

} // namespace zolta::counter
