/*
 * Bills payments to the parties that owe them, either the deferred ones between two dates or a
 * single one. A run locks each payment's document, decides whether the payment is to be billed and
 * passes it to the collector; the builder then makes the commitments of the collected accounts,
 * and their writes are held for the run's transaction. The outcome carries the commitments made
 * and the key given to each billed payment. A Billing can run repeatedly, keeping its builder and
 * the forms of payment it has looked up.
 */
#include "ledger/commitments.h"

#include <algorithm>
#include <utility>

#include "frame/codes.h"
#include "frame/controls.h"
#include "frame/module.h"
#include "frame/module_state.h"
#include "frame/operation_log.h"
#include "frame/variables.h"
#include "ledger/charge_collector.h"
#include "ledger/commitment_builder.h"
#include "platform/pelos3.h"
#include "runtime/ui/message.h"
#include "runtime/values/remembered.h"
#include "zolta/zolta.h"

namespace zolta::ledger {
namespace {

/// What a run has come to.
struct Outcome {
    std::vector<Commitment> commitments{};
    std::map<int, Text<40>> keys{}; // by CNSFAF, of the payments that were billed
    bool failed = false;
};

/// Each run adds its commitments when the outermost transaction has ended, and the last one shows them all.
void report(std::vector<Commitment> commitments, bool invoiced)
{
    struct Lists {
        std::vector<FCT> headers;
        std::vector<FCTI> lines;
    };
    thread_local std::map<bool, Lists> waiting; // by whether they were invoiced
    thread_local int runs = 0;

    // Invoiced commitments wait for a commit, since a rollback would take their rows away.
    // Simulated ones wrote no rows, so they are shown however the transaction ends.
    const auto when_settled = invoiced ? db::after_commit : db::after_transaction;
    when_settled([commitments = std::move(commitments), invoiced]() mutable {
        Lists& lists = waiting[invoiced];
        for (Commitment& commitment : std::exchange(commitments, {})) {
            lists.headers.push_back(std::move(commitment.header));
            std::ranges::move(commitment.lines, std::back_inserter(lists.lines));
        }
    });
    // After three runs in one transaction the callbacks hold run 1, 2 and 3 while runs is 3, so
    // the third alone shows the lists. The exchange empties them for the next transaction.
    db::after_transaction([run = ++runs] {
        if (run == runs)
            for (const auto& [invoiced, lists] : std::exchange(waiting, {}))
                frame::guarded([&] { pelos3::RPTPREFCT(lists.headers, lists.lines, invoiced ? "F" : "P"); });
    });
}

void log_commitment(const Commitment& commitment)
{
    const FCT& header = commitment.header;
    frame::log(" ");
    frame::log(" LQFCT:CNSFCT  ", header.CNSFCT, " LQFCT:IDTERCERO  ", header.IDTERCERO, " LQFCT:VR_TOTAL ",
               header.VR_TOTAL);
    for (const FCTI& line : commitment.lines)
        frame::log(" LQFCTI:CNSFCT ", line.CNSFCT, " LQFCTI:N_CUOTA ", line.N_CUOTA, " LQFCTI:IDTERCERO ",
                   header.IDTERCERO, " LQFCTI:IMPUTACION ", line.IMPUTACION, " LQFCTI:VR_TOTAL ", line.VR_TOTAL);
}

} // namespace

/// Runs over the same openings with the same options.
class Billing {
public:
    enum class Scope { deferred, one_payment };

    Billing(Date first, Date last, const CommitmentOptions& options)
        : first_{first}, last_{last}, options_{options}, collector_{first, last}
    {}

