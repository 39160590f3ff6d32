// The items of every document, a line each, on receipt forms.
#include "documents/receipts/lines.h"
#include "zolta/zolta.h"

namespace zolta::documents {
namespace {

using print::rule;
using print::text;

// The areas are stacked on the page and have to be changed together. The header starts at 333 and
// is 2177 high, so it ends at 2510, above the body at 2531. The body ends at 2531 + 3135 = 5666,
// above the footer at 5688, which with its 1146 ends at 6834, within the 7000 of the paper. The
// text repeats the figures of the body.
const frame::ReportForm form{"RECIBO",
                             frame::progress_texts::english,
                             "#REPORT,AT(479,2531,7708,3135),PAPER(PAPER:USER,8500,7000)#DETAIL,AT(21,,5969,198)",
                             {.paper = receipt_paper,
                              .font = {.size = 8},
                              .header_at = {479, 333},
                              .body = {479, 2531, 7708, 3135},
                              .footer_at = {479, 5688}}};

constexpr double margin = 219;
// Shared by the caption in header() and the figures in line(), so that both stay aligned when the
// column is moved.
constexpr print::AmountColumn quantities{4900, 700};

/// A page is headed by the document that opens it.
print::Band header(const FACJ& document)
{
    print::Band band{2177,
                     {text(2000, 83, "Recibo de Caja No.").size(12).bold(),
                      text(3650, 83, zero_filled(document.FACTURA, 8)).size(12).bold(),
                      print::logo(5197, 417, 813, 698), text(margin, 1950, "Item").bold(),
                      text(750, 1950, "Pago").bold(), quantities.text(1950, "Cantidad").bold(),
                      values_column.text(1950, "Valor").bold(), rule(margin, 2130, right_edge - margin)}};
    // Adds one row of the heading: the caption ends at a common right edge and the value starts at
    // 1220. It writes into `band`, which must therefore exist before it and be returned after the
    // last row.
    const auto line = [&](double y, const char* caption, const Value& value, const Picture& picture) {
        band.add({text(margin, y, caption).right(900).bold(), text(1220, y, value, picture)});
    };
    // Date, desk and centre come from the session in GLO, not from the document; the cashier and
    // the third party come from the document.
    line(454, "Fecha :", GLO.FEC_APERT, "d6.");
    line(631, "Caja :", GLO.NOMCAJA, "s20");
    line(808, "Recaudador :", GLO.NOMCCJ, "s20");
    line(985, "Cajero :", document.USUARIO, "s8");
    line(1280, "Recibimos de :", "", {});
    line(1457, "La suma de :", document.IDTERCERO, "s12");
    return band;
}

print::Band line(const FAIJ& item)
{
    // The quantity shows two decimals, or more when it has them: 1.125 keeps its three. Long
    // descriptions are why that column is set in a smaller size.
    return {198,
            {text(margin, 10, item.ITEM_F, "n04"), text(750, 10, item.ARTICULO, "s2"),
             text(1100, 22, item.DESCRIPCION, "s50").size(7), quantities.text(10, quantity_text(item.Q_FACTURA, 2)),
             values_column.amount(10, item.PRECIO)}};
}

print::Band footer(const FACJ& document)
{
    print::Band band{1146, {rule(margin, 21, right_edge - margin), rule(margin, 1021, right_edge - margin)}};
    // The two totals share one shape and differ only in height, caption and value. They are
    // figures of the document and not sums of the lines printed, so they are the same after each
    // of its items.
    const auto total = [&](double y, const char* caption, const Value& value) {
        band.add({text(3700, y, caption).right(1100).size(9).bold(), text(4900, y, "$").size(9).bold(),
                  values_column.amount(y, value).size(9).bold().underlined()});
    };
    total(70, "Total Pagado :", document.VALOR_PAGADO);
    total(270, "Saldo :", balance_of(document));
    // Each signature has a rule with its caption centred on the same 1760. The first ends at 729 +
    // 1760 = 2489, which leaves a gap before the second at 2906. Only the first pair names its
    // type, and the other takes it from there.
    for (const auto& [x, caption] : {std::pair{729., "Firma Beneficiario"}, {2906., "Firma Cajero"}})
        band.add({rule(x, 760, 1760), text(x, 810, caption).centred(1760).size(7).bold()});
    return band;
}

void print_items(frame::Report& report)
{
    for_each_document(report, [&](const FACJ& document) {
        std::vector<FAIJ> items = items_of(document);
        // The footer and the exported line are produced inside the loop over the items, so without
        // a blank item a document that has none would leave no trace in either.
        if (items.empty())
            items.emplace_back(); // every document has a line

        // Set before the first line of the document is printed, so that a page opened by that line
        // already has the right heading.
        report.header(header(document));
        for (const FAIJ& item : items) {
            report.print(line(item));
            // Set again after each line, so the footer in force is that of the document printed
            // last, not of the one about to come.
            report.footer(footer(document));
            report.export_line({frame::export_amount(item.PRECIO), frame::export_whole(item.ITEM_F), item.ARTICULO,
                                left(item.DESCRIPCION, 50), frame::export_amount(item.Q_FACTURA)});
        }
    });
}

} // namespace
} // namespace zolta::documents

// The items are read and printed inside run_paper(), which handles a statement refused by the
// database.
void zolta::RECIBO() { documents::run_paper(documents::form, documents::print_items); }
