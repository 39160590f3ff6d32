#include "ledger/closing_lines.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "frame/codes.h"
#include "frame/operation_log.h"
#include "ledger/balance.h"
#include "ledger/document_totals.h"
#include "runtime/values/picture.h"

namespace zolta::ledger {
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
struct Counted {
    db::Sql joined;   // the documents beside the payments of the opening
    db::Sql excluded; // of those payments, the ones that do not count
};

Counted counted(bool is_closed)
{
    // Written out, so that both engines reach the documents through the index of the desk's documents waiting for the
    // closing, whose size grows neither with the years nor with the other desks' sales of the day. A document of the
    // desk's payments is the desk's own, or one that names none. Joined on the side, so that PostgreSQL plans for every
    // payment of the opening: told that few documents are waiting among years of them, it would guess that hardly any
    // payment has one and sort what it adds up. The desk goes in as the opening's key does in `opening_of_sums`.
    const db::Sql on_document{"LEFT JOIN FACJ ON FACJ.CNSFACJ = FAF.CNSFACJ"};
    if (!is_closed)
        return {on_document + db::Sql{concat("AND FACJ.ESTADO = '", document_state::complete,
                                             "' AND FACJ.CAJA IN ((SELECT ?), '') WHERE"),
                                      GLO.CAJA},
                {"FACJ.CNSFACJ IS NULL"}};
    return {on_document + db::Sql{"WHERE (FACJ.ESTADO = ? OR (FACJ.ESTADO = ? AND FACJ.ANULADO <> ?) OR "
                                  "(FACJ.ESTADO IS NULL AND FAF.ESTADO <> ?)) AND",
                                  document_state::complete, document_state::closed, annulled_mark,
                                  payment_state::pending},
            {"1 = 0"}};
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

using SumsOfForm = db::Query<decltype(FAF::FORMAPAGO), double, int, int, int, decltype(FAF::BANCO),
                             decltype(FAF::SUCURSAL), decltype(FAF::CTA_BCO)>;

/// A payment's amount in cents, rounded as a `Decimal` rounds it. PostgreSQL reads a double as a `NUMERIC` slowly, so
/// only an amount with a fraction of a cent, or too large for a double to tell its cents, goes that way: the others
/// are within a thousandth of their cents, which any rounding finds.
constexpr auto cents_of_payment = "CAST(CASE WHEN ABS(FAF.VALOR) < 1e12 AND "
                                  "ABS(FAF.VALOR * 100 - ROUND(FAF.VALOR * 100)) < 0.001 THEN ROUND(FAF.VALOR * 100) "
                                  "ELSE ROUND(CAST(FAF.VALOR * 100 AS NUMERIC)) END AS BIGINT)";

/// The payments of `taken_in_opening`, for the sums that a balance reads after every sale. The whole key goes in as
/// values of subqueries, so that PostgreSQL plans the sums once for every desk and shift: told which desk, it finds the
/// plan for any desk dearer at one with fewer payments than its share of the day, and would plan the sums again at each
/// completion there, which added a third to their reading.
db::Sql opening_of_sums()
{
    return {"FAF.CAJA = (SELECT ?) AND FAF.FEC_APERT = (SELECT ?) AND FAF.TURNO = (SELECT ?)", GLO.CAJA, GLO.FEC_APERT,
            GLO.TURNO};
}

/// What each form of payment took and the bank of its last payment, summed by the database: each payment is rounded to
/// the cent before it is added, in whole cents, exact whatever the engine's own rounding of a double. Annulled
/// documents count for nothing, but are told of.
db::Sql sums_of_forms(bool is_closed)
{
    const auto [joined, excluded] = counted(is_closed);
    const db::Sql left_out = excluded + db::Sql{"OR FACJ.ANULADO = ?", annulled_mark};
    return db::Sql{"SELECT SUMS.FORMAPAGO, SUMS.CENTS, SUMS.PAYMENTS, SUMS.ANNULLED, SUMS.LAST_PAYMENT, "
                   "LATEST.BANCO, LATEST.SUCURSAL, LATEST.CTA_BCO FROM (SELECT FAF.FORMAPAGO, SUM(CASE WHEN"} +
           left_out + db::Sql{concat("THEN 0 ELSE ", cents_of_payment, " END) AS CENTS, SUM(CASE WHEN")} + left_out +
           db::Sql{"THEN 0 ELSE 1 END) AS PAYMENTS, MAX(CASE WHEN FACJ.ANULADO = ? THEN 1 ELSE 0 END) AS ANNULLED, "
                   "MAX(CASE WHEN",
                   annulled_mark} +
           left_out + db::Sql{"THEN 0 ELSE FAF.CNSFAF END) AS LAST_PAYMENT FROM FAF"} + joined + opening_of_sums() +
           db::Sql{"GROUP BY FAF.FORMAPAGO) SUMS LEFT JOIN FAF LATEST ON LATEST.CNSFAF = SUMS.LAST_PAYMENT"};
}

PaymentSums payment_sums(const std::vector<SumsOfForm::Row>& rows)
{
    PaymentSums sums;
    for (const auto& [code, cents, payments, met_annulled, last, bank, branch, account] : rows) {
        sums.met_annulled = sums.met_annulled || met_annulled != 0;
        if (payments == 0)
            continue;
        PaymentSums::OfForm& form = sums.by_form[std::string{code}];
        form.cents += static_cast<std::int64_t>(cents);
        form.payments += payments;
        if (last > form.last_payment.CNSFAF)
            form.last_payment = {.CNSFAF = last, .BANCO = bank, .SUCURSAL = branch, .CTA_BCO = account};
    }
    return sums;
}

PaymentSums read_payment_sums(bool is_closed)
{
    return payment_sums(std::get<0>(db::select_together<SumsOfForm>(sums_of_forms(is_closed))));
}

/// What each form of payment took, in the order of their codes, and the bank of its last payment. The database adds
/// them up, to the cent, beside years of documents as quickly as beside none.
std::vector<Takings> takings_of(const PaymentSums& sums, const Forms& forms)
{
    std::vector<Takings> all;
    for (const auto& [code, taken] : sums.by_form)
        if (const auto form = forms.find(code); form != forms.end()) {
            const double total = static_cast<double>(taken.cents) / 100;
            all.push_back({.form = form->second,
                           .debits = zolta::sign_of(form->second) > 0 ? total : 0,
                           .credits = zolta::sign_of(form->second) < 0 ? total : 0,
                           .payments = taken.payments,
                           .last_payment = taken.last_payment});
        }
    return all;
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

/// The opening window makes the day balance of the shift that opens the desk. Another shift that works on the same
/// opening gets its own with its first balance.
std::vector<db::Sql> day_balance(const MEJ& balance, bool is_new, bool trace)
{
    if (trace)
        frame::log("MEJ ACTUALIZADO, MEJ:CAJA = ", balance.CAJA, " MEJ:VLR_CR_EF = ", balance.VLR_CR_EF,
                   " MEJ:FEC_MOV = ", format(balance.FEC_MOV, "d6."));
    if (is_new)
        return db::insertions_of<MEJ>(std::span{&balance, 1});
    return {db::update_of(balance, &MEJ::VLR_DB_EF, &MEJ::VLR_CR_EF, &MEJ::VLR_DBDISPON, &MEJ::VLR_CRDISPON)};
}

db::Sql locked_opening() { return {"WHERE CAJA = ? AND FEC_MOV = ? FOR UPDATE", GLO.CAJA, GLO.FEC_APERT}; }

db::Sql of_shift() { return {"WHERE CAJA = ? AND TURNO = ? AND FEC_MOV = ?", GLO.CAJA, GLO.TURNO, GLO.FEC_APERT}; }

BalanceStart started(std::vector<SCJ>& openings, std::vector<MEJ>& balances, std::vector<FPF>& forms, bool closed)
{
    const auto first = [](auto& rows) { return rows.empty() ? std::nullopt : std::optional{std::move(rows.front())}; };
    BalanceStart start{first(openings), first(balances), CDJ{}, {}};
    start.has_closed = has_closed(start.opening, closed);
    for (FPF& form : forms)
        start.forms.emplace(form.FORMAPAGO, std::move(form));
    return start;
}

/// What every balance goes by, read in one round trip with the rows of `More` that `clauses` select: the working
/// opening and the shift's day balance, locked, the forms of payment and whether the shift has had its final closing.
template <class More>
auto start_reading(const db::Sql& clauses)
{
    auto [openings, balances, forms, closed, more] = db::select_together<SCJ, MEJ, FPF, CLOSED_SHIFT, More>(
        locked_opening(), of_shift() + db::Sql{"FOR UPDATE"}, db::Sql{}, of_shift(), clauses);
    return std::pair{started(openings, balances, forms, !closed.empty()), std::move(more)};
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
    auto [start, desks] = start_reading<CDJ>({"WHERE CAJA = ?", GLO.CAJA});
    if (!desks.empty())
        start.desk = std::move(desks.front());
    return start;
}

RecountAhead::RecountAhead()
{
    db::select_held(openings_, locked_opening());
    db::select_held(balances_, of_shift() + db::Sql{"FOR UPDATE"});
    db::select_held(forms_, db::Sql{});
    db::select_held(closed_, of_shift());
    db::rows_held(sums_, sums_of_forms(false));
}

BalanceStart RecountAhead::start()
{
    db::send_held();
    BalanceStart start = started(openings_, balances_, forms_, !closed_.empty());
    if (!start.has_closed)
        start.sums = payment_sums(sums_);
    return start;
}

void count_in(PaymentSums& sums, std::span<const FAF> payments)
{
    for (const FAF& payment : payments) {
        if (payment.CAJA != GLO.CAJA || payment.FEC_APERT > GLO.FEC_APERT)
            continue;
        PaymentSums::OfForm& form = sums.by_form[std::string{payment.FORMAPAGO}];
        form.cents += std::llround(Decimal{payment.VALOR}.to_double() * 100);
        ++form.payments;
        if (payment.CNSFAF > form.last_payment.CNSFAF)
            form.last_payment = {.CNSFAF = payment.CNSFAF,
                                 .BANCO = payment.BANCO,
                                 .SUCURSAL = payment.SUCURSAL,
                                 .CTA_BCO = payment.CTA_BCO};
    }
}

BalanceStart start_recount()
{
    auto [start, sums] = start_reading<SumsOfForm>(sums_of_forms(false));
    if (!start.has_closed)
        start.sums = payment_sums(sums);
    return start;
}

std::optional<MEJ> rebuild_totals(const BalanceStart& start, bool trace)
{
    const auto& opening = start.opening;
    const PaymentSums sums = start.sums ? *start.sums : read_payment_sums(start.has_closed);
    if (sums.met_annulled)
        close_annulled_documents();
    const std::vector<Takings> takings = takings_of(sums, start.forms);

    // The lines and the day's balance are held for the trip of a balance's commit. In a closing its next statement,
    // the reading of its first payments as a rule, sends them first in a trip of their own.
    std::vector<db::Sql> writes{
        {"DELETE FROM CIE WHERE CAJA = ? AND TURNO = ? AND FEC_MOV = ?", GLO.CAJA, GLO.TURNO, GLO.FEC_APERT}};
    std::vector<CIE> lines;
    for (const Takings& each : takings)
        lines.push_back(closing_line(each, trace));
    if (!lines.empty())
        writes = db::joined(std::move(writes), db::insertions_of<CIE>(lines));
    std::optional<MEJ> balance;
    if (start.balance || opening) {
        balance = with_sums_of(
            takings, start.balance.value_or(MEJ{.CAJA = GLO.CAJA, .TURNO = GLO.TURNO, .FEC_MOV = GLO.FEC_APERT}));
        writes = db::joined(std::move(writes), day_balance(*balance, !start.balance, trace));
    }
    db::execute_held(writes);
    if (!opening)
        frame::log("SCJ no encontrado para ", GLO.CAJA, GLO.TURNO, format(GLO.FEC_APERT, "d6."));
    return balance;
}

} // namespace zolta::ledger
