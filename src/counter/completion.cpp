#include "counter/completion.h"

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

bool passes_checks(const FACJ& document, const CDJ& desk)
{
    const double paid = ledger::payments_total(document);
    return check_has_payments(document, paid) && check_paid_in_full(document, paid) &&
           check_drawer_covers_refunds(ledger::payments_of(document), ledger::forms_of_payment(), day_balance()) &&
           check_items_make_total(document, desk);
}

/// What is completed after the last closing would be in none at all. A shift is closed only once; a desk without shifts
/// can be closed again, but only on the same day.
bool check_still_open(const std::optional<SCJ>& opening, bool is_closed, const CDJ& desk)
{
    const bool is_over = is_closed && (is_on(desk.INDCTLTURNO) || opening->FEC_MOV < today());
    return !is_over || refuse("Caja Ya Fue Cerrada en este Turno");
}

/// The document as it is to be printed, or nothing when it was refused. Its paid value is stored either way.
std::optional<FACJ> check_and_number(const FACJ& chosen, const CDJ& desk, bool writes_voucher)
{
    db::Transaction transaction;
    auto document = lock_open(chosen);
    if (!document)
        return std::nullopt;
    ledger::store_paid_value(*document);
    const auto opening = db::find<SCJ>(GLO.CAJA, GLO.FEC_APERT);
    const bool passes = check_still_open(opening, ledger::has_closed(opening), desk) && passes_checks(*document, desk);
    if (passes)
        number_payments(*document, writes_voucher);
    transaction.commit();
    return passes ? document : std::nullopt;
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
bool mark_complete(FACJ document, const FACJ& printed, double paid_now, const CompletionOptions& options)
{
    if (!options.marks_complete) {
        frame::log("Factura no cerrada por Variable  Cdj:CierraFct No activa ", 0);
        return false;
    }
    for (const double paid : {printed.VALOR_PAGADO, rounded(paid_now)})
        if (paid != rounded(document.TOTAL_FRA)) {
            frame::log("Factura NO ACTUALIZADA  Valor Pagado ", paid, " Diferente del Total Factura ",
                       document.TOTAL_FRA);
            return false;
        }
    document.VALOR_PAGADO = printed.VALOR_PAGADO;
    document.ESTADO = document_state::complete;
    db::execute_later(std::vector<db::Sql>{db::update_of(document, &FACJ::VALOR_PAGADO, &FACJ::ESTADO),
                                           payments_brought_forward(document)});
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
    db::select_later(documents, "WHERE CNSFACJ = ? FOR UPDATE", printed.CNSFACJ);
    if (discharges) {
        db::select_later(warehouses, "WHERE BODEGA = ? FOR UPDATE", GLO.BODEGA);
        db::select_later(settling.items, ledger::stock_item_columns(),
                         db::Sql{"WHERE CNSFACJ = ? AND", printed.CNSFACJ} + ledger::is_stock_item() +
                             db::Sql{"ORDER BY ITEM_F FOR UPDATE"});
    }
    db::select_later(settling.payments, "WHERE CNSFACJ = ? AND CAJA = ? ORDER BY CNSFAF", printed.CNSFACJ, GLO.CAJA);
    if (writes_voucher)
        voucher.emplace(printed);
    settling.balance = recount.start();
    if (!documents.empty())
        settling.document = std::move(documents.front());
    return settling;
}

/// Printing takes its time, in which another workstation may have closed the desk, emptied the drawer or completed this
/// very document. What the settling needs to look up is read before it locks anything; it then holds the opening and
/// the warehouse for two round trips: one that locks and reads, and one with its writes, its balance and the commit.
void settle_together(const FACJ& printed, const CDJ& desk, const CompletionOptions& options, ledger::StockRun& stock)
{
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
    if (mark_complete(*document, printed, payments_total(settling.payments, forms), options) && settling.balance.sums)
        ledger::count_in(*settling.balance.sums, settling.payments);
    ledger::recompute_balance(settling.balance, options.trace);
    transaction.commit();
}

/// The same, each step sent as it comes: a discharge that the database refuses is undone alone, and the rest goes on.
void settle_apart(const FACJ& printed, const CDJ& desk, const CompletionOptions& options, bool discharges)
{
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
    mark_complete(*document, printed, ledger::payments_total(*document), options);
    ledger::recompute_balance(options.trace);
    transaction.commit();
}

/// A discharge that the database refuses is undone alone: the settling is then done again without it, step by step.
void settle(const FACJ& printed, const CDJ& desk, const CompletionOptions& options)
{
    const bool discharges = desk.IND_BALANCEO == discharge::at_completion;
    if (printed.CAJA != GLO.CAJA)
        return settle_apart(printed, desk, options, discharges); // its payments may lie at another desk
    ledger::StockRun stock{desk};
    try {
        settle_together(printed, desk, options, stock);
    } catch (const db::Error& error) {
        if (!stock.tells_refusal(printed, error))
            throw;
        settle_apart(printed, desk, options, false);
    }
}

/// A receipt that has printed is not printed again: should the database refuse its settling, as when another
/// workstation holds the opening or the warehouse, trying again only settles it.
void settle_once(const FACJ& document, const CDJ& desk, const CompletionOptions& options, PrintedSales& printed)
{
    try {
        settle(document, desk, options);
    } catch (const db::Error&) {
        printed.insert_or_assign(document.CNSFACJ, document);
        throw;
    }
}

} // namespace

void complete(const FACJ& chosen, const CDJ& desk, const CompletionOptions& options,
              documents::ReceiptTemplates& templates, PrintedSales& printed)
{
    const frame::OperationLog log{"Para la Aplicacion de la Factura "};
    own::GLO.COMPROBANTE.clear();
    own::GLO.VLR_DISPON = ledger::available_funds_of(day_balance());
    if (auto waiting = printed.extract(chosen.CNSFACJ))
        return settle_once(waiting.mapped(), desk, options, printed);

    const auto document = check_and_number(chosen, desk, options.writes_voucher);
    if (!document)
        return;

    GLO.STRING99 = upper(document->CLASE_FAC);
    GLO.PRCIMP = true; // a template library may take it back
    if (!documents::print_at_counter(*document, documents::print_format_of(*document), documents::Issue::final,
                                     templates))
        GLO.PRCIMP = false;
    if (!GLO.PRCIMP)
        return;

    own::GLO.MARCARECIBO = "S";
    settle_once(*document, desk, options, printed);
}

} // namespace zolta::counter
