// The cash receipt of an income document, and the voucher of any other.
#include "documents/receipts/receipt.h"
#include "frame/codes.h"
#include "frame/module_state.h"
#include "zolta/zolta.h"

namespace zolta::documents {
namespace {

using print::text;

// The papers of this file share all but the body. Both bodies end at the same height, 2094 + 1833
// = 2125 + 1802 = 3927, just above the footer at 4000. A body moved down has to be made shorter by
// as much.
print::Layout page(print::Area body)
{
    return {
        .paper = receipt_paper, .font = {.size = 7}, .header_at = {552, 260}, .body = body, .footer_at = {552, 4000}};
}

// Draws the part that the receipt and the voucher have in common; the title and the particulars
// tell them apart. It is 1781 high from 260 and so ends at 2041, above either body.
print::Band header(const char* title, const FACJ& document, const Particulars& texts)
{
    // The bar code takes the number from the particulars, after starred() has been applied, so it
    // carries the same text that they are given.
    return print::Band{1781,
                       {text(83, 52, GLO.EMPRESA, "s40"), text(83, 198, "NIT"), text(313, 198, GLO.NIT, "s16"),
                        text(83, 479, title).size(12).bold(), print::logo(2513, 115, 865, 542),
                        print::bar_code(3823, 220, right_edge - 3823, 480, texts.number)}}
        .add(particulars(document, texts))
        .add(payments_caption(1640));
}

// The layout is data for print_receipt() and is built once. What depends on the session, such as
// the opening date and the user's name, is read inside the functions, so each printing gets the
// values of that moment.
const ReceiptLayout cash_receipt{
    .form = {"caj630r", frame::progress_texts::english,
             "#REPORT,AT(552,2094,6615,1833),PAPER(PAPER:USER,8500,7000)#DETAIL,AT(10,,7010,250)",
             page({552, 2094, 6615, 1833})},
    .wording = {"", is_cheque_in_any_case},
    .missing_concept = "NO ENCONTRE Conceptos de Caja",
    .header =
        [](const FACJ& document, std::string_view number) {
            // The particulars are given by position: the date, the caption of the number, the
            // number, and the caption that follows it. Swapping two texts would still compile.
            return header("Recibo de Caja ", document,
                          {format(GLO.FEC_APERT, "d5."), "RECIBO DE CAJA :", starred(number), "CLIENTE :"});
        },
    .payment_line = payment_line,
    .footer =
        [](const FACJ& document) {
            // closing() receives the caption of the items' total before that of the payments, then
            // the name of the user.
            return closing(document, "Total Recibo Caja :", "Total Pagado :", own::GLO.NOM_USUARIO);
        },
    .export_line = [](const PrintedPayment& payment,
                      const PrintedItem& item) { return export_line(payment, 37, item); },
};

// Built like the cash receipt but with its own wording, body and rule for cheques. Here a form of
// payment is a cheque only if TIPO_FP equals the code, whereas the receipt uses
// is_cheque_in_any_case. A change to the shared helpers shows on both papers.
const ReceiptLayout expense_voucher{
    .form = {"caj640r", frame::progress_texts::english,
             "#REPORT,AT(552,2125,6615,1802),PAPER(PAPER:USER,8500,7000)#DETAIL,AT(10,,7010,250)",
             page({552, 2125, 6615, 1802})},
    .wording = {nullptr, [](const FPF& form) { return form.TIPO_FP == payment_kind::cheque; }},
    .missing_concept = "NO ENCONTRE TFA",
    .header =
        [](const FACJ& document, std::string_view number) {
            // The opening date has another picture here than on the receipt, so the two calls
            // aren't interchangeable.
            return header("Comprobante de Egreso", document,
                          {format(GLO.FEC_APERT, "d6."), "COMPROBANTE DE EGRESO:", starred(number), "USUARIO:"});
        },
    .payment_line = payment_line,
    .footer =
        [](const FACJ& document) {
            return closing(document, "Total Comprobante de Egreso :", "Total Desembolso :", own::GLO.NOM_USUARIO);
        },
    .export_line = [](const PrintedPayment& payment,
                      const PrintedItem& item) { return export_line(payment, 36, item); },
};

} // namespace
} // namespace zolta::documents

void zolta::CAJ630R() { documents::print_receipt(documents::cash_receipt); }

// Both entry points go through print_receipt() and differ only in the layout handed over. The
// choice between them by class of document is left to the caller.
void zolta::CAJ640R() { documents::print_receipt(documents::expense_voucher); }
