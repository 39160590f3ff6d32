// The payments of every document, a line each, on receipt forms.
#include "documents/receipts/receipt.h"
#include "zolta/zolta.h"

namespace zolta::documents {
namespace {

using print::rule;
using print::text;

// The header starts at 260 and is 2323 high, so it ends at 2583, above the body at 2604. The body
// ends at 2604 + 2938 = 5542, above the footer at 5573, whose 1354 take it to 6927 of the paper's
// 7000. A taller band needs its neighbours moved, and the text must repeat the body's figures.
const frame::ReportForm form{"rpt:recicaja",
                             frame::progress_texts::english,
                             "#REPORT,AT(563,2604,7646,2938),PAPER(PAPER:USER,8500,7000)#DETAIL,AT(-406,10,7010,250)",
                             {.paper = receipt_paper,
                              .font = {.size = 7},
                              .header_at = {563, 260},
                              .body = {563, 2604, 7646, 2938},
                              .footer_at = {563, 5573}}};

/// A page is headed by the payment that opens it.
print::Band header(const FACJ& document, const FAF& row)
{
    // Prepares the payment once for the whole band: its number goes into the bar code, and its
    // details fill the box.
    const PrintedPayment payment = printed(row, {nullptr, is_cheque_in_any_case});
    print::Band band{
        2323,
        {text(left_edge, 52, GLO.EMPRESA, "s40"), text(left_edge, 198, "NIT. "), text(340, 198, GLO.NIT, "s16"),
         text(left_edge, 479, "Recibo de Caja ").size(12).bold(), print::logo(6250, 844, 708, 625),
         print::bar_code(3823, 220, right_edge - 3823, 480, zero_filled(payment.number, 13)),
         print::box(left_edge, 1635, right_edge - left_edge, 440), text(208, 1690, "Forma de Pago").bold()}};
    // payment_line() places its items as a line of the body, near the top of a band of their own.
    // Here they are moved down by 1840 to stand below the caption at 1690. `item` is a copy, so
    // the shift touches only what is added to this band.
    for (print::Item item : payment_line(payment).items) {
        item.y += 1840;
        band.add({item});
    }
    return band.add(particulars(document, {format(GLO.FEC_APERT, "d8."), "FACTURA :", document.FACTURA, "USUARIO:"}))
        .add(item_captions(2188));
}

// `sum` is the running total that print_payments() keeps, while the first figure belongs to the
// document alone, so the two need not agree. The last two lines print the same sum.
print::Band footer(const FACJ& document, Decimal sum)
{
    return print::Band{1354,
                       {rule(left_edge, 31, right_edge - left_edge), rule(5060, 479, 950), rule(5060, 760, 950),
                        rule(left_edge, 1104, 1385), text(left_edge, 1150, "FIRMA BENEFICIARIO").size(6).bold(),
                        rule(1969, 1104, 1385), text(1969, 1150, "FIRMA CAJERO").size(6).bold()}}
        .add(total_line(94, "Valor a Cobrar:", document.VALOR_PAGADO))
        .add(total_line(302, "Suma Conceptos:", sum))
        .add(total_line(563, "Valor A pagar:", sum));
}

void print_payments(frame::Report& report)
{
    using frame::export_amount;
    // Declared outside the visit, so it runs on through all the documents and isn't reset for
    // each. Payments of 100 in one document and of 50 and 30 in the next give footers of 100, 150
    // and 180.
    Decimal sum;
    for_each_document(report, [&](const FACJ& document) {
        // A document without payments prints nothing, because the header, the line and the footer
        // are all issued for a payment. The order by CNSFAF keeps the running sum in a fixed
        // sequence.
        for (const FAF& payment : db::select<FAF>("WHERE CNSFACJ = ? ORDER BY CNSFAF", document.CNSFACJ)) {
            // Every payment is printed as an item of quantity 1, so its price and its value are
            // the same amount.
            const PrintedItem line{"PLANES", 1, payment.VALOR, payment.VALOR};
            report.header(header(document, payment));
            report.print(item_line(line));
            // The addition takes place in the argument, before the footer is built, so the sum on
            // the footer includes the line just printed. Taking this call out would also stop the
            // sum.
            report.footer(footer(document, sum += line.value));
            report.export_line(
                {line.description, export_amount(line.quantity), export_amount(line.value), export_amount(line.price)});
        }
    });
}

} // namespace
} // namespace zolta::documents

void zolta::rpt::RECICAJA() { documents::run_paper(documents::form, documents::print_payments); }