    /// A run is one transaction. `payment` is the CNSFAF of the one payment, and `document` its CNSFACJ when the
    /// caller knows it.
    Outcome run(Scope scope, int payment = 0, int document = 0)
    {
        scope_ = scope;
        outcome_ = {};
        collector_.take(); // what a refused run left
        if (options_.trace)
            frame::log(" Inicia tipo de Proceso ", scope == Scope::deferred ? "G" : "U");
        if (!is_configured())
            return {.failed = true};

        db::Transaction transaction;
        if (scope == Scope::deferred)
            collect_deferred();
        else
            collect(payment,
                    document != 0 ? document : db::value<int>("SELECT CNSFACJ FROM FAF WHERE CNSFAF = ?", payment),
                    options_.trace);
        bill_accounts();
        // Leaving here skips the commit. A deferred run commits despite a failure: the accounts
        // that could be built are billed, and the payments of the others stay pending for a later
        // run.
        if (outcome_.failed && scope == Scope::one_payment)
            return {.failed = true}; // billed in part, the rest of its document would never be
        transaction.commit();
        return std::move(outcome_);
    }

    /// Warns, once, when it is not.
    bool is_configured()
    {
        // Once either is set the answer is fixed, so later runs of this object fail without a
        // second message. The builder is made once, and its definitions and last clock carry over
        // from run to run.
        if (warned_ || builder_)
            return builder_.has_value();
        const Text<30> consumption = frame::system_text("IPF:CONSUMOS", "Imputación de Consumos", "");
        warned_ = consumption.empty();
        if (warned_)
            ui::message("Concepto de Caja para Consumos no Encontrado", "Revise Variables de Usuario",
                        ui::Icon::warning);
        else
            builder_.emplace(last_, options_, consumption);
        return !warned_;
    }

private:
    void collect_deferred()
    {
        const Text<20> traced =
            frame::system_text("Zolta:WinGenFCTpro", "Visualizar Generacion de Compromisos por Tercero", "");
        // These rows are candidates, read without a lock; collect tests each again. The condition
        // on CNSFCT leaves out what an earlier run invoiced, so the same dates can be run again.
        const auto pending = db::rows<int, int, Text<20>>(
            "SELECT CNSFAF, CNSFACJ, IDTERCERO FROM FAF WHERE ESTADO = 'D' AND FEC_APERT BETWEEN ? AND ? "
            "AND CNSFCT = '' AND IDTERCERO > '' AND PORCTJ <= 0 ORDER BY IDTERCERO, CAJA, FEC_APERT, CNSFAF",
            first_, last_);
        frame::show_progress(0, pending.size());
        for (std::size_t done = 0; const auto& [payment, document, party] : pending) {
            const bool trace = options_.trace || alike(party, traced);
            if (trace)
                frame::log(" Proceso General G IDTERCERO ", party, " faf:CNSfACJ ", document);
            collect(payment, document, trace);
            frame::show_progress(++done, pending.size());
        }
        if (options_.trace)
            collector_.log_totals();
    }

