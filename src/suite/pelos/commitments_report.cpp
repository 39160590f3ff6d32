/*
 * Prints commitments with their lines, either as invoiced or as a provisional run, and gathers an
 * export with one row for each printed line. RPTPREFCT lets O_GETDEV settle the output device
 * first, then indexes the lines by commitment and feeds bands to a Composer, which yields the
 * finished document. The functions before it build those bands, placed on one shared set of column
 * positions so that titles, lines and totals stay aligned.
 */
#include <map>
#include <utility>

#include "platform/hvklib.h"
#include "platform/pelos3.h"
#include "runtime/os/files.h"
#include "runtime/print/composer.h"
#include "runtime/print/device.h"
#include "runtime/print/groups.h"
#include "runtime/print/output.h"
#include "runtime/values/remembered.h"

namespace zolta::pelos3 {
namespace {

using print::rule;
using print::text;

constexpr auto procedure = "Pelos3:RptPreFct";
constexpr auto geometry = "#REPORT,AT(500,1550,7500,8950)";
constexpr double width = 7500;
// The page heading starts at 500 and is 1050 high, so it ends at 1550, exactly where the body
// begins. The body repeats the numbers in `geometry`, which goes out with the files, so change
// both together.
const print::Layout layout{.font = {.size = 8}, .header_at = {500, 500}, .body = {500, 1550, width, 8950}};

/// The columns of a line.
namespace at {
// Figures are aligned to the right within a width counted from these positions: a value ends at
// 6400 + 1050 = 7450, inside the page width of 7500, and a base at 5600, just before the rate's
// 5650.
constexpr double number = 150, imputation = 550, description = 2150, due = 3950, base = 4550, rate = 5650,
                 nature = 6200, value = 6400;
}

print::Item amount(double x, double y, const Value& value, const char* picture = "n-15.2")
{
    return text(x, y, value, picture).right(1050);
}

// Both variants have the same height: once invoiced, the provisional notice is merely an empty
// text, so the body need not move.
print::Band page_heading(bool invoiced)
{
    constexpr double titles = 800;
    return {
        1050,
        {print::logo(0, 0, 1150, 480),
         text(1250, 0, GLO.EMPRESA).centred(5000).size(12).bold(),
         text(1250, 240, invoiced ? "Facturación de Compromisos" : "PreFacturación de Compromisos")
             .centred(5000)
             .size(10)
             .bold(),
         text(1250, 460, invoiced ? "" : "Los números son provisionales: nada se ha grabado").centred(5000).italic(),
         text(6370, 30, "Pagina :"),
         print::page_number(6880, 30),
         text(6370, 185, "Fecha :"),
         text(6880, 185, today(), "d6."),
         text(6370, 340, "Hora :"),
         text(6880, 340, now(), "t4."),
         rule(0, titles - 50, width),
         text(at::number - 100, titles, "Cuota").bold(),
         text(at::imputation, titles, "Imputación").bold(),
         text(at::description, titles, "Descripción").bold(),
         text(at::due, titles, "Vence").bold(),
         text(at::base, titles, "Base").right(1050).bold(),
         text(at::rate, titles, "Tasa").right(450).bold(),
         text(at::nature, titles, "Ntz").bold(),
         text(at::value, titles, "Valor").right(1050).bold(),
         rule(0, titles + 180, width)}};
}

print::Band commitment_heading(const FCT& header)
{
    const std::string name = db::find_or_blank<PRO>(header.IDTERCERO).RAZONSOCIAL;
    print::Band band{270,
                     {print::box(0, 0, width, 210).filled(0xE8E8E8), text(50, 35, "No. " + header.N_FACTURA).bold(),
                      text(1000, 35, concat(header.IDTERCERO, "  ", name), "s60").width(3500).bold(),
                      text(4600, 35, "Transacción " + header.TRANSACCION).width(1700),
                      text(at::value, 35, "Fecha " + format(header.F_FACTURA, "d6.")).right(1050)}};
    // The remark starts at 250, below the box that ends at 210, so the band grows from 270 to 440
    // to keep the first line clear of it.
    if (!header.OBSERVACION.empty()) {
        band.add({text(at::imputation, 250, header.OBSERVACION, "s130").width(6900).italic()});
        band.height += 170;
    }
    return band;
}

print::Band line_band(const FCTI& line, const IPF& imputation)
{
    return {170,
            {text(at::number, 0, line.N_CUOTA).right(200), text(at::imputation, 0, line.IMPUTACION),
             text(at::description, 0, imputation.DESCRIPCION, "s40"), text(at::due, 0, line.F_P_C, "d6."),
             amount(at::base, 0, line.BASE, "n-15.2b"), text(at::rate, 0, line.TASA, "n6.2b").right(450),
             text(at::nature, 0, line.DB_CR), amount(at::value, 0, line.VR_TOTAL)}};
}

print::Band total_band(const std::string& caption, const Value& total)
{
    return {
        320,
        {rule(at::value, 10, 1050), text(3000, 40, caption).right(3300).bold(), amount(at::value, 40, total).bold()}};
}

} // namespace

void RPTPREFCT(const std::vector<FCT>& headers, const std::vector<FCTI>& lines, std::string_view process)
{
    // O_GETDEV runs with this report's name in HVK.PROCESO, and finding that empty afterwards
    // calls the report off. The second exchange reads the answer and puts the caller's name back
    // in one step, so the early return restores it too.
    const auto caller = std::exchange(HVK.PROCESO, procedure);
    hvklib::O_GETDEV();
    if (std::exchange(HVK.PROCESO, caller).empty())
        return;
    const print::Device device{HVK.DESTINO, HVK.TMPFILE, HVK.NCOPIAS};

    // The keys are views into the lines' own CNSFCT, so `lines` must stay unchanged while the map
    // is in use. Lines with equal keys keep the order in which they were given, and a line whose
    // commitment is not in `headers` is neither printed nor exported.
    std::multimap<std::string_view, const FCTI*> lines_by_key;
    for (const FCTI& line : lines)
        lines_by_key.emplace(line.CNSFCT, &line);
    std::map<Text<30>, IPF> imputations;

    print::Composer pages{layout, {.logo = os::read_file(HVK.LOGO).value_or("")}};
    std::string exported;
    pages.header(page_heading(clip(process) == "F"));
    for (const FCT& header : headers) {
        // Enough for a heading with its remark (440), one line (170) and the total (320), 930 in
        // all.
        pages.keep_together(1000);
        pages.print(commitment_heading(header));
        for (auto [each, end] = lines_by_key.equal_range(header.CNSFCT); each != end; ++each) {
            const FCTI& line = *each->second;
            pages.print(line_band(line, remembered(imputations, line.IMPUTACION, [&] {
                                      return db::find_or_blank<IPF>(header.COMPANIA, line.IMPUTACION);
                                  })));
            exported += print::export_line({header.N_FACTURA, header.IDTERCERO, line.N_CUOTA, line.IMPUTACION,
                                            line.DB_CR, format(line.VR_TOTAL, "n015.2")});
        }
        pages.print(total_band("Total", header.VR_TOTAL));
    }
    // Like the total of each commitment, this comes from the headers and not from adding up the
    // lines.
    pages.print(total_band(concat("Total General (", headers.size(), ")"), print::sum(headers, &FCT::VR_TOTAL)));

    print::Document document = pages.finish();
    document.title = procedure;
    // Files are written, and mailed if there are any, before the preview opens, so only the
    // printing depends on its answer.
    if (const std::string list = device.write_files(document, exported, geometry); !list.empty())
        hvklib::O_ENVIARMAIL(false, HVK.COMPANIA, "", "", "", list, procedure, true);
    if (int zoom = 0; print::preview(document, zoom))
        device.print(document);
}

} // namespace zolta::pelos3
