/*
 * Gives payments their receipt numbers and, where asked, writes the cash voucher that covers them.
 * number_payments selects the payments, has them numbered and stored, and only then writes the
 * voucher, because the voucher bears the number of the last payment and is later found again
 * through it. restore_voucher and VoucherAhead share one query for a live voucher and write a new
 * one when it finds none. GLO.PREFIJOCNS and own::GLO.COMPROBANTE are changed along the way.
 */
#include "counter/numbering.h"

#include <algorithm>
#include <map>

#include "frame/clock_key.h"
#include "frame/codes.h"
#include "frame/module_state.h"
#include "ledger/document_totals.h"
#include "platform/treno.h"
#include "runtime/ui/message.h"
#include "runtime/values/picture.h"

namespace zolta::counter {
namespace {

constexpr auto voucher_series = "CCIG";
constexpr auto authorised = "1"; // CIGD.ESTADO

// An unknown type shows a message and gives an empty prefix, and the numbering carries on.
Text<40> prefix_of_type(const FACJ& document)
{
    const auto type = db::find<JTFJ>(document.TIPO_FAC);
    if (!type)
        ui::message("JTFJ Registro no encontrado");
    return type ? type->PREFIJO : Text<40>{};
}

/// For a series that gives none: the sale must not wait for it.
Text<16> makeshift_number(const FAF& payment)
{
    // A number counts as taken only if the same desk used it under the same opening date. The
    // length of 16 is what N_CBTE holds.
    return frame::clock_key(concat(today()), 16, [&](const std::string& number) {
        return db::exists("FAF WHERE CAJA = ? AND FEC_APERT = ? AND N_CBTE = ?", payment.CAJA, payment.FEC_APERT,
                          number);
    });
}

Text<16> number_for(const FAF& payment, const FACJ& document, const Text<40>& prefix)
{
    GLO.PREFIJOCNS = prefix;
    // A payment whose series is that of the document itself bears the document's number and draws
    // none. With a type of prefix A, a payment in series A gets FACTURA, and one in series B draws
    // from B.
    if (alike(prefix_of_type(document), prefix))
        return document.FACTURA;
    if (const Text<16> drawn = treno::OGENGCSS(prefix); !drawn.empty())
        return drawn;
    ui::message("Revise Consecutivos para Prefijo " + prefix, " Revise GCSP", ui::Icon::warning);
    return makeshift_number(payment);
}

// The number is set in memory as well as in the table: the second pass of give_numbers and the
// voucher both read it from there.
void store_number(FAF& payment, const Text<16>& number)
{
    payment.N_CBTE = number;
    db::update(payment, &FAF::N_CBTE);
}

/// A payment in a form that the desk does not accept goes by the number of the one before it.
void give_numbers(std::vector<FAF>& payments, const FACJ& document, bool with_voucher)
{
    // Always in the order of the series, so that two workstations cannot each wait for the other.
    std::multimap<Text<40>, FAF*> by_series;
    // The map points into the vector, which must not grow or shrink while the map is in use. With
    // a voucher all accepted payments fall under one key, where they keep their order.
    for (FAF& payment : payments)
        if (const auto accepted = db::find<JFP>(GLO.CAJA, payment.FORMAPAGO))
            by_series.emplace(with_voucher ? voucher_series : accepted->PREFIJO.str(), &payment);
    for (const auto& [prefix, payment] : by_series)
        store_number(*payment, number_for(*payment, document, prefix));

    // Runs in the payments' own order, not that of the series. If the first has 101, the second is
    // not accepted and the third has 102, the second takes 101. An unaccepted first payment takes
    // what COMPROBANTE held before the call.
    for (FAF& payment : payments) {
        if (payment.N_CBTE.empty())
            store_number(payment, own::GLO.COMPROBANTE.str());
        own::GLO.COMPROBANTE = payment.N_CBTE;
    }
}

/// A voucher of this third party that has no number yet stands for the payments that have none.
bool has_unnumbered_voucher(const FACJ& document)
{
    return db::naming("CIG", [&] {
        return db::exists("CIG WHERE COMPANIA = ? AND CLASE = ? AND IDTERCERO = ? AND N_CBTE = ''", GLO.CIAUSR,
                          document.CLASE_FAC, document.IDTERCERO);
    });
}

Text<40> new_voucher_key(const FACJ& document)
{
    const Date day = today();
    const std::string front =
        concat(GLO.CIAUSR, "#", GLO.IDSEDE, "#", document.CLASE_FAC, "#", GLO.CAJA, "#", GLO.BODEGA, "#",
               format(day.year(), "n04"), "#", format(day.month(), "n02"), "#", format(day.day(), "n02"), "#");
    return frame::clock_key(front, 40, [](const std::string& key) { return db::exists("CIG WHERE CNSCIG = ?", key); });
}

CIGD voucher_line(const CIG& voucher, const FACJ& document, const FAF& payment)
{
    // CNSFCT holds the document's key as text, and the state is set at once: live_voucher looks
    // for both on the lines. The casts to int drop any fraction.
    return {.CNSCIG = voucher.CNSCIG,
            .CNSFCT = concat(document.CNSFACJ),
            .REFERENCIA = document.FACTURA,
            .FORMAPAGO = payment.FORMAPAGO,
            .BANCO = payment.BANCO,
            .SUCURSAL = payment.SUCURSAL,
            .CTA_BCO = payment.CTA_BCO,
            .N_CHEQUE = payment.N_CHEQUE,
            .F_CHEQUE = payment.F_CHEQUE,
            .CAJA = GLO.CAJA,
            .USUARIO = GLO.USUARIO,
            .USUARIOAUT = GLO.USUARIO,
            .PLAZO = static_cast<int>(payment.PLAZO),
            .AMORTIZACION = static_cast<int>(payment.AMORTIZACION),
            .VALOR = rounded(payment.VALOR),
            .ESTADO = authorised};
}

/// A voucher of the counter bears the number of one of the document's payments, and its lines are authorised at once,
/// which those of a voucher that collects commitments are not.
db::Sql live_voucher(const FACJ& document)
{
    // Leaving out empty numbers keeps an unnumbered payment from matching a voucher that has no
    // number yet.
    return {"SELECT 1 FROM CIG WHERE COMPANIA = ? AND N_CBTE IN (SELECT N_CBTE FROM FAF WHERE CNSFACJ = ? AND CAJA = ? "
            "AND N_CBTE <> '') AND MODULO = 'CJ' AND ESTADO <> ? AND EXISTS (SELECT 1 FROM CIGD WHERE "
            "CIGD.CNSCIG = CIG.CNSCIG AND CIGD.CNSFCT = ? AND CIGD.ESTADO = ?) LIMIT 1",
            GLO.CIAUSR,
            document.CNSFACJ,
            document.CAJA,
            annulled_mark,
            concat(document.CNSFACJ),
            authorised};
}

bool has_live_voucher(const FACJ& document)
{
    return db::naming("CIG", [&] { return db::value<bool>(live_voucher(document)); });
}

/// An item that has a live voucher of its own keeps it.
void link_items(const FACJ& document, const CIG& voucher)
{
    try {
        // Besides items without a voucher, those whose voucher is annulled are taken over, which
        // is how a rewritten voucher gets its items back.
        db::execute("UPDATE FAIJ SET CNSCIG = ? WHERE CNSFACJ = ? AND (CNSCIG = '' OR EXISTS (SELECT 1 FROM CIG WHERE "
                    "CIG.CNSCIG = FAIJ.CNSCIG AND CIG.ESTADO = ?))",
                    voucher.CNSCIG, document.CNSFACJ, annulled_mark);
    } catch (const db::Error& error) {
        // Other database errors pass on unchanged, so a caller can still tell them by their type.
        if (!error.is_the_steps_own())
            throw;
        throw std::runtime_error{concat("ERROR AL ACTUALIZAR FAIJ ", error.what(), "  ", error.code)};
    }
}

// Needs at least one payment, since the number comes from the last; both callers see to that.
void write_voucher(const FACJ& document, const std::vector<FAF>& payments)
{
    double value = 0;
    for (const FAF& payment : payments)
        value += payment.VALOR;
    const CIG voucher{.COMPANIA = GLO.CIAUSR,
                      .CNSCIG = new_voucher_key(document),
                      .CLASE = document.CLASE_FAC,
                      .N_CBTE = payments.back().N_CBTE,
                      .IDTERCERO = document.IDTERCERO,
                      .FECHA = GLO.FEC_APERT,
                      .CAJA = GLO.CAJA,
                      .TURNO = GLO.TURNO,
                      .USUARIO = GLO.USUARIO,
                      .MODULO = "CJ",
                      .VALOR = rounded(value)};
    db::insert(voucher);
    for (const FAF& payment : payments)
        db::insert(voucher_line(voucher, document, payment));
    link_items(document, voucher);
}

/// For the document's numbered payments, but those brought by a voucher of commitments, which have theirs.
void write_voucher_again(const FACJ& document, std::vector<FAF> payments)
{
    // Numbers are kept, none is drawn. Of payments 101 worth 50, an unnumbered one worth 20 and
    // 102 worth 0, only the first goes on the voucher.
    std::erase_if(payments, [](const FAF& payment) {
        return payment.N_CBTE.empty() || payment.VALOR <= 0 || !payment.CNSFCT.empty();
    });
    if (!payments.empty())
        write_voucher(document, payments);
}

} // namespace

void number_payments(const FACJ& document, std::vector<FAF> payments, bool with_voucher)
{
    std::vector<FAF> unnumbered;
    std::ranges::copy_if(payments, std::back_inserter(unnumbered),
                         [](const FAF& payment) { return payment.VALOR > 0 && payment.N_CBTE.empty(); });

    if (!unnumbered.empty()) {
        // Leaves before any number is drawn, so these payments stay unnumbered.
        if (with_voucher && has_unnumbered_voucher(document))
            return;
        give_numbers(unnumbered, document, with_voucher);
        if (with_voucher)
            write_voucher(document, unnumbered);
    } else if (with_voucher && !has_live_voucher(document)) {
        // Reached only when no payment of positive value lacks a number. If one of two is new,
        // just that one is numbered and put on a voucher, and the older voucher is not looked for.
        write_voucher_again(document, std::move(payments));
    }
}

void restore_voucher(const FACJ& document)
{
    if (!has_live_voucher(document))
        write_voucher_again(document, ledger::payments_of(document));
}

// The answer is written into found_ later, so the object must stay in place until then; hence it
// cannot be copied.
VoucherAhead::VoucherAhead(const FACJ& document) { db::rows_held(found_, live_voucher(document)); }

void VoucherAhead::restore(const FACJ& document) const
{
    // Call this only after another statement has been sent: until the answer is in, found_ is
    // empty, which reads as no voucher, and a second one would be written.
    if (found_.empty())
        write_voucher_again(document, ledger::payments_of(document));
}

} // namespace zolta::counter
