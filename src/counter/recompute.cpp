#include "counter/recompute.h"

#include "counter/documents.h"
#include "counter/taxes.h"
#include "frame/codes.h"
#include "ledger/document_totals.h"
#include "ledger/stock.h"
#include "lines/line_rules.h"
#include "platform/treno.h"

namespace zolta::counter {
namespace {

using dicta::Request;

/// Whether an item leaves as it is saved: at a desk that moves stock per item, or when the document was corrected after
/// the completion or the closing that was to move it.
bool leaves_with_its_line(const FACJ& document, const CDJ& desk)
{
    if (desk.IND_BALANCEO == discharge::at_completion)
        return lines::is_past_closing(document);
    if (desk.IND_BALANCEO == discharge::at_closing)
        return document.ESTADO == document_state::closed;
    return desk.IND_BALANCEO == discharge::by_item;
}

/// A movement that fails is in the log, and the sale goes on. Its writes go with the caller's commit, in a savepoint of
/// their own that a refusal there undoes alone.
void move_stock(const FACJ& document, const CDJ& desk, const Update<FAIJ>& item)
{
    const bool by_item = leaves_with_its_line(document, desk);
    ledger::StockRun stock{desk, ledger::StockRun::Posting::apart_with_commit};
    if (item.request == Request::insert && by_item)
        stock.discharge(document, item.after);
    else if (item.request == Request::change && by_item)
        stock.discharge_again(document, item.after);
    else if (item.request == Request::remove && !item.before.NROINVENT.empty())
        stock.take_back(document, item.before);
}

FAF payment_for(const FAIJ& item, const FPF& form)
{
    return {.FORMAPAGO = form.FORMAPAGO,
            .BANCO = form.BANCO,
            .SUCURSAL = form.SUCURSAL,
            .PLAZO = static_cast<double>(form.PLAZO),
            .AMORTIZACION = static_cast<double>(form.AMORTIZACION),
            .VALOR = item.Q_FACTURA * item.PRECIO};
}

/// They carry the voucher's number, so the completion gives them none.
std::vector<FAF> payments_of_voucher(const FAIJ& item, const FPF& form)
{
    const CIG voucher = db::find_or_blank<CIG>(item.CNSCIG);
    const bool own_account = form.TIPO_MOV == "C";
    std::vector<FAF> payments;
    for (const CIGD& line : db::select<CIGD>("WHERE CNSCIG = ? ORDER BY CNSCIGD", item.CNSCIG))
        payments.push_back({.FORMAPAGO = line.FORMAPAGO,
                            .BANCO = own_account ? line.BANCO : line.BANCOT,
                            .SUCURSAL = own_account ? line.SUCURSAL : line.SUCURSALT,
                            .CTA_BCO = own_account ? line.CTA_BCO : line.CTA_BCOT,
                            .N_CHEQUE = line.N_CHEQUE,
                            .F_CHEQUE = line.F_CHEQUE,
                            .NCUOTAS = line.NCUOTAS,
                            .PLAZO = static_cast<double>(line.PLAZO),
                            .AMORTIZACION = static_cast<double>(line.AMORTIZACION),
                            .VALOR = line.VALOR,
                            .N_CBTE = voucher.N_CBTE,
                            .N_FACTURA = line.REFERENCIA,
                            .IDTERCERO = voucher.IDTERCERO,
                            .CNSFCT = line.CNSFCT});
    return payments;
}

/// The payments that the concept of an item brings with it.
std::vector<FAF> payments_called_for(const FAIJ& item)
{
    if (lines::is_article(item))
        return {};
    const CPJ cash_concept = db::find_or_blank<CPJ>(item.ARTICULO);
    const auto form = cash_concept.FORMAPAGO.empty() ? std::nullopt : db::find<FPF>(cash_concept.FORMAPAGO);
    if (form && alike(cash_concept.REQFPAGO, "F"))
        return {payment_for(item, *form)};
    if (form && alike(cash_concept.REQFPAGO, "I"))
        return payments_of_voucher(item, *form);
    return {};
}

void add_payments(FACJ& document, const CDJ& desk, const FAIJ& item)
{
    std::vector<FAF> payments = payments_called_for(item);
    for (FAF& payment : payments) {
        payment.CNSFACJ = document.CNSFACJ;
        payment.COMPANIA = GLO.CIAUSR;
        payment.CAJA = desk.CAJA;
        payment.TURNO = GLO.TURNO;
        payment.FEC_APERT = GLO.FEC_APERT;
        const FPF form = db::find_or_blank<FPF>(payment.FORMAPAGO);
        if (lines::is_on_credit(form)) // somebody has to be billed for it
            payment.IDTERCERO = document.IDTERCERO;
        if (lines::is_past_closing(document))
            payment.ESTADO = lines::state_after_closing(form);
        db::insert(payment);
    }
    if (!payments.empty())
        ledger::store_paid_value(document);
}

void store_discount(const FACJ& document, FAF payment)
{
    payment.VALOR = discount_on(ledger::items_of(document), payment.PORCTJ);
    db::update(payment, &FAF::VALOR);
}

} // namespace

/// The stock moves last: other workstations wait for its warehouse until the caller commits.
void recompute(FACJ document, const CDJ& desk, const Update<FAIJ>& item)
{
    recompute_taxes(document, desk);
    recompute_total(document, desk);
    if (item.request == Request::insert)
        add_payments(document, desk, item.after);
    if (item.request == Request::remove)
        treno::O_ANULACIG(item.before.CNSCIG, concat(document.CNSFACJ));
    move_stock(document, desk, item);
}

void recompute(FACJ document, const CDJ& desk, const Update<FAF>& payment)
{
    const bool is_discount = is_percentage(payment.after.FORMAPAGO);
    if (is_discount || is_percentage(payment.before.FORMAPAGO))
        recompute_taxes(document, desk);
    if (is_discount && payment.request != Request::remove)
        store_discount(document, payment.after);
    recompute_total(document, desk);
    ledger::store_paid_value(document);
}

/// At a desk without items the total is typed, and a tip is added to it: only other lines make it their sum.
void recompute_total(FACJ& document, const CDJ& desk)
{
    if (is_on(desk.IND_ITEMS) || db::exists("FAIJ WHERE CNSFACJ = ? AND IND_PROPINA <> ?", document.CNSFACJ, tip_mark))
        ledger::store_total(document);
}

} // namespace zolta::counter
