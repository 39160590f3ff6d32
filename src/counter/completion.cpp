#include "counter/completion.h"

#include "counter/documents.h"
#include "counter/numbering.h"
#include "frame/codes.h"
#include "frame/module_state.h"
#include "frame/operation_log.h"
#include "ledger/balance.h"
#include "ledger/document_totals.h"
#include "ledger/stock.h"
#include "runtime/ui/message.h"
#include "runtime/values/picture.h"

namespace counter {
namespace {

bool refuse(const std::string& text, const std::string& caption = "Error: Aplicando Pago")
{
    ui::message(text, caption, ui::Icon::error);
    return false;
}

MEJ day_balance() { return db::find_or_blank<MEJ>(GLO.CAJA, GLO.TURNO, GLO.FEC_APERT); }

/// A refund is stored as a positive amount of a credit form.
Decimal cash_refunds_of(const FACJ& document)
{
    Decimal refunds;
    for (const FAF& payment : ledger::payments_of(document)) {
        const FPF form = db::find_or_blank<FPF>(payment.FORMAPAGO);
        const bool is_cash = alike(form.IND_SALDO, balance_class::cash) || alike(form.IND_SALDO, balance_class::both);
        if (is_cash && ledger::sign_of(form) < 0)
            refunds += payment.VALOR;
    }
    return refunds;
}

bool check_has_payments(const FACJ& document, Decimal paid)
{
    return paid != 0 || refuse(concat("Valor de Pagos de Factura ", document.FACTURA, "No Indicados "));
}

bool check_drawer_covers_refunds(const FACJ& document)
{
    const Decimal refunds = cash_refunds_of(document), cash = ledger::cash_of(day_balance());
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
           check_drawer_covers_refunds(document) && check_items_make_total(document, desk);
}

/// What is completed after the last closing would be in none at all. A shift is closed only once; a desk without shifts
/// can be closed again, but only on the same day.
bool check_still_open(const std::optional<SCJ>& opening, const CDJ& desk)
{
    const bool is_closed = ledger::has_closed(opening);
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
    const bool passes =
        check_still_open(db::find<SCJ>(GLO.CAJA, GLO.FEC_APERT), desk) && passes_checks(*document, desk);
    if (passes)
        number_payments(*document, writes_voucher);
    transaction.commit();
    return passes ? document : std::nullopt;
}

/// A closing counts only complete documents, so what was paid on account in an earlier opening is in none yet.
void bring_payments_forward(const FACJ& document)
{
    const Date day = GLO.FEC_APERT;
    db::execute("UPDATE FAF SET TURNO = ?, FEC_APERT = ?, ANO = ?, MES = ?, DIA = ? "
                "WHERE CNSFACJ = ? AND CAJA = ? AND (FEC_APERT < ? OR FEC_APERT = ? AND TURNO <> ?)",
                GLO.TURNO, day, format(day.year(), "n04"), format(day.month(), "n02"), format(day.day(), "n02"),
                document.CNSFACJ, GLO.CAJA, day, day, GLO.TURNO);
}

/// It must be paid in full as it was printed, and still be: its lines may have changed meanwhile.
void mark_complete(FACJ document, const FACJ& printed, const CompletionOptions& options)
{
    if (!options.marks_complete)
        return frame::log("Factura no cerrada por Variable  Cdj:CierraFct No activa ", 0);
    for (const double paid : {printed.VALOR_PAGADO, rounded(ledger::payments_total(document))})
        if (paid != rounded(document.TOTAL_FRA))
            return frame::log("Factura NO ACTUALIZADA  Valor Pagado ", paid, " Diferente del Total Factura ",
                              document.TOTAL_FRA);
    document.VALOR_PAGADO = printed.VALOR_PAGADO;
    document.ESTADO = document_state::complete;
    db::update(document, &FACJ::VALOR_PAGADO, &FACJ::ESTADO);
    bring_payments_forward(document);
}

/// Printing takes its time, in which another workstation may have closed the desk, emptied the drawer or completed this
/// very document.
void settle(const FACJ& printed, const CDJ& desk, const CompletionOptions& options)
{
    db::Transaction transaction;
    const auto opening = ledger::lock_opening();
    if (!db::find<FACJ>(printed.CNSFACJ))
        return frame::log("Factura NO ubicada ", printed.CNSFACJ);
    const auto document = lock_open(printed);
    if (!document || !check_still_open(opening, desk) || !check_drawer_covers_refunds(*document))
        return;

    // A discharge that fails is in the log; the customer has paid all the same.
    if (desk.IND_BALANCEO == discharge::at_completion)
        ledger::StockRun{desk}.discharge(*document);
    if (options.writes_voucher)
        restore_voucher(*document);
    mark_complete(*document, printed, options);
    ledger::recompute_balance(options.trace);
    transaction.commit();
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

} // namespace counter
