// The cash receipt that spells out the balance.
#include "documents/receipts/receipt.h"
#include "platform/treno.h"
#include "zolta/zolta.h"

namespace zolta::documents {
namespace {

using print::text;

/// The whole units of the balance, on two lines of sixty characters.
std::vector<print::Item> balance_in_words(const FACJ& document)
{
    // The cast drops the fraction and doesn't round: 1250.75 is spelled as 1250.
    const std::string words{trim(treno::O_LETRAS(static_cast<std::int64_t>(balance_of(document).to_double())))};
    // The second line starts at the length of the first, not at 60, because substr throws when its
    // start lies beyond the end. Words of 75 characters split into 60 and 15; the cut may fall
    // inside a word.
    const std::string_view first = left(words, 60);
    return {text(208, 1700, first).size(9), text(208, 1927, words.substr(first.size()), "s60").size(9)};
}

print::Band header(const FACJ& document, std::string_view number)
{
    const auto at_right = [](double y, const Value& value) { return text(3510, y, value).right(right_edge - 3510); };
    // The header starts at 260 and is 2260 high, so it ends at 2520, just above the body at 2552.
    // The words of the balance take its lowest part.
    return print::Band{2260,
                       {at_right(52, "Recibo de Caja ").size(12).bold(), at_right(302, starred(number)).size(12).bold(),
                        print::logo(5281, 938, 729, 573), text(208, 938, "FECHA:").bold(),
                        text(1104, 938, GLO.FEC_APERT, "d5.").bold(), text(208, 1094, "CAJA:").bold(),
                        text(1104, 1094, GLO.NOMCAJA, "s20"), prices_column.amount(1070, balance_of(document)).size(9),
                        text(208, 1240, "CLIENTE :").bold(), text(1104, 1240, document.RAZ_SOCIAL),
                        text(208, 1385, "NIT / CEDULA:").bold(), text(1104, 1385, document.IDTERCERO, "s12")}}
        .add(balance_in_words(document));
}

print::Band line_with_cheque(const PrintedPayment& payment)
{
    // Reuses the items of the shared payment line in a taller band, 396 instead of 167, to fit the
    // cheque number on a second row.
    return print::Band{396, payment_line(payment).items}.add({text(313, 188, payment.cheque)});
}

print::Band footer(const FACJ& document)
{
    // The name above the first signature comes from GLO.STRING, so the caller has to set it before
    // the run.
    return closing(document, "Total Recibo Caja :", "Total Pagado :", left(GLO.STRING, 25));
}

std::vector<Value> exported(const PrintedPayment& payment, const PrintedItem& item)
{
    // Indexes into the shared export line, counted from 0; they must follow any change to its
    // order.
    constexpr int after_account = 5, quantity = 13;
    std::vector<Value> line = export_line(payment, 28, item);
    // The quantity is replaced before the insertion, which moves it from 13 to 14. The cheque then
    // stands right after the account.
    line[quantity] = frame::export_whole(item.quantity);
    line.insert(line.begin() + after_account, payment.cheque);
    return line;
}

// Quantities print without decimals, in keeping with the whole quantity exported. The account gets
// 15 characters, all that its field holds, and the footer starts at 4417, below the body's end at
// 2552 + 1833 = 4385.
const ReceiptLayout layout{
    .form = {"Rpt:ReciboCaja",
             frame::progress_texts::english,
             "#REPORT,AT(563,2552,6615,1833),PAPER(PAPER:USER,8500,7000)#DETAIL,AT(10,,7010,250)",
             {.paper = receipt_paper,
              .font = {.size = 7},
              .header_at = {552, 260},
              .body = {552, 2552, 6615, 1833},
              .footer_at = {552, 4417}}},
    .wording = {"   ", is_cheque_in_any_case, 15},
    .missing_concept = "NO ENCONTRE Conceptos de Caja",
    .quantity_places = 0,
    .header = header,
    .payment_line = line_with_cheque,
    .footer = footer,
    .export_line = exported,
};

} // namespace
} // namespace zolta::documents

void zolta::rpt::RECIBOCAJA()
{
    documents::print_receipt(documents::layout);
    // An unfinished run leaves the string as it was.
    if (dicta::completed())
        GLO.STRING99.clear();
}