    /// Decides on the rows as they are under the lock: another workstation may have billed or annulled them.
    void collect(int payment_key, int document_key, bool trace)
    {
        // Of a document and its payments, what a commitment is made of: a long run reads one of each for every payment.
        static const db::Columns document_columns =
            db::only(&FACJ::CNSFACJ, &FACJ::ESTADO, &FACJ::ANULADO, &FACJ::CAJA, &FACJ::IDTERCERO, &FACJ::FACTURA);
        static const db::Columns payment_columns =
            db::only(&FAF::CNSFAF, &FAF::CNSFACJ, &FAF::CAJA, &FAF::FEC_APERT, &FAF::FORMAPAGO, &FAF::IDTERCERO,
                     &FAF::VALOR, &FAF::PORCTJ, &FAF::CNSFCT);
        // All payments of the document are read, not just the one asked for, because the others
        // decide whether it joins an existing commitment. The locks last until the transaction
        // ends, so another workstation billing the same document waits here.
        const auto [documents, payments] = db::select_together<FACJ, FAF>(
            db::Some{document_columns, "WHERE CNSFACJ = ? FOR UPDATE", document_key},
            db::Some{payment_columns, "WHERE CNSFACJ = ? ORDER BY CNSFAF FOR UPDATE", document_key});
        const auto payment = std::ranges::find(payments, payment_key, &FAF::CNSFAF);
        if (documents.empty() || is_annulled(documents.front()) || payment == payments.end() || !is_billable(*payment))
            return;
        const auto document = std::optional{documents.front()};
        const auto& form = form_of(*payment);
        // An undefined form passes the payment over without a failure. A deferred run also wants a
        // closed document and a credit; a single payment is taken without these two tests.
        if (!form ||
            (scope_ == Scope::deferred && (document->ESTADO != document_state::closed || !is_credit(*payment))))
            return;

        // Say a credit of party 10 on this document already carries key K. Another payment of
        // party 10 is settled with K and makes no new commitment. A payment of party 20 goes to
        // the collector instead, told that the document is partly billed.
        bool is_partly_billed = false;
        for (const FAF& other : payments) {
            // A payment that is no credit carries the key of the commitment that it pays off.
            if (other.CNSFCT.empty() || !is_credit(other))
                continue;
            if (alike(other.IDTERCERO, payment->IDTERCERO))
                return settle(payment_key, other.CNSFCT);
            is_partly_billed = true;
        }
        collector_.collect({*payment, form->TRANSACCION, *document, payments, is_partly_billed, trace});
    }

    const std::optional<FPF>& form_of(const FAF& payment)
    {
        return remembered(forms_, payment.FORMAPAGO, [&] { return db::find<FPF>(payment.FORMAPAGO); });
    }

    bool is_credit(const FAF& payment)
    {
        // A payment whose form is not defined counts as no credit.
        const auto& form = form_of(payment);
        return form && alike(form->TIPO_FP, payment_kind::commitment);
    }

    void bill_accounts()
    {
        // Fixed charges join a run that has collected something; they do not start one.
        if (options_.fixed_charges && !collector_.empty())
            collector_.collect_fixed_charges(options_.trace);
        const Accounts accounts = collector_.take();
        for (int position = 0; const auto& [party, account] : accounts) {
            try {
                // The position grows before build can throw or return nothing, so it also serves
                // as the progress count. A database error is not caught here and ends the whole
                // run uncommitted.
                if (auto commitment = builder_->build(account, ++position))
                    keep(std::move(*commitment), account);
            } catch (const CommitmentBuilder::Undefined& problem) {
                frame::log(problem.line);
                outcome_.failed = true;
            }
            if (scope_ == Scope::deferred)
                frame::show_progress(position, accounts.size());
        }
    }

    void keep(Commitment commitment, const Account& account)
    {
        if (options_.trace)
            log_commitment(commitment);
        // The commitment's rows and the settled payments are held, for the trip that sends them (db::execute_held).
        if (options_.invoice)
            db::execute_held(db::joined(db::insertions_of<FCT>({&commitment.header, 1}),
                                        commitment.lines.empty() ? std::vector<db::Sql>{}
                                                                 : db::insertions_of<FCTI>(commitment.lines)));
        // Settling needs the key that build put on the header, and must come before the commitment
        // is moved away below.
        for (const int payment : account.payments)
            settle(payment, commitment.header.CNSFCT);
        outcome_.commitments.push_back(std::move(commitment));
    }

    void settle(int payment, const Text<40>& key)
    {
        if (options_.invoice) {
            // Just the two listed columns are written. The other fields of this FAF are blank, so
            // the list must not grow without setting the field too.
            const db::Sql settled = db::update_of(
                FAF{.CNSFAF = payment, .ESTADO = payment_state::settled, .CNSFCT = key}, &FAF::ESTADO, &FAF::CNSFCT);
            db::execute_held({&settled, 1});
        }
        // Recorded in a simulation too, and for a payment that joined an earlier commitment, so
        // that the caller can tell it was billed.
        outcome_.keys[payment] = key;
    }

