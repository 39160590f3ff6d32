// The invoice on a page, with a block for each of those who paid it.
#include <map>

#include "documents/receipts/default_logo.h"
#include "documents/receipts/lines.h"
#include "frame/module_state.h"
#include "frame/party_name.h"
#include "runtime/print/groups.h"
#include "zolta/zolta.h"

namespace zolta::documents {
namespace {

using print::rule;
using print::text;

frame::ReportForm form()
{
    // The body box repeats the AT and PAPER numbers of the page list in figures, 563, 1844, 7625,
    // 4521 on 8500 by 7000, so a change to the page has to be made in both places.
    return {"Zolta:RptFactura",
            frame::progress_texts::english,
            "#REPORT,AT(563,1844,7625,4521),PAPER(PAPER:USER,8500,7000)#DETAIL,AT(10,,7615,156)",
            {.paper = receipt_paper,
             .font = {print::Face::serif, 8},
             .header_at = {563, 260},
             .body = {563, 1844, 7625, 4521},
             .default_logo = default_logo()}};
}

// The null leaves the invoice number out of the description, since this paper shows it in its own
// header. The account keeps the default width of 10.
const PaymentWording wording{nullptr, [](const FPF& form) { return form.TIPO_FP == "C"; }};

// What one payer paid, and the items printed under that payer.
struct Block {
    std::vector<PrintedPayment> payments;
    std::vector<PrintedItem> items;
};

/// By payer, in capitals. The items of somebody who paid nothing go to the first.
std::map<std::string, Block> blocks_of(const FACJ& document)
{
    // The map sorts by payer, which fixes the printing order and decides whose block counts as the
    // first.
    std::map<std::string, Block> blocks;
    // Payments keep the order of this query within their block, so it also decides which payment
    // is printed last and reaches the export line.
    for (const FAF& payment : payments_of(document, "UPPER(FORMAPAGO), FORMAPAGO, CNSFAF"))
        blocks[upper(payment.IDTERCERO)].payments.push_back(printed(payment, wording));
    // Without payments there is no first block to take stray items, and dereferencing begin()
    // below would be undefined. Such a document prints no items at all.
    if (blocks.empty())
        return blocks;

    // The lookup uses find, not [], so an item can't create a block. With payers A1 and B2, an
    // item of C3 lands under A1.
    for (const FAIJ& item : items_of(document)) {
        const auto own = blocks.find(upper(item.IDTERCERO));
        (own != blocks.end() ? own : blocks.begin())->second.items.push_back(printed(item));
    }
    return blocks;
}

print::Band header(const FACJ& document)
{
    print::Band band{
        1563,
        {text(left_edge, 125, GLO.EMPRESA, "s40"), print::logo(5340, 31, 670, 670), text(left_edge, 271, "NIT"),
         text(340, 271, GLO.NIT, "s16"), text(left_edge, 479, "Factura No.").size(12).bold(),
         text(1073, 505, document.FACTURA).size(10).bold(), print::box(left_edge, 792, right_edge - left_edge, 677)}};
    const auto line = [&](double y, const char* caption, const Value& value, const char* second, const Value& other) {
        band.add({text(198, y, caption).bold(), text(1146, y, value, "s20"), text(3115, y, second).right(1000).bold(),
                  text(4219, y, other)});
    };
    line(896, "FECHA:", format(GLO.FEC_APERT, "d6."), "FACTURA No. :", document.FACTURA);
    line(1073, "CAJA:", GLO.NOMCAJA, "TURNO:", left(GLO.TURNO, 2));
    line(1250, "USUARIO:", own::GLO.NOM_USUARIO, "CAJERO:", own::GLO.NOM_USUARIO);
    return band;
}

print::Band payer_heading(const std::string& payer, std::string_view name)
{
    // The heading is 375 high so that the caption of the payments, whose rules fall at 210 + 60 =
    // 270, fits beneath the name.
    return print::Band{375, {text(198, 30, "NIT / CEDULA:").bold(), text(1146, 30, payer), text(2481, 30, name).bold()}}
        .add(payments_caption(210));
}

print::Band payer_closing(const Block& block)
{
    print::Band band{344,
                     {rule(left_edge, 61, right_edge - left_edge),
                      payments_column.amount(104, print::sum(block.payments, &PrintedPayment::value))}};
    // A zero sum prints no amount, whether the block has no items or their values cancel out.
    const Decimal items = print::sum(block.items, &PrintedItem::value);
    return items == 0 ? band : band.add({values_column.amount(104, items)});
}

void print_invoice(frame::Report& report, const FACJ& document)
{
    const auto blocks = blocks_of(document);
    // Both stay blank when nothing is printed, and the export line is still written from them.
    PrintedPayment last_payment;
    PrintedItem last_item;

    report.header(header(document));
    for (std::size_t done = 0; const auto& [payer, block] : blocks) {
        report.advance(done++, blocks.size());
        // Heading 375, first payment 167, items heading 260 and one item 156 make 958, so 1000
        // keeps a payer's heading with the first item.
        report.keep_together(1000);
        report.print(payer_heading(payer, frame::party_name(document, payer)));
        for (const PrintedPayment& payment : block.payments) {
            // Addresses are compared, so two payments with equal contents still count as
            // different. The loop must therefore go by reference.
            const bool is_first = &payment == &block.payments.front();
            if (!is_first)
                report.print({100}); // or it would read as one more item
            report.print(payment_line(last_payment = payment));
            report.print(items_heading("ITEMS"));
            // The items belong to the payer, not to a payment, so they are listed once; later
            // payments get the heading alone.
            if (is_first)
                for (const PrintedItem& item : block.items)
                    report.print(item_line(last_item = item, 156));
        }
        report.print(payer_closing(block));
    }
    if (!blocks.empty())
        report.print(closing(document, "Total Factura :", "Total Pagado :", own::GLO.NOM_USUARIO));
    // The item is the last one printed, which may come from an earlier block if the last payer has
    // none. The captions go out as 41 to 44.
    report.export_line(export_line(last_payment, 41, last_item));
}

} // namespace
} // namespace zolta::documents

void zolta::RPTFACTURA()
{
    const FACJ document = dicta::buffer<FACJ>();
    documents::run_paper(documents::form(), [&](frame::Report& report) { documents::print_invoice(report, document); });
}
