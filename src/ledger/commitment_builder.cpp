/*
 * Turns an account into a commitment: finds the transaction whose terms apply, adds each charge
 * with its imputation, balances them with a receivable line where the company keeps one, and gives
 * number and key last. A transaction, imputation or receivable account that is not defined is
 * thrown as Undefined before the series is touched. Definitions, the simulated number and the
 * clock of the last key stay in the builder between calls.
 */
#include "ledger/commitment_builder.h"

#include "frame/clock_key.h"
#include "frame/operation_log.h"
#include "platform/treno.h"
#include "runtime/values/picture.h"
#include "runtime/values/remembered.h"

namespace zolta::ledger {
namespace {

constexpr auto series = "FCT";

/// The application type of a company whose commitments carry a receivable line.
constexpr auto keeps_receivable_line = "1";

} // namespace

std::optional<Commitment> CommitmentBuilder::build(const Account& account, int position)
{
    const auto charges = charges_of(account, consumption_imputation_);
    if (charges.empty())
        return std::nullopt;

    const auto credit = credit_transaction(account);
    // A transaction named in the options replaces the commitment's terms, but the charges still
    // take the PLAZO of the account's own credit when it has one.
    const TRF terms = credit && options_.transaction.empty() ? *credit : transaction(options_.transaction, account);
    Commitment commitment{account.party, terms, date_, options_.observation};
    for (const Charge& charge : charges)
        commitment.add(charge, imputation(charge.imputation), credit.value_or(terms).PLAZO);
    if (account.payments.empty() && account.tipped_document != 0) {
        // No payment will carry its key, so it names its document to be found again.
        commitment.header.TABLA = "FACJ";
        commitment.header.CNSTABLA = concat(account.tipped_document);
    }

    if (!company_)
        company_ = db::find_or_blank<EPR>(GLO.CIAUSR);
    if (company_->TP_APLICACION == keeps_receivable_line)
        commitment.balance(receivable(account), company_->TP_APLICACION);

    // The number comes first: holding the series keeps another workstation from taking the same key.
    const int number = next_number(account);
    commitment.identify(next_key(position), number);
    return commitment;
}

/// The first valid one of its payments, which says when its lines fall due. None for fixed charges alone.
std::optional<TRF> CommitmentBuilder::credit_transaction(const Account& account)
{
    std::optional<TRF> first;
    for (const auto& [code, value] : account.credit) {
        const auto& found = find_transaction(code);
        if (found && options_.trace)
            frame::log(" Proceso QFCT QFCT:IDTERCERO ", account.party, " QFCT:VALOR ", value);
        // The loop goes on after the first match, so that a trace logs each credit whose
        // transaction is defined.
        if (!first)
            first = found;
    }
    if (first || (account.credit.empty() && account.tips.empty()))
        return first;
    // Tips alone take their own transaction. Otherwise no credit code was defined, and asking
    // again for the first makes transaction throw with its name.
    return transaction(account.credit.empty() ? account.tip_transaction : account.credit.begin()->first, account);
}

TRF CommitmentBuilder::transaction(const Text<20>& code, const Account& account)
{
    if (const auto& found = find_transaction(code))
        return *found;
    throw Undefined{concat("TRANSACCION ", code, code.empty() ? "" : " ", "NO DEFINIDA PARA TERCERO ", account.party)};
}

const std::optional<TRF>& CommitmentBuilder::find_transaction(const Text<20>& code)
{
    return remembered(transactions_, code, [&] { return db::find<TRF>(GLO.CIAUSR, code); });
}

const IPF& CommitmentBuilder::imputation(const Text<30>& code)
{
    if (const auto& found = remembered(imputations_, code, [&] { return db::find<IPF>(GLO.CIAUSR, code); }))
        return *found;
    throw Undefined{concat("IMPUTACION ", code, " NO DEFINIDA")};
}

const IPF& CommitmentBuilder::receivable(const Account& account)
{
    const Text<30> code = db::find_or_blank<VGSD>("Tercero", account.party, "PRO:CXC").DATO;
    if (code.empty())
        throw Undefined{concat("CUENTA POR COBRAR NO DEFINIDA PARA TERCERO ", account.party)};
    return imputation(code);
}

int CommitmentBuilder::next_number(const Account& account)
{
    GLO.PREFIJOCNS = series;
    if (!options_.invoice) {
        // A simulation reads the series once and counts on in memory: from 41 it gives 42, then
        // 43, and the stored number stays 41.
        if (!simulated_number_)
            simulated_number_ = db::find_or_blank<GCSS>(GLO.CIAUSR, series, GLO.IDSEDE).CONSECUTIVO;
        return ++*simulated_number_;
    }
    const int number = Value{treno::OGENGCSS(series)}.integer();
    if (number == 0)
        throw Undefined{concat("CONSECUTIVO ", series, " NO DEFINIDO PARA TERCERO ", account.party)};
    return number;
}

std::string CommitmentBuilder::next_key(int position)
{
    // Keeps clocks apart within one tick and across runs, where position starts at 1 again. With
    // the last clock at 5001, now at 4990 and position 3, the choice is between 4993 and 5002, so
    // 5002.
    clock_ = std::max(now().number() + position, clock_ + 1);
    return frame::clock_key(
        concat(GLO.CIAUSR, GLO.IDSEDE, format(today(), "d12")), 40,
        [](const std::string& key) { return db::exists("FCT WHERE CNSFCT = ?", key); }, clock_);
}

} // namespace zolta::ledger
