/*
 * Gathers into one account per third party what its credit payments are to be billed for. collect
 * takes one payment at a time: it adds it to the payer's credit and, on his first payment of a
 * document, sorts the items into consumption, lodging, tips and taxes. Fixed charges are added
 * apart, and take hands the accounts over. The accounts live in a map whose nodes stay in place,
 * so pointers and references to them hold while others are added.
 */
#include "ledger/charge_collector.h"

#include <algorithm>
#include <utility>

#include "frame/codes.h"
#include "frame/operation_log.h"
#include "runtime/values/remembered.h"

namespace zolta::ledger {
namespace {

/// A third party's variable of this name and an imputation holds a periodic charge.
constexpr std::string_view fixed_charge = "Pro:Cpj";

Text<30> tax_of_article(const FAIJ& item, const FACJ& document)
{
    // The warehouse of the document's desk picks the article's row, and with it the imputation of
    // the tax.
    return db::value<Text<30>>("SELECT ART.IVA FROM ART JOIN CDJ ON CDJ.BODEGA = ART.BODEGA "
                               "WHERE ART.COMPANIA = ? AND CDJ.CAJA = ? AND ART.ARTICULO = ?",
                               GLO.CIAUSR, document.CAJA, item.ARTICULO);
}

/// A commitment of tips alone outlives that of the payer when money was collected on it, or when he had none.
bool has_tip_commitment(const FACJ& document, std::string_view giver)
{
    return db::exists("FCT WHERE TABLA = 'FACJ' AND CNSTABLA = ? AND IDTERCERO = ?", concat(document.CNSFACJ), giver);
}

} // namespace

bool is_billable(const FAF& payment)
{
    // A payment that already names a commitment has been billed.
    return payment.CNSFCT.empty() && !payment.IDTERCERO.empty() && !is_discount(payment);
}

void ChargeCollector::collect(const Credit& credit)
{
    const FAF& payment = credit.payment;
    Account& account = account_of(payment.IDTERCERO);
    account.payments.push_back(payment.CNSFAF);
    // The credit grows before the test that keeps the items from being billed again: payments of
    // 100 and 50 by one payer on one document, with the same transaction, give a credit of 150 and
    // one set of items.
    const double sum = account.credit[credit.transaction] += payment.VALOR;
    if (credit.trace)
        frame::log(" QFCT:TRANSACCION ", credit.transaction, " QFCT:IDTERCERO ", account.party, " QFCT:VALOR ", sum,
                   " FAF:VALOR ", payment.VALOR);

    // Each payer is billed the document, once, however many payments he made on it.
    auto& payers = collected_[payment.CNSFACJ];
    if (!payers.insert(&account).second)
        return;
    // This is reached once per payer and document, so his next payment does not count the
    // discounts again. Both ends of the date range are included.
    for (const FAF& other : credit.payments)
        if (is_discount(other) && other.IDTERCERO == payment.IDTERCERO && first_ <= other.FEC_APERT &&
            other.FEC_APERT <= last_)
            account.discounts[other.CAJA] += other.VALOR;
    // Only the first payer billed for the document brings in the tips of those who paid nothing.
    collect_items(credit, payers.size() == 1 && !credit.is_partly_billed);
}

void ChargeCollector::collect_items(const Credit& credit, bool first_of_document)
{
    Account& account = account_of(credit.payment.IDTERCERO);
    // The rows are read with these columns alone; a field that the tip or tax steps come to need
    // must be added here.
    static const db::Columns columns = db::only(&FAIJ::CNSFACJ, &FAIJ::TIPO_P, &FAIJ::ARTICULO, &FAIJ::IDTERCERO,
                                                &FAIJ::PRECIO, &FAIJ::Q_FACTURA, &FAIJ::TASA, &FAIJ::NTZ);
    const auto items = [&] {
        try {
            return db::select<FAIJ>(columns, "WHERE CNSFACJ = ? ORDER BY ITEM_F", credit.document.CNSFACJ);
        } catch (const db::Error& error) {
            // Only this read gets the special type; errors of the concept and tax queries pass
            // through unchanged.
            throw ItemsUnread{error};
        }
    };
    for (const FAIJ& item : items()) {
        const double value = item.PRECIO * item.Q_FACTURA;
        if (item.TIPO_P == item_kind::cash_concept) {
            const CPJ& charged =
                remembered(concepts_, item.ARTICULO, [&] { return db::find_or_blank<CPJ>(item.ARTICULO); });
            // A concept marked as a tip does not count as lodging. One that is a tax goes to the
            // taxes below, under the imputation of the concept itself.
            if (charged.TPCONCEPTO == tip_mark)
                collect_tip(credit, item, charged, first_of_document);
            else if (!is_tax(item))
                account.lodging[charged.IPF_FACTURACION] += value;
            if (is_tax(item))
                collect_tax(credit, item, charged.IPF_FACTURACION);
        } else if (is_tax(item)) {
            collect_tax(credit, item, tax_of_article(item, credit.document));
        } else if (item.TIPO_P == item_kind::article) {
            account.consumption[credit.document.CAJA] += value;
        }
    }
}

/// Whoever paid something on the document settles his tip with that payment. The tip of one who did not is billed to
/// him when the document first is.
void ChargeCollector::collect_tip(const Credit& credit, const FAIJ& item, const CPJ& tip, bool first_of_document)
{
    const Text<20>& payer = credit.payment.IDTERCERO;
    // The giver is the one named on the item, else the document's third party, else the payer.
    const Text<20>& giver = !item.IDTERCERO.empty()              ? item.IDTERCERO
                            : !credit.document.IDTERCERO.empty() ? credit.document.IDTERCERO
                                                                 : payer;
    const bool paid = std::ranges::any_of(
        credit.payments, [&](const FAF& payment) { return alike(payment.IDTERCERO, giver) && !is_discount(payment); });
    // When A and B both paid, a tip of A is skipped in B's turn and taken in A's. A tip of C, who
    // paid nothing, is taken with the first payer alone, and not if C already has a commitment for
    // the document.
    if (paid ? !alike(giver, payer) : !first_of_document || has_tip_commitment(credit.document, giver))
        return;
    Account& account = account_of(giver);
    account.tips[tip.IPF_FACTURACION] += item.PRECIO * item.Q_FACTURA;
    // Zero means none so far; later documents do not replace the first.
    if (!paid && account.tipped_document == 0) {
        account.tipped_document = credit.document.CNSFACJ;
        account.tip_transaction = credit.transaction;
    }
}

/// The price of a tax line is the whole tax, whatever its quantity.
void ChargeCollector::collect_tax(const Credit& credit, const FAIJ& item, const Text<30>& imputation)
{
    if (alike(item.NTZ, nature::none))
        return;
    Account& account = account_of(credit.payment.IDTERCERO);
    // The first line under a key sets the rate; later ones only add to the amount, so 19 and 38
    // make 57.
    const auto [entry, is_new] =
        account.taxes.try_emplace({item.ARTICULO, credit.payment.CAJA, imputation}, Account::Tax{0, item.TASA});
    const double amount = entry->second.amount += item.PRECIO;
    if (credit.trace)
        frame::log(is_new ? "Grabando iva  QIVA:CNSFACJ " : "reGrabando iva  QIVA:CNSFACJ ", item.CNSFACJ, " factura ",
                   credit.document.FACTURA, " QIVA:IDTERCERO ", account.party, " QIVA:ARTICULO ", item.ARTICULO,
                   " QIVA:PRECIO ", amount, " FAIJ:PRECIO ", item.PRECIO);
}

void ChargeCollector::collect_fixed_charges(bool trace)
{
    for (const VGSD& variable :
         db::select<VGSD>("WHERE USO = 'Tercero' AND IDVARIABLE LIKE ? ORDER BY IDENTIFICADOR, IDVARIABLE",
                          db::starting_with(fixed_charge))) {
        // What follows the prefix is the imputation: Pro:Cpj4135 charges 4135.
        const Charge charge{variable.IDVARIABLE.str().substr(fixed_charge.size()), to_number(variable.DATO)};
        // Tested before account_of, so that a charge that rounds to zero or less creates no
        // account.
        if (rounded(charge.value) <= 0)
            continue;
        Account& account = account_of(variable.IDENTIFICADOR);
        account.fixed.push_back(charge);
        if (trace && account.payments.empty())
            frame::log("QVGSD:IDTERCERO ", account.party, " QVGSD:IMPUTACION ", charge.imputation, " QVGSD:DATO ",
                       variable.DATO);
        else if (trace)
            frame::log("CARGOS FIJOS QVGSD:IDTERCERO ", account.party, " QVGSD:VALOR ", variable.DATO);
    }
}

void ChargeCollector::log_totals() const
{
    // The list is passed as a pointer to member, so one loop serves maps with different keys and
    // values.
    const auto log_each = [&](auto Account::*list, auto log_entry) {
        for (const auto& [name, account] : accounts_)
            for (const auto& [key, entry] : account.*list)
                log_entry(account.party, key, entry);
    };
    log_each(&Account::consumption, [](auto& party, auto& desk, double value) {
        frame::log("CONSUMOS QVEN:IDTERCERO ", party, " QVEN:CAJA ", desk, " QVEN:VALOR ", value);
    });
    log_each(&Account::discounts, [](auto& party, auto& desk, double value) {
        frame::log("DESCUENTO QDSTO:IDTERCERO ", party, " QDSTO:CAJA ", desk, " QDSTO:VALOR ", value);
    });
    log_each(&Account::taxes, [](auto& party, auto& key, Account::Tax tax) {
        const auto& [code, desk, imputation] = key;
        frame::log("IVA  ", code, " QIVA:IDTERCERO ", party, " QIVA:CAJA ", desk, " QIVA:PRECIO ", tax.amount);
    });
    log_each(&Account::tips, [](auto& party, auto&, double value) {
        frame::log("PROPINA QPROP:IDTERCERO ", party, " QPROP:VALOR ", value);
    });
    log_each(&Account::lodging, [](auto& party, auto&, double value) {
        frame::log("HOSPEDAJE QHPJ:IDTERCERO ", party, " QHPJ:VALOR ", value);
    });
}

Accounts ChargeCollector::take()
{
    // The sets point to accounts that are about to leave, so they must be emptied with them. The
    // concepts stay remembered for the next round.
    collected_.clear();
    return std::exchange(accounts_, {});
}

Account& ChargeCollector::account_of(const Text<20>& party)
{
    // Spellings that differ only in case share an account, which keeps the first one seen: ab1 and
    // then AB1 give one account whose party is ab1.
    return accounts_.try_emplace(upper(party), Account{party}).first->second;
}

} // namespace zolta::ledger
