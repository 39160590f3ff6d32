/*
 * Sorts a document's rows into payments, items, tips and taxes, and divides them into tickets, one
 * for each payer and numbering prefix. The payments come first, because what a ticket has paid
 * sets its part of everything else. Tips, discounts and taxes then give its subtotal, and only
 * when all the subtotals are known can the items be priced. Amounts are shared in proportion and
 * are not rounded ticket by ticket.
 */
#include "documents/tapes/tickets.h"

#include <algorithm>

#include "documents/printing.h"
#include "frame/codes.h"

namespace zolta::documents {
namespace {

/// Change handed back is stored as a positive amount of a credit form.
double net_value(const TapePayment& payment) { return payment.form ? sign_of(*payment.form) * payment.VALOR : 0; }

/// The row that `matches`; `fresh` is added for it when there is none.
template <class T>
T& row_for(std::vector<T>& rows, std::predicate<const T&> auto matches, T fresh)
{
    const auto found = std::ranges::find_if(rows, matches);
    // The reference holds only until the same vector grows again, so it must be used before
    // another row is added.
    return found != rows.end() ? *found : rows.emplace_back(std::move(fresh));
}

void add_payment(std::vector<Ticket>& tickets, const TapePayment& payment)
{
    // A payer whose payments fall under two prefixes gets two tickets. The payment that opens a
    // ticket stays its `first`.
    const auto same_ticket = [&](const Ticket& ticket) {
        return ticket.first.IDTERCERO == payment.IDTERCERO && ticket.first.prefix == payment.prefix;
    };
    const auto same_form = [&](const Ticket::Payment& line) { return line.form == payment.FORMAPAGO; };
    const std::string description = payment.form ? payment.form->DESCRIPCION.str() : unknown_form_of_payment;

    Ticket& ticket = row_for(tickets, same_ticket, {payment});
    // With 100 in a debit form and 20 in a credit form, the ticket lists 100 and -20 and has paid
    // 80. A payment without a known form still gets its line, but adds 0.
    row_for(ticket.payments, same_form, {payment.FORMAPAGO, description}).value += net_value(payment);
    ticket.paid += net_value(payment);
}

/// To the cent, so that payments which cancel out leave no crumb to divide by.
double paid_in(const std::vector<Ticket>& tickets, const AnyText* payer = nullptr)
{
    double paid = 0;
    for (const Ticket& ticket : tickets)
        if (!payer || ticket.first.IDTERCERO == *payer)
            paid += ticket.paid;
    return rounded(paid, 2);
}

/// A payer's own tips and discounts are shared among his tickets, and the taxes among all.
void take_shares(Ticket& ticket, const Bill& bill, double paid_by_payer, double paid_by_all)
{
    const auto& payer = ticket.first.IDTERCERO;
    // If the payer paid 100 in all and 60 of it on this ticket, a tip of 10 gives the ticket 60 *
    // 10 / 100 = 6.
    for (const FAIJ& tip : bill.tips)
        if (tip.IDTERCERO == payer)
            ticket.tip += share(ticket.paid * tip.Q_FACTURA * tip.PRECIO, paid_by_payer);
    for (const FAF& payment : bill.payments)
        if (is_discount(payment) && payment.IDTERCERO == payer)
            ticket.discount += share(ticket.paid * payment.VALOR, paid_by_payer);

    // The tip and the discount must be complete here. The loop below then takes each tax off, so
    // the subtotal is final only after it.
    ticket.subtotal = ticket.paid + ticket.discount - ticket.tip;
    for (const FAIJ& tax : bill.taxes) {
        ticket.taxes.push_back({tax.TASA, share(ticket.paid * tax.PRECIO, paid_by_all)});
        ticket.subtotal -= ticket.taxes.back().value;
    }
}

/// Every ticket lists all the items, each priced by the ticket's part of the subtotals.
void list_items(Ticket& ticket, const std::vector<FAIJ>& items, double all_subtotals)
{
    for (const FAIJ& item : items)
        ticket.items.push_back({item.DESCRIPCION, item.Q_FACTURA, share(item.PRECIO * ticket.subtotal, all_subtotals)});

    const auto& payer = ticket.first.IDTERCERO;
    // The first item of a third party other than the payer names the beneficiary; later ones are
    // not looked at.
    const auto other = std::ranges::find_if(items, [&](const FAIJ& item) { return !alike(item.IDTERCERO, payer); });
    ticket.beneficiary = other != items.end() ? other->IDTERCERO : payer;
}

} // namespace

Bill read_bill(const FACJ& document)
{
    Bill bill;
    // A payment whose form the desk does not accept is left out, and so counts in no ticket. The
    // prefix comes from the desk's own row for that form.
    for (const FAF& payment : payments_of(document, "IDTERCERO, FORMAPAGO, CNSFAF"))
        if (const auto accepted = db::find<JFP>(document.CAJA, payment.FORMAPAGO))
            bill.payments.push_back({payment, db::find<FPF>(payment.FORMAPAGO), accepted->PREFIJO});

    for (const FAIJ& item : items_of(document)) {
        // The tax test comes first, so a row with a rate is a tax whatever its kind. A cash
        // concept that isn't found goes into no list.
        if (is_tax(item))
            bill.taxes.push_back(item);
        else if (item.TIPO_P != item_kind::cash_concept)
            bill.items.push_back(item);
        else if (const auto cash_concept = db::find<CPJ>(item.ARTICULO))
            (cash_concept->TPCONCEPTO == tip_mark ? bill.tips : bill.items).push_back(item);
    }
    return bill;
}

std::vector<Ticket> tickets_of(const Bill& bill)
{
    std::vector<Ticket> tickets;
    // Discounts open no ticket and don't count as paid; they are shared out later.
    for (const TapePayment& payment : bill.payments)
        if (!is_discount(payment))
            add_payment(tickets, payment);

    double all_subtotals = 0;
    for (Ticket& ticket : tickets) {
        take_shares(ticket, bill, paid_in(tickets, &ticket.first.IDTERCERO), paid_in(tickets));
        all_subtotals += ticket.subtotal;
    }
    // This needs a second pass, since each price is divided by the sum of all the subtotals.
    for (Ticket& ticket : tickets)
        list_items(ticket, bill.items, rounded(all_subtotals, 2));
    return tickets;
}

} // namespace zolta::documents
