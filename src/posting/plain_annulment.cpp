// Annulling a document that is not posted.
#include <algorithm>

#include "frame/codes.h"
#include "frame/module.h"
#include "frame/operation_log.h"
#include "frame/page_heading.h"
#include "posting/annulment.h"
#include "posting/items.h"
#include "posting/voucher_report.h"
#include "runtime/ui/message.h"
#include "zolta/zolta.h"

namespace zolta::posting {
namespace {

using print::text;

constexpr auto procedure = "Zolta:RptFacjAnula";
constexpr double heading_height = 1260;

/// Undoes the annulment; its parts are the log's line.
struct Refusal {
    template <class... Parts>
    explicit Refusal(const Parts&... parts) : line{concat(parts...)}
    {}

    Text<255> line;
};

struct Annulled {
    FACJ document;
    Text<80> party;
    std::vector<FAIJ> items;
};

/// Affiliates and their dependants are not among the third parties, and go by the name on the document.
Text<80> party_of(const FACJ& document)
{
    constexpr auto affiliates = "A", dependants = "M", nobody = "N";
    const std::string table = upper(document.TABLA);
    if (document.IDTERCERO.empty() || table == affiliates || table == dependants || table == nobody)
        return code_and_name(document.IDTERCERO, document.RAZ_SOCIAL);
    if (const auto party = db::find<PRO>(document.IDTERCERO))
        return code_and_name(party->IDTERCERO, party->RAZONSOCIAL);
    throw Refusal{"ERROR TERCERO ", document.IDTERCERO, " NO ENCONTRADO"};
}

void mark(const FACJ& document)
{
    try {
        mark_annulled(document);
    } catch (const db::Error& error) {
        if (!error.is_the_steps_own())
            throw;
        throw Refusal{"ERROR ACTUALIZAR ESTADO DE FACTURA ", document.FACTURA, " ", error.what()};
    }
}

/// Nothing when there was nothing to annul, of which the user is told.
std::optional<Annulled> annul(int consecutive)
{
    db::Transaction transaction;
    const auto desk = db::find<CDJ>(GLO.CAJA);
    if (!desk)
        throw Refusal{"ERROR CAJA ", GLO.CAJA, " NO DEFINIDA"};

    const Reach reach;
    const auto document = db::lock<FACJ>(consecutive);
    const auto items = items_of(consecutive);
    if (!document && !items.empty())
        throw Refusal{"ERROR FACTURA PARA CONSECUTIVO ", consecutive, " NO ENCONTRADA"};
    if (items.empty() || is_annulled(*document) || !reach.covers(*document)) {
        reach.say_nothing_found();
        return std::nullopt;
    }
    if (std::ranges::any_of(items, is_posted))
        throw Refusal{"ERROR FACTURA ", document->FACTURA, " YA CONTABILIZADA, REQUIERE REVERSION CONTABLE"};

    const Annulled annulled{*document, party_of(*document), items};
    mark(*document);
    annul_cash_vouchers(items);
    if (!return_stock_and_commit(transaction, *desk, *document, items))
        throw Refusal{"FACTURA ", document->FACTURA, " NO ANULADA"};
    return annulled;
}

print::Band heading(const Annulled& annulled)
{
    constexpr double titles = 720, values = 870, columns = 1090;
    const FACJ& document = annulled.document;
    print::Band band = frame::page_heading("Anulación Facturas de Caja", procedure, page_width);
    band.height = heading_height;
    return band.add(
        {text(0, titles, "Factura").bold(), text(0, values, document.FACTURA), text(1200, titles, "Fecha ").bold(),
         text(1200, values, document.F_EMISION, "d6."), text(2000, titles, "Tercero").bold(),
         text(2000, values, annulled.party), text(5500, titles, "Observaciones").bold(),
         text(6675, titles, "Valor").right(1200).bold(),
         text(6675, values, document.VALOR_PAGADO, "n-18.2").right(1200),

         print::box(-40, columns - 40, page_width + 80, 200).filled(0xE8E8E8), text(0, columns, "Referencia").bold(),
         text(1200, columns, "Descripción").bold(), text(4500, columns, "Cantidad").right(800).bold(),
         text(5400, columns, "Precio").right(1100).bold(), text(6675, columns, "Valor").right(1200).bold()});
}

void print(frame::Report& report, const Annulled& annulled)
{
    using frame::export_amount;
    report.header(heading(annulled));
    report.conclude_with({270, {text(1200, 130, frame::Report::all_clear)}});
    for (const FAIJ& item : annulled.items) {
        const double value = item.Q_FACTURA * item.PRECIO;
        report.print(
            {170,
             {text(0, 30, item.ARTICULO), text(1200, 30, item.DESCRIPCION, "s30"),
              text(4500, 30, item.Q_FACTURA, "n-9.2").right(800), text(5400, 30, item.PRECIO, "n-13.2").right(1100),
              text(6675, 30, value, "n-18.2").right(1200)}});
        report.export_line({item.DESCRIPCION, export_amount(item.PRECIO), export_amount(value), item.ARTICULO,
                            export_amount(item.Q_FACTURA)});
    }
}

/// A long statement gives way, so that the cause still fits.
Text<255> log_line_for(const db::Error& error)
{
    constexpr std::size_t room = 235;
    const std::string_view cause = left(error.what(), room);
    return concat("ERROR EN SENTENCIA ", left(error.statement, room - length(cause)), " ", cause);
}

/// Only a document that really was annulled is printed.
void run(frame::Report& report, int consecutive)
{
    const frame::OperationLog log;
    try {
        if (const auto annulled = annul(consecutive)) {
            GLO.ANO = format(annulled->document.F_EMISION.year(), "n04");
            GLO.MES = format(annulled->document.F_EMISION.month(), "n02");
            print(report, *annulled);
        }
        return;
    } catch (const Refusal& refusal) {
        frame::log(refusal.line);
    } catch (const db::Error& error) {
        if (error.busy)
            ui::message("Las tablas para este proceso estan siendo usadas, espere un momento y vuelva a generar",
                        "No puede realizar el proceso", ui::Icon::warning);
        else if (!error.is_the_steps_own())
            frame::errors().report(error);
        else
            frame::log(log_line_for(error));
    }
    report.fail();
}

} // namespace
} // namespace zolta::posting

void zolta::RPTFACJANULA(int document)
{
    frame::ReportForm form = posting::report_form(posting::procedure, {1760, 8802, 188}, posting::heading_height);
    form.writes = true;
    frame::run_report(form, [=](frame::Report& report) { posting::run(report, document); });
}
