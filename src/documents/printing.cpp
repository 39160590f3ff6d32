/*
 * Helpers that the printed papers share: running a report and marking it when its body fails,
 * walking the documents with progress, and reading and formatting what goes on the paper.
 */
#include "documents/printing.h"

#include "frame/module.h"
#include "frame/variables.h"
#include "runtime/db/pages.h"
#include "runtime/ui/message.h"

namespace zolta::documents {

void run_paper(const frame::ReportForm& form, const std::function<void(frame::Report&)>& body)
{
    frame::run_report(form, [&](frame::Report& report) {
        if (!frame::attempt([&] { body(report); }))
            report.fail();
    });
}

void for_each_document(frame::Report& report, const std::function<void(const FACJ&)>& visit)
{
    const int all = db::count("FACJ");
    int done = 0;
    db::for_each<FACJ>({}, "FACTURA", [&](const FACJ& document) {
        // Reported before the visit, so the first of 200 shows as 0 of 200. The total is counted
        // beforehand and does not follow documents added during the run.
        report.advance(done++, all);
        visit(document);
    });
}

Company read_company()
{
    return {frame::system_text("Fct:Razon_Social", "RazonSocial de la Empresa", GLO.EMPRESA),
            frame::system_text("Fct:Nit", "Nit de la Empresa", GLO.NIT),
            frame::system_text("Fct:Iva_Reg", "Iva Regimen Comun", "IVA REGIMEN COMUN"),
            frame::system_text("Fct:Direccion", "Direccion de la Empresa", ""),
            frame::system_text("Fct:Telefono", "Telefono de la Empresa", "")};
}

std::vector<FAF> payments_of(const FACJ& document, std::string_view order)
{
    // Unlike the items, payments must also match the document's CAJA.
    return db::select<FAF>(concat("WHERE CNSFACJ = ? AND CAJA = ? ORDER BY ", order), document.CNSFACJ, document.CAJA);
}

std::vector<FAIJ> items_of(const FACJ& document, std::string_view order)
{
    return db::select<FAIJ>(concat("WHERE CNSFACJ = ? ORDER BY ", order), document.CNSFACJ);
}

std::string zero_filled(std::string_view number, std::size_t digits)
{
    // With four digits "7" becomes "0007" and an empty text "0000", while "A7" and "12345" stay as
    // they are.
    const bool is_numeral = number.find_first_not_of("0123456789") == number.npos;
    return std::string(is_numeral ? digits - std::min(digits, number.size()) : 0, '0').append(number);
}

std::string quantity_text(double quantity, int places)
{
    constexpr int most_places = 6;
    // Adds places until none of the first six decimals is lost: asked for 0 places, 2.5 is shown
    // with one and 2.125 with three.
    while (places < most_places && rounded(quantity, places) != rounded(quantity, most_places))
        ++places;
    return format(quantity, concat("n-17.", places));
}

} // namespace zolta::documents
