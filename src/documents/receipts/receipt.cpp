/*
 * Finds the documents that the FACJ buffer names and prints each through the functions of a
 * ReceiptLayout, which supply everything that differs between receipts. Within a document the
 * header is set before a payment is printed and the footer after it, so that a page break shows
 * the right voucher number above and the right totals below. The last payment and item outlive
 * their loops to form the export line. The remaining functions build pieces for the layouts'
 * headers.
 */
#include "documents/receipts/receipt.h"

#include "frame/module_state.h"
#include "frame/party_name.h"

namespace zolta::documents {
namespace {

using print::text;

std::vector<FACJ> documents_named_by(const FACJ& given)
{
    const auto stored = db::find<FACJ>(given.CNSFACJ);
    // A given number must agree with the stored one. If the key finds number 120 but the buffer
    // says 121, the key is dropped and all documents numbered 121 are printed.
    if (stored && (given.FACTURA.empty() || stored->FACTURA == given.FACTURA))
        return {*stored};
    return db::select<FACJ>("WHERE FACTURA = ? ORDER BY CNSFACJ", given.FACTURA);
}

void print_document(frame::Report& report, const ReceiptLayout& layout, const FACJ& document)
{
    const print::Band footer = layout.footer(document);
    const auto print = [&](const print::Band& band) {
        report.print(band);
        report.footer(footer); // afterwards: a page that this band found full closes with its own document's totals
    };

    PrintedPayment payment;
    // Gives a document without payments its header, and replaces that of the previous document.
    report.header(layout.header(document, {}));
    for (const FAF& row : payments_of(document)) {
        payment = printed(row, layout.wording);
        // Set before the line is printed, so that if this payment opens a new page, the page
        // carries its voucher number.
        report.header(layout.header(document, payment.number));
        print(layout.payment_line(payment));
    }

    PrintedItem item;
    // Printed even without items, which also makes sure that this document's footer gets set.
    print(items_heading());
    for (const FAIJ& row : items_of(document)) {
        item = printed(row, layout.missing_concept);
        print(item_line(item, 250, layout.quantity_places));
    }
    report.export_line(layout.export_line(payment, item));
}

} // namespace

void print_receipt(const ReceiptLayout& layout)
{
    // The buffer is copied into the lambda before the run starts, so later changes to it don't
    // alter which documents are chosen.
    run_paper(layout.form, [&layout, given = dicta::buffer<FACJ>()](frame::Report& report) {
        const std::vector<FACJ> documents = documents_named_by(given);
        for (std::size_t done = 0; const FACJ& document : documents) {
            report.advance(done++, documents.size());
            print_document(report, layout, document);
        }
    });
}

// The asterisks are the start and stop characters that Code 39 needs around its data.
std::string starred(std::string_view number) { return number.empty() ? "" : concat("*", number, "*"); }

std::vector<print::Item> particulars(const FACJ& document, const Particulars& texts)
{
    // Right captions end at 2900 + 1500 = 4400, 80 before the values at 4480.
    const auto right_caption = [](double y, const char* caption) { return text(2900, y, caption).right(1500); };
    return {print::box(left_edge, 802, right_edge - left_edge, 770),
            text(208, 900, "FECHA:").bold(),
            text(1104, 900, texts.date).bold(),
            right_caption(900, texts.number_caption).bold(),
            text(4480, 900, texts.number).bold(),
            text(208, 1056, "CAJA:").bold(),
            text(1104, 1056, GLO.NOMCAJA, "s20"),
            right_caption(1056, "TURNO:"),
            text(4480, 1056, document.TURNO, "s2"),
            text(208, 1212, texts.party_caption),
            text(1104, 1212, frame::party_name(document)),
            right_caption(1212, "CAJERO:"),
            text(4480, 1212, own::GLO.NOM_USUARIO),
            text(208, 1368, "NIT / CEDULA:"),
            text(1104, 1368, document.IDTERCERO, "s12")};
}

} // namespace zolta::documents
