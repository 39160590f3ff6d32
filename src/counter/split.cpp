/*
 * Divides a paid bill among its payers in proportion to what each paid. A Division first sorts the
 * payments into payers and discounts, then gives each payer his share of every tax and discount,
 * and from what that leaves prices his copy of the other items. The running totals are members
 * that one step fills for the next, so the steps depend on the order in parts(), and an object
 * serves for one call. parts_of() returns the parts without storing them. split() locks the
 * document, discharges its stock where that is still due, works the parts out from the stored
 * lines and writes them before a single commit.
 */
#include "counter/split.h"

#include <algorithm>

#include "counter/documents.h"
#include "frame/codes.h"
#include "frame/operation_log.h"
#include "ledger/document_totals.h"
#include "ledger/stock.h"
#include "runtime/ui/message.h"

namespace zolta::counter {
namespace {

/// Payments that go together, and their net value.
struct PaymentGroup {
    // Has at least one payment whenever a group is looked up again: group_payments() adds one
    // right after getting the group, and discount_in() and bill_for() rely on front().
    std::vector<FAF> payments;
    double value = 0;
};

/// What one payer paid in the forms of one series, and his share of the rest of the bill.
struct Payer : PaymentGroup {
    Text<20> party;
    Text<40> prefix;
    std::vector<FAIJ> items{};
    double tax = 0, discount = 0;

    // What his priced items have to add up to. A payer of 59.5 with 9.5 of tax and no discount has
    // 50 left for them.
    double subtotal() const { return value + discount - tax; }
};

int sign_of(const FAF& payment) { return zolta::sign_of(db::find_or_blank<FPF>(payment.FORMAPAGO)); }

/// The working of one split.
class Division {
public:
    // Keeps a reference, so the bill must outlive this object.
    Division(const Bill& source, bool trace) : source_{source}, trace_{trace} {}

    std::vector<Bill> parts()
    {
        // The parts would carry the numbers that its receipt was given, beside the payments that keep them.
        if (std::ranges::any_of(source_.payments, [](const FAF& payment) { return !payment.N_CBTE.empty(); })) {
            ui::message(concat("La Factura ", source_.header.FACTURA, " no se Divide - Tiene Pagos Ya Aplicados"),
                        "Dividir Cuentas", ui::Icon::information);
            return {};
        }
        group_payments();
        if (payers_.size() < 2) {
            ui::message("Para Dividir la Factura los Pagos Deben ser de Varios Terceros", "Dividir Cuentas",
                        ui::Icon::information);
            return {};
        }
        // What the payments left uncovered would be on none of the parts.
        if (!check_paid_in_full(source_.header, paid_ + discounted_))
            return {};

        // The divisor for price_items(), with signs and quantities and without the tax lines. Two
        // at 30 and one at 40, all of sign 1, give 100.
        for (const FAIJ& item : source_.items)
            if (!is_tax(item))
                priced_total_ += ledger::sign_of(item) * item.Q_FACTURA * item.PRECIO;
        // subtotal() draws on both shares, so they must be complete before price_items() runs for
        // the payer.
        for (Payer& payer : payers_) {
            share_taxes(payer);
            share_discounts(payer);
        }
        std::vector<Bill> parts;
        for (Payer& payer : payers_) {
            price_items(payer);
            parts.push_back(bill_for(payer));
        }
        return parts;
    }

private:
    /// A payment in a form that the desk does not accept is left out.
    void group_payments()
    {
        std::vector<FAF> payments = source_.payments;
        // Settles the order of the payers, and so of the parts: by party, then by form. Payments
        // equal in both stay in the bill's order.
        std::ranges::stable_sort(payments, {},
                                 [](const FAF& each) { return std::tie(each.IDTERCERO, each.FORMAPAGO); });
        for (const FAF& payment : payments) {
            // A payment skipped here is missing from paid_ and discounted_ as well, so it does not
            // help the bill to pass check_paid_in_full().
            const auto accepted = db::find<JFP>(GLO.CAJA, payment.FORMAPAGO);
            if (!accepted)
                continue;
            const double value = sign_of(payment) * payment.VALOR;
            // The reference holds only until another group is added, when the vector may move its
            // elements, so it is not kept beyond this pass.
            PaymentGroup& group =
                is_discount(payment) ? discount_in(payment.FORMAPAGO) : payer(payment.IDTERCERO, accepted->PREFIJO);
            group.payments.push_back(payment);
            group.value += value;
            (is_discount(payment) ? discounted_ : paid_) += value;
        }
    }