    const Date first_, last_;
    const CommitmentOptions options_;
    ChargeCollector collector_;
    std::optional<CommitmentBuilder> builder_;
    bool warned_ = false;
    std::map<Text<16>, std::optional<FPF>> forms_;

    Scope scope_{};
    Outcome outcome_;
};

namespace {

/// A run that a user asked for, who is told how it went.
bool run_for_user(Date first, Date last, const CommitmentOptions& options, Billing::Scope scope, int payment = 0)
{
    try {
        Billing billing{first, last, options};
        Outcome outcome = billing.run(scope, payment);
        // Asking again shows no second warning. Without the consumption concept GENADI stays set,
        // so the request for fixed charges survives for the next try.
        if (billing.is_configured())
            own::GLO.GENADI = false; // fixed charges are asked for one run at a time
        // Keys without commitments mean that payments joined earlier ones, so the user is not told
        // that there was nothing to process. A deferred run that failed in part shows what it
        // billed and still returns false.
        if (!outcome.commitments.empty())
            report(std::move(outcome.commitments), options.invoice);
        else if (!outcome.failed && outcome.keys.empty())
            ui::message("No Existen Registros para Procesar", "Facturación", ui::Icon::information);
        return !outcome.failed;
    } catch (const db::Error& error) {
        if (!error.is_the_steps_own())
            throw;
        const bool of_items = dynamic_cast<const ItemsUnread*>(&error) != nullptr;
        ui::stop(of_items ? error.what() : concat(error.code, " ", error.what()));
        return false;
    }
}

} // namespace

bool generate_commitments(Date first, Date last, const CommitmentOptions& options)
{
    return run_for_user(first, last, options, Billing::Scope::deferred);
}

// The date is taken once, so GLO.FEC_APERT must already name the opening being closed. One Billing
// serves the whole closing, which spares repeated lookups.
ClosingCommitments::ClosingCommitments(bool trace)
    : billing_{std::make_unique<Billing>(GLO.FEC_APERT, GLO.FEC_APERT, CommitmentOptions{.trace = trace})}
{}

// Defined here because destroying the unique_ptr needs the complete Billing.
ClosingCommitments::~ClosingCommitments() = default;

ClosingCommitments::Billed ClosingCommitments::bill(const FAF& payment)
{
    Outcome outcome = billing_->run(Billing::Scope::one_payment, payment.CNSFAF, payment.CNSFACJ);
    if (!outcome.commitments.empty())
        report(std::move(outcome.commitments), true);
    // The index gives a blank key for a payment that was not billed, also after a failure, whose
    // outcome holds no keys.
    return {outcome.keys[payment.CNSFAF], outcome.failed};
}

} // namespace zolta::ledger

std::uint8_t zolta::O_CREAFCT(std::string_view scope, bool trace, std::string_view process)
{
    const bool generation = alike(scope, "G");
    if (!generation && !alike(scope, "U"))
        return frame::refuse_argument("O_CREAFCT", "el alcance", scope);
    if (!alike(process, "F") && !alike(process, "P"))
        return frame::refuse_argument("O_CREAFCT", "el proceso", process);
    const auto create = [&] {
        const ledger::CommitmentOptions options{alike(process, "F"), own::GLO.GENADI, own::GLO.TRANSACCIONADI,
                                                own::GLO.OBSERVACION, trace};
        if (generation)
            return ledger::generate_commitments(GLO.F_I, GLO.F_F, options);
        // The payment is the one in the FAF buffer, which the caller must have loaded. F_F is
        // overwritten with the opening's date and keeps it afterwards.
        GLO.F_F = GLO.FEC_APERT;
        return ledger::run_for_user(GLO.F_F, GLO.F_F, options, ledger::Billing::Scope::one_payment,
                                    dicta::buffer<FAF>().CNSFAF);
    };
    return frame::exported("O_CREAFCT", frame::Needs::windows, create, false) ? code::done : code::problem;
}
