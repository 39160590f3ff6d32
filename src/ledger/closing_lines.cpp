#include "ledger/closing_lines.h"

#include <algorithm>
#include <map>

#include "frame/codes.h"
#include "frame/operation_log.h"
#include "ledger/balance.h"
#include "ledger/document_totals.h"
#include "runtime/values/picture.h"

namespace ledger {
namespace {

/// What the opening took in one form of payment. Its closing line names the bank of the last payment.
struct Takings {
    FPF form;
    double debits = 0, credits = 0;
    int payments = 0;
    FAF last_payment;
};

/// Payments count while their document is complete. Once the shift is closed so do those that its closing settled,
/// or looking at the count again would erase the closing.
db::Sql counted(bool is_closed)
{
    // Written out, so that both engines reach the documents through their index of those waiting for the closing,
    // whose size does not grow with the years.
    if (!is_closed)
        return {concat("FACJ.ESTADO = '", document_state::complete, "'")};
    return {"(FACJ.ESTADO = ? OR (FACJ.ESTADO = ? AND FACJ.ANULADO <> ?) OR (FACJ.ESTADO IS NULL AND FAF.ESTADO <> ?))",
            document_state::complete, document_state::closed, annulled_mark, payment_state::pending};
}

/// Nothing is left to settle in an annulled document, so it does not wait for the final closing.
void close_annulled_documents()
{
    for (const int document : db::values<int>(db::Sql{"UPDATE FACJ SET ESTADO = ? WHERE ESTADO = ? AND ANULADO = ?",
                                                      document_state::closed, document_state::complete, annulled_mark} +
                                              db::Sql{"AND CNSFACJ IN (SELECT CNSFACJ FROM FAF WHERE"} +
                                              taken_in_opening() + db::Sql{") RETURNING CNSFACJ"}))
        db::execute("UPDATE FAF SET ESTADO = ? WHERE CNSFACJ = ?", payment_state::settled, document);
}

struct Count {
    std::vector<Takings> takings;
    bool met_annulled = false;
};

/// What each form of payment took, in the order of their codes, and the bank of its last payment. The payments are
/// added up here rather than grouped by the database: exact to the cent, and as quick beside years of documents as
/// beside none, whatever either engine guesses of how many documents are waiting.
Count count_payments(bool is_closed, const Forms& forms)
{
    struct Tally {
        Decimal total;
        int payments = 0;
        FAF last_payment;
    };
    std::map<std::string, Tally> by_form;
    Count count;
    for (const auto& [code, is_annulled, amount, payment, bank, branch, account] :
         db::rows<decltype(FAF::FORMAPAGO), int, double, int, decltype(FAF::BANCO), decltype(FAF::SUCURSAL),
                  decltype(FAF::CTA_BCO)>(
             db::Sql{"SELECT FAF.FORMAPAGO, CASE WHEN FACJ.ANULADO = ? THEN 1 ELSE 0 END, FAF.VALOR, FAF.CNSFAF, "
                     "FAF.BANCO, FAF.SUCURSAL, FAF.CTA_BCO FROM FAF LEFT JOIN FACJ ON FACJ.CNSFACJ = FAF.CNSFACJ WHERE",
                     annulled_mark} +
             taken_in_opening() + db::Sql{"AND"} + counted(is_closed))) {
        if (is_annulled) {
            count.met_annulled = true;
            continue;
        }
        Tally& tally = by_form[std::string{code}];
        tally.total += amount;
        ++tally.payments;
        if (payment > tally.last_payment.CNSFAF)
            tally.last_payment = {.CNSFAF = payment, .BANCO = bank, .SUCURSAL = branch, .CTA_BCO = account};
    }
    if (by_form.empty())
        return count;

    for (const auto& [code, tally] : by_form)
        if (const auto form = forms.find(code); form != forms.end()) {
            const double total = tally.total.to_double();
            count.takings.push_back({.form = form->second,
                                     .debits = sign_of(form->second) > 0 ? total : 0,
                                     .credits = sign_of(form->second) < 0 ? total : 0,
                                     .payments = tally.payments,
                                     .last_payment = tally.last_payment});
        }
    return count;
}

CIE closing_line(const Takings& takings, bool trace)
{
    const FAF& last = takings.last_payment;
    for (int payment = 0; trace && payment < takings.payments; ++payment)
        frame::log(payment == 0 ? "CIE CREADO, CIE:CAJA = " : "CIE ACTUALIZADO, CIE:CAJA = ", GLO.CAJA,
                   " CIE:TURNO = ", GLO.TURNO, " CIE:FEC_MOV = ", GLO.FEC_APERT,
                   " CIE:FORMAPAGO = ", takings.form.FORMAPAGO);
    return {.CAJA = GLO.CAJA,
            .TURNO = GLO.TURNO,
            .FEC_MOV = GLO.FEC_APERT,
            .FORMAPAGO = takings.form.FORMAPAGO,
            .VLR_DB = takings.debits,
            .VLR_CR = takings.credits,
            .BANCO = last.BANCO,
            .SUCURSAL = last.SUCURSAL,
            .CTA_BCO = last.CTA_BCO};
}

MEJ with_sums_of(const std::vector<Takings>& all, MEJ balance)
{
    balance.VLR_DB_EF = balance.VLR_CR_EF = balance.VLR_DBDISPON = balance.VLR_CRDISPON = 0;
    for (const Takings& takings : all) {
        const std::string kind = upper(takings.form.IND_SALDO);
        if (kind == balance_class::cash || kind == balance_class::both) {
            balance.VLR_DB_EF += takings.debits;
            balance.VLR_CR_EF += takings.credits;
        }
        if (kind == balance_class::available_funds || kind == balance_class::both) {
            balance.VLR_DBDISPON += takings.debits;
            balance.VLR_CRDISPON += takings.credits;
        }
    }
    return balance;
}

db::Sql day_balance(const MEJ& balance, bool trace)
{
    if (trace)
        frame::log("MEJ ACTUALIZADO, MEJ:CAJA = ", balance.CAJA, " MEJ:VLR_CR_EF = ", balance.VLR_CR_EF,
                   " MEJ:FEC_MOV = ", format(balance.FEC_MOV, "d6."));
    return db::update_of(balance, &MEJ::VLR_DB_EF, &MEJ::VLR_CR_EF, &MEJ::VLR_DBDISPON, &MEJ::VLR_CRDISPON);
}

} // namespace

Forms forms_of_payment()
{
    Forms forms;
    for (FPF& form : db::select<FPF>())
        forms.emplace(form.FORMAPAGO, std::move(form));
    return forms;
}

db::Sql taken_in_opening()
{
    // The day goes in as the value of a subquery, which PostgreSQL does not look into when it plans. Beside years of
    // payments its guess for the newest day falls a hair below that for any day, and it would plan a balance's count
    // again every time rather than keep one plan for all days.
    return {"FAF.CAJA = ? AND FAF.FEC_APERT = (SELECT ?) AND FAF.TURNO = ?", GLO.CAJA, GLO.FEC_APERT, GLO.TURNO};
}

bool is_taken_in_opening(const FAF& payment)
{
    return payment.CAJA == GLO.CAJA && payment.FEC_APERT == GLO.FEC_APERT && payment.TURNO == GLO.TURNO;
}

BalanceStart start_balance()
{
    const db::Sql of_shift{"WHERE CAJA = ? AND TURNO = ? AND FEC_MOV = ?", GLO.CAJA, GLO.TURNO, GLO.FEC_APERT};
    auto [openings, balances, desks, forms, closed] = db::select_together<SCJ, MEJ, CDJ, FPF, CLOSED_SHIFT>(
        db::Sql{"WHERE CAJA = ? AND FEC_MOV = ? FOR UPDATE", GLO.CAJA, GLO.FEC_APERT}, of_shift + db::Sql{"FOR UPDATE"},
        db::Sql{"WHERE CAJA = ?", GLO.CAJA}, db::Sql{}, of_shift);
    const auto first = [](auto& rows) { return rows.empty() ? std::nullopt : std::optional{std::move(rows.front())}; };
    BalanceStart start{first(openings), first(balances), first(desks).value_or(CDJ{}), {}};
    start.has_closed = has_closed(start.opening, !closed.empty());
    for (FPF& form : forms)
        start.forms.emplace(form.FORMAPAGO, std::move(form));
    return start;
}

std::optional<MEJ> rebuild_totals(const BalanceStart& start, bool trace)
{
    const auto& opening = start.opening;
    auto balance = start.balance;
    const Count count = count_payments(start.has_closed, start.forms);
    if (count.met_annulled)
        close_annulled_documents();

    // The lines and the day's balance are written with whatever is sent next, which for a balance is its commit.
    std::vector<db::Sql> writes{
        {"DELETE FROM CIE WHERE CAJA = ? AND TURNO = ? AND FEC_MOV = ?", GLO.CAJA, GLO.TURNO, GLO.FEC_APERT}};
    std::vector<CIE> lines;
    for (const Takings& takings : count.takings)
        lines.push_back(closing_line(takings, trace));
    if (!lines.empty())
        writes = db::joined(std::move(writes), db::insertions_of<CIE>(lines));
    if (balance) {
        balance = with_sums_of(count.takings, *balance);
        writes.push_back(day_balance(*balance, trace));
    }
    db::execute_later(writes);
    if (!opening)
        frame::log("SCJ no encontrado para ", GLO.CAJA, GLO.TURNO, format(GLO.FEC_APERT, "d6."));
    return balance;
}

} // namespace ledger