    // A party that paid in forms of two series becomes two payers and gets two parts, which is
    // enough for the minimum of two in parts().
    PaymentGroup& payer(const Text<20>& party, const Text<40>& prefix)
    {
        const auto known = std::ranges::find_if(
            payers_, [&](const Payer& each) { return each.party == party && each.prefix == prefix; });
        return known != payers_.end() ? *known : payers_.emplace_back(Payer{{}, party, prefix});
    }

    // Discounts are grouped by form alone. The party on them is not looked at, since each discount
    // is spread over all the payers.
    PaymentGroup& discount_in(const Text<16>& form)
    {
        const auto known = std::ranges::find_if(
            discounts_, [&](const PaymentGroup& each) { return each.payments.front().FORMAPAGO == form; });
        return known != discounts_.end() ? *known : discounts_.emplace_back();
    }

    void share_taxes(Payer& payer) const
    {
        for (const FAIJ& item : source_.items) {
            if (!is_tax(item))
                continue;
            FAIJ& line = payer.items.emplace_back(item);
            // Of a tax of 19, a payer of 59.5 out of 119 bears 59.5 * 19 / 119 = 9.5. At a rate of
            // 19 the base becomes 9.5 * 100 / 19 = 50.
            line.PRECIO = share(payer.value * item.PRECIO, paid_);
            line.BASE = line.PRECIO * 100 / line.TASA;
            payer.tax += ledger::sign_of(line) * line.Q_FACTURA * line.PRECIO;
            trace(" CREA IVA PARA TERCERO = ", payer.party, " VALOR PAGO(QPAGT:VALOR) = ", payer.value,
                  " VALOR IVA(QIVA:PRECIO) = ", item.PRECIO, " TOTAL A PAGAR(LOC:VALOR_PAGADO) = ", paid_,
                  " FORMULA QUE APLICA = (QPAGT:VALOR * QIVA:PRECIO) / LOC:VALOR_PAGADO = LOC:IVA ",
                  " IVA CALCULADO(LOC:IVA) = ", line.PRECIO);
        }
    }

    void share_discounts(Payer& payer) const
    {
        for (const PaymentGroup& discount : discounts_) {
            // paid_ excludes the discounts. Where two payers paid 45 each and 10 was taken off,
            // his share is 45 * 10 / 90 = 5, and his part totals 50.
            const double his = share(payer.value * discount.value, paid_);
            payer.discount += his;
            trace(" CREA DESCUENTO PARA TERCERO = ", payer.party, " VALOR PAGO(QPAGT:VALOR) = ", payer.value,
                  " VALOR DESCUENTO(QDSTO:VALOR) = ", discount.value, " TOTAL A PAGAR(LOC:VALOR_PAGADO) = ", paid_,
                  " FORMULA QUE APLICA = (QPAGT:VALOR * QDSTO:VALOR) / LOC:VALOR_PAGADO = LOC:DSTO",
                  " DESCUENTO CALCULADO(LOC:DSTO) = ", his);
        }
    }

    void price_items(Payer& payer) const
    {
        trace(" QPAGT:IDTERCERO = ", payer.party, " QPAGT:VALOR = ", payer.value, " LOC:VALOR_DSTO = ", payer.discount,
              " LOC:VALOR_IVA = ", payer.tax, " QPAGT:SUBTOTAL  = ", payer.subtotal(), " LOC:VALOR_PAGADO = ", paid_);
        double prices = 0;
        for (const FAIJ& item : source_.items) {
            if (is_tax(item))
                continue;
            FAIJ& line = payer.items.emplace_back(item);
            // The quantity stays whole and only the price shrinks. With a subtotal of 50 and a
            // priced_total_ of 100, two at 30 and one at 40 become two at 15 and one at 20, again
            // 50.
            line.PRECIO = share(item.PRECIO, priced_total_) * payer.subtotal();
            prices += line.PRECIO;
            trace(" Crea QFAIT QPAGT:IDTERCERO = ", payer.party, " LQFAIJ:ARTICULO = ", item.ARTICULO,
                  " DESCRIPCION = ", item.DESCRIPCION, " LOC:PRECIO = ", line.PRECIO, " FAIJ:PRECIO = ", item.PRECIO,
                  " LOC:VALOR_PAGADO = ", paid_, " LOC:TOTAL_ITEMS = ", priced_total_,
                  " QPAGT:SUBTOTAL = ", payer.subtotal());
        }
        trace(" QPAGT:IDTERCERO = ", payer.party, " TOTAL = ", prices);
    }

