/*
 * Turns stored payments and items into printable values and lays them out as bands on shared
 * columns. The printed functions do the lookups and wording first; the band functions then only
 * place the results, so they need no database. Amounts line up from band to band because headings,
 * lines and totals take their positions from the same column constants. The closing works from the
 * document's stored totals, not from the printed lines, and the export line flattens one payment
 * and one item into a fixed order.
 */
#include "documents/receipts/lines.h"

#include "frame/codes.h"
#include "frame/document_lists.h"

namespace zolta::documents {
namespace {

using print::rule;
using print::text;

// Payment descriptions, item captions and item descriptions start here, so they move together.
constexpr double description_at = 313;

} // namespace

bool is_cheque_in_any_case(const FPF& form) { return alike(form.TIPO_FP, payment_kind::cheque); }

PrintedPayment printed(const FAF& payment, const PaymentWording& wording)
{
    // A form that is not on file gives the fixed unknown text, without the invoice number and
    // without bank captions, as there is no type to test.
    const auto form = db::find<FPF>(payment.FORMAPAGO);
    const std::string invoice = wording.before_invoice ? wording.before_invoice + payment.N_FACTURA : "";
    return {.description = form ? form->DESCRIPCION + invoice : unknown_form_of_payment,
            .value = payment.VALOR,
            .has_captions = form && wording.is_cheque(*form),
            .bank = payment.BANCO,
            .branch = payment.SUCURSAL,
            .account = left(payment.CTA_BCO, wording.account_width),
            .cheque = payment.N_CHEQUE,
            .number = payment.N_CBTE};
}

PrintedItem printed(const FAIJ& item)
{
    return {item.DESCRIPCION, item.Q_FACTURA, item.PRECIO, frame::item_value(item)};
}

PrintedItem printed(const FAIJ& item, std::string_view missing)
{
    PrintedItem line = printed(item);
    // Only cash concepts are looked up; other kinds of item keep the description of their own
    // line.
    if (item.TIPO_P == item_kind::cash_concept)
        line.description = db::find<CPJ>(item.ARTICULO).value_or(CPJ{.DESCRIPCION = missing}).DESCRIPCION;
    return line;
}

// Negative when more was paid than the total: 100 less 120 gives -20.
Decimal balance_of(const FACJ& document) { return document.TOTAL_FRA - document.VALOR_PAGADO; }

print::Band payment_line(const PrintedPayment& payment)
{
    // With the column's edge at 2900 the bank caption starts at 3100 and the account at 5160. A
    // payment without captions still prints its bank data in the same places.
    const double bank_at = payments_column.edge + 200;
    return {167,
            {text(description_at, 31, payment.description), payments_column.amount(31, payment.value),
             text(bank_at, 31, payment.caption("Banco")), text(bank_at + 380, 31, payment.bank),
             text(bank_at + 700, 31, payment.caption("Sucursal")), text(bank_at + 1180, 31, payment.branch),
             text(bank_at + 1500, 31, payment.caption("Cta Banco")), text(bank_at + 2060, 31, payment.account)}};
}

std::vector<print::Item> item_captions(double y, const char* first)
{
    // Each caption uses the column of the amounts below it, so both follow if the column moves.
    // Quantities borrow the payments column.
    const auto over = [y](const print::AmountColumn& column, const char* caption) {
        return column.text(y, caption).bold().underlined();
    };
    return {text(description_at, y, first).bold().underlined(), over(payments_column, "CANTIDAD"),
            over(prices_column, "VLOR UNIDAD"), over(values_column, "VALOR")};
}

print::Band items_heading(const char* first)
{
    return print::Band{260, item_captions(104, first)}.add({rule(left_edge, 42, right_edge - left_edge)});
}

print::Band item_line(const PrintedItem& item, double height, int quantity_places)
{
    // The text sits a fifth of the way down, so it follows the height: 50 for a line of 250, 31.2
    // for one of 156.
    const double y = height / 5;
    return {height,
            {text(description_at, y, item.description),
             payments_column.text(y, quantity_text(item.quantity, quantity_places)),
             prices_column.amount(y, item.price), values_column.amount(y, item.value)}};
}

std::vector<print::Item> payments_caption(double y)
{
    // The pieces join up: the left rule runs from 83 to 683, the caption is centred from 683 to
    // 1633, and the right rule goes on to the frame's edge.
    return {rule(left_edge, y + 60, 600), text(683, y, "Formas de Pago").centred(950),
            rule(1633, y + 60, right_edge - 1633)};
}

std::vector<print::Item> total_line(double y, const char* caption, const Value& value)
{
    // The captions end 50 short of the amount column: 6010 - 950 - 50 = 5010.
    constexpr print::AmountColumn captions{right_edge - values_column.width - 50, 1900};
    return {captions.text(y, caption).size(8).bold(), values_column.amount(y, value).size(8)};
}

print::Band closing(const FACJ& document, const char* total_caption, const char* paid_caption, std::string_view author)
{
    const auto under_amount = [](double y) { return rule(right_edge - values_column.width, y, values_column.width); };
    print::Band band{1200, {rule(left_edge, 31, right_edge - left_edge), under_amount(479), under_amount(760)}};
    band.add(total_line(94, total_caption, document.TOTAL_FRA))
        .add(total_line(302, paid_caption, document.VALOR_PAGADO))
        .add(total_line(563, "Saldo :", balance_of(document)))
        .add({text(146, 850, author).width(1200)});
    // Each place to sign is a caption at 700 over a rule at 1104. The author's name at 850 falls
    // between them, in the first place only.
    for (const auto& [x, caption] : {std::pair{146., "Elaborado:"}, {1396., "Revisado :"}, {2646., "Autorizado :"}})
        band.add({text(x, 700, caption), rule(x, 1104, 1042)});
    return band;
}

// Callers may patch values by index, so the order matters: the account is at 4 and the item's
// quantity at 13, counted from 0. The four caption numbers follow first_caption, so 41 gives 41,
// 42, 43 and 44.
std::vector<Value> export_line(const PrintedPayment& payment, int first_caption, const PrintedItem& item)
{
    using frame::export_amount;
    // clang-format off
    return {payment.branch, payment.bank, payment.caption("Sucursal"), payment.caption("Cta Banco"), payment.account,
            export_amount(payment.value), payment.caption("Banco"), payment.description,
            first_caption, first_caption + 1, first_caption + 2, first_caption + 3,
            item.description, export_amount(item.quantity), export_amount(item.value), export_amount(item.price)};
    // clang-format on
}

} // namespace zolta::documents
