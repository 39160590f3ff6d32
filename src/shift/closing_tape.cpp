// The closing of a shift on a receipt printer's tape, with the receipt numbers that it used.
#include <algorithm>

#include "frame/codes.h"
#include "frame/module.h"
#include "frame/module_state.h"
#include "ledger/closing_lines.h"
#include "runtime/print/amount_column.h"
#include "runtime/ui/message.h"
#include "shift/closing_report.h"
#include "zolta/zolta.h"

namespace zolta::shift {
namespace {

using print::Band;
using print::box;
using print::rule;
using print::text;

/// The first and the last receipt number of a series; both 0 while none of its payments has a number.
struct ReceiptRange {
    std::string prefix;
    double first = 0, last = 0;

    // Skips numbers that are not above 0, which leaves 0 free to mean that none came yet. For 10,
    // 9 and 0 in turn, `first` goes from 10 to 9, `last` stays at 10, and the 0 is passed over.
    void include(double number)
    {
        if (number <= 0)
            return;
        first = first == 0 ? number : std::min(first, number);
        last = std::max(last, number);
    }
};

/// The numbers are stored as texts, in whose order 10 comes before 9.
std::vector<ReceiptRange> receipt_ranges()
{
    // The first piece ends in WHERE, and taken_in_opening() supplies the condition. Prefixes are
    // read in capitals, so "a" and "A" share one range.
    const auto receipts = db::rows<std::string, std::string>(
        db::Sql{"SELECT UPPER(JFP.PREFIJO), FAF.N_CBTE FROM FAF "
                "JOIN JFP ON JFP.CAJA = FAF.CAJA AND JFP.FORMAPAGO = FAF.FORMAPAGO WHERE"} +
        ledger::taken_in_opening() + db::Sql{"ORDER BY JFP.PREFIJO"});

    std::vector<ReceiptRange> ranges;
    for (const auto& [prefix, number] : receipts) {
        // Searches all the ranges, so equal prefixes join wherever they stand. A new prefix gets
        // its range before its number is looked at, so a series without numbers is still printed,
        // with 0 and 0.
        const auto known = std::ranges::find(ranges, prefix, &ReceiptRange::prefix);
        (known != ranges.end() ? *known : ranges.emplace_back(ReceiptRange{prefix})).include(to_number(number));
    }
    return ranges;
}

int annulled_documents()
{
    // Counts documents, not payments: an annulled document paid in two ways has two FAF rows but
    // counts once. The subquery's bracket opens in the first piece and closes in the last.
    return db::count(db::Sql{"FACJ WHERE ANULADO = ? AND CNSFACJ IN (SELECT CNSFACJ FROM FAF WHERE", annulled_mark} +
                     ledger::taken_in_opening() + db::Sql{")"});
}

// Positions are in millimetres, on paper 77 wide.
constexpr print::AmountColumn debits{25, 22}, credits{49, 22}, balance{73, 22};
// Narrower than the amounts, to leave room for the prefix on the same row; the last number lines
// up with `balance` at 73.
constexpr print::AmountColumn first_receipt{56, 15, "n08"}, last_receipt{73, 15, "n08"};

Band header(const Shift& shift, const Movement& cash)
{
    // A height of 47 stays above the body, which starts at 48.
    return Band{47}
        .add({text(2, 1, "CIERRE DE CAJA").centred(73), text(2, 5, shift.date, "d6.").centred(73)})
        .add({text(2, 10, "CMF :").underlined(), text(11, 10, GLO.NOMCCJ, "s18").width(27),
              text(40, 10, "Turno : ").underlined(), text(51, 10, shift.TURNO, "s2")})
        .add({text(2, 15, "Caja :").underlined(), text(11, 15, GLO.NOMCAJA, "s18").width(27),
              text(40, 15, "Cajero :").underlined(), text(51, 15, own::GLO.NOM_USUARIO, "s15").width(24)})
        .add({box(2, 20, 73, 7), debits.text(22, "Débitos"), credits.text(22, "Créditos"),
              balance.text(22, "Saldo Final")})
        .add({text(3, 28, "Movimiento de Efectivo :"), debits.amount(32, cash.debits), credits.amount(32, cash.credits),
              balance.amount(32, cash.balance())})
        .add(
            {box(2, 37, 73, 9), text(3, 38, "Tipo de Pago"), debits.text(42, "Débitos"), credits.text(42, "Créditos")});
}

// Each line takes two rows, the texts at 0 and the amounts at 4, since together they would not fit
// across the paper. At 10 a line, the body of 134 takes 13 lines.
Band line(const ClosingLine& line)
{
    return {10,
            {text(3, 0, line.FORMAPAGO, "s2"), text(10, 0, line.description, "s20").width(32),
             text(44, 0, line.bank, "s20").width(31), debits.amount(4, line.VLR_DB), credits.amount(4, line.VLR_CR)}};
}

Band range_line(const ReceiptRange& range)
{
    return {5,
            {text(3, 1, "Prefijo :"), text(16, 1, range.prefix, "s10"), first_receipt.amount(1, range.first),
             last_receipt.amount(1, range.last)}};
}

Band annulled_line(int count) { return {5, {text(3, 1, "Anulados :"), first_receipt.text(1, format(count, "n10"))}}; }

Band footer(const Movement& totals)
{
    // The totals stand in the columns of the lines above them; the signature rules, 3 to 35 and 41
    // to 73, keep within the paper's 77.
    return {37,
            {text(3, 0, "TOTALES :"), debits.amount(6, totals.debits).underlined(),
             credits.amount(6, totals.credits).underlined(), rule(3, 24, 32), text(3, 26, "Firma Cajero").centred(32),
             rule(41, 24, 32), text(41, 26, "Firma Supervisor").centred(32)}};
}

/// The export's last six fields stand for the ranges and the annulled count, which come after every closing line.
const ClosingLayout tape{{"caj610rTirilla",
                          frame::progress_texts::mixed,
                          "#REPORT,AT(0,48,89,134),PAPER(PAPER:USER,3031,11688)#DETAIL,AT(,,,5)",
                          {.paper = {3031, 11688},
                           .unit = print::Unit::millimetres,
                           .font = {.size = 8},
                           .body = {0, 48, 77, 134},
                           .footer_at = {0, 183}}},
                         header,
                         line,
                         footer,
                         {32, "", 0, 0, 37, 0}};

// Runs as the appendix, when the closing lines are already printed. A database error is therefore
// caught here: the user is warned and the report marked as failed, instead of the exception
// passing out through print_closing.
void print_receipt_summary(frame::Report& report)
{
    try {
        for (const ReceiptRange& range : receipt_ranges())
            report.print(range_line(range));
        // Nothing is printed when no document was annulled.
        if (const int annulled = annulled_documents(); annulled > 0)
            report.print(annulled_line(annulled));
    } catch (const db::Error& error) {
        frame::warn(error, error.what());
        report.fail();
    }
}

} // namespace
} // namespace zolta::shift

void zolta::CAJ610RTIRILLA()
{
    // The summary is given no shift and relies on taken_in_opening() for its rows, so another
    // shift passed here would change the closing lines but not the receipt ranges.
    shift::print_closing(shift::tape, shift::working_shift(), shift::print_receipt_summary);
}