    Bill bill_for(const Payer& payer) const
    {
        Bill part{source_.header, payer.items, payer.payments};
        part.header.IDTERCERO = payer.party;
        part.header.RAZ_SOCIAL = db::find_or_blank<PRO>(payer.party).RAZONSOCIAL;
        part.header.TOTAL_FRA = part.header.VALOR_PAGADO = payer.value + payer.discount;
        part.header.CNSFACJ_DIV = concat(source_.header.CNSFACJ);

        // The tax lines were added ahead of the others, so the item numbers are needed to mix the
        // two kinds again.
        std::ranges::sort(part.items, {}, &FAIJ::ITEM_F);
        for (FAIJ& item : part.items)
            item.IDTERCERO = payer.party;

        // His shares of all the discounts make one payment, in the form of the first.
        if (!discounts_.empty()) {
            FAF discount = discounts_.front().payments.front();
            // The share was computed from values that already had the sign of their form. Applying
            // the sign again turns it back into a value as a payment stores it.
            discount.VALOR = sign_of(discount) * payer.discount;
            discount.IDTERCERO = payer.party;
            part.payments.insert(part.payments.begin(), discount);
        }
        return part;
    }

    template <class... Parts>
    void trace(const Parts&... parts) const
    {
        if (trace_)
            frame::log(parts...);
    }

    const Bill& source_;
    const bool trace_;
    std::vector<Payer> payers_;
    std::vector<PaymentGroup> discounts_; // one for each form
    double paid_ = 0, discounted_ = 0, priced_total_ = 0;
};

/// Every part has the full quantities. Carrying the source's movement keeps each from discharging them again.
bool discharge_once(const FACJ& source, const CDJ& desk)
{
    // Under any other IND_BALANCEO nothing is discharged here and the split goes on.
    const bool is_due_later =
        desk.IND_BALANCEO == discharge::at_completion || desk.IND_BALANCEO == discharge::at_closing;
    if (!is_due_later || ledger::StockRun{desk}.discharge(source))
        return true;
    ui::message(concat("La Factura ", source.FACTURA, " no se dividió: no fue posible descargar su inventario"),
                "Dividir Cuentas", ui::Icon::warning);
    return false;
}

// Works on a copy, because the part gets its own number and its lines a new key. The header goes
// in first, as the lines need the key that its insertion returns.
void insert(Bill part)
{
    const JTFJ type = db::find_or_blank<JTFJ>(part.header.TIPO_FAC);
    // A type without a series and a series that yields no number both end up with clock_number().
    const Text<16> drawn = has_series(type) ? series_number(type) : Text<16>{};
    part.header.FACTURA = drawn.empty() ? clock_number() : drawn;

    const int key = db::insert(part.header);
    for (FAIJ& item : part.items) {
        item.CNSFACJ = key;
        db::insert(item);
    }
    for (FAF& payment : part.payments) {
        payment.CNSFACJ = key;
        db::insert(payment);
    }
}

} // namespace

Bill bill_of(const FACJ& document) { return {document, ledger::items_of(document), ledger::payments_of(document)}; }

std::vector<Bill> parts_of(const Bill& source, bool trace) { return Division{source, trace}.parts(); }

bool split(const FACJ& document, const CDJ& desk)
{
    db::Transaction transaction;
    // From here on the locked document counts, not the caller's copy, which may be out of date.
    auto source = lock_open(document);
    if (!source || !discharge_once(*source, desk))
        return false;
    // Read after discharge_once(), so that the parts copy the lines as the discharge left them.
    const Bill bill = bill_of(*source);
    const std::vector<Bill> parts = parts_of(bill);
    // parts_of() has no test of its own for a bill without items, so that case ends here, without
    // a message and before the commit.
    if (parts.empty() || bill.items.empty())
        return false;

    for (const Bill& part : parts)
        insert(part);
    source->ESTADO = document_state::split;
    db::update(*source, &FACJ::ESTADO);
    transaction.commit();
    return true;
}

} // namespace zolta::counter
