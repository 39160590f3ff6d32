// The invoicing report by desk: a line for each closed document, and on request its items.

#include "frame/module.h"
#include "frame/module_state.h"
#include "frame/page_heading.h"
#include "frame/report.h"
#include "invoicing/conditions.h"
#include "invoicing/criteria_screen.h"
#include "invoicing/sold_items.h"
#include "zolta/zolta.h"

namespace zolta::invoicing {
namespace {

using print::text;

constexpr auto report_name = "Zolta:RptFacj";
constexpr auto title = "Facturación por Caja";
// The values of the report type list, and what RPTFACJ takes as its `kind`.
constexpr auto summary = "R", detailed = "D";
// The same 7875 stands in the AT(344,1958,7875,8604) of the form string in RPTFACJ, so the two
// must change together.
constexpr double page_width = 7875;

// The heading and both bands place their amounts through this function, which keeps the column
// aligned. 6550 plus 1285 is 7835, 40 short of the page width, just as the first column starts at
// 40.
print::Item last_column(double y, const Value& value, const Picture& picture = {})
{
    return text(6550, y, value, picture).right(1285);
}

// The row at 820 titles the fields of document_band and the row at 990 those of item_band. They
// share x positions with those bands, so a column moved here must be moved there too. Both rows
// appear in the summary report as well.
print::Band heading()
{
    return frame::page_heading(title, report_name, page_width)
        .add({print::box(0, 780, page_width, 380).filled(0xE6E6E6), text(40, 820, "Factura").bold(),
              text(1000, 820, "Fecha ").bold(), text(1800, 820, "Tercero").bold(), last_column(820, "Valor").bold(),

              text(1000, 990, "Referencia"), text(2300, 990, "Descripción"), text(4600, 990, "Cantidad").right(750),
              text(5400, 990, "Precio").right(1100), last_column(990, "Valor")});
}

print::Band document_band(const Text<16>& number, Date issued, const Text<80>& third_party, double paid)
{
    return {170,
            {text(40, 10, number, "s12").bold(), text(1000, 10, issued, "d6.").bold(),
             text(1800, 10, third_party).bold(), last_column(10, paid, "n18.2").bold()}};
}

print::Band item_band(const SoldItem& item)
{
    return {156,
            {text(1000, 10, item.code), text(2300, 10, item.description, "s30"),
             text(4600, 10, item.quantity, "n9.2").right(750), text(5400, 10, item.price, "n13.2").right(1100),
             last_column(10, item.value(), "n18.2")}};
}

// The exported line has its own order: description, price, value, code, quantity. Document lines
// are printed without being exported, so a summary run exports no line from here.
void print_items(frame::Report& report, int document)
{
    using frame::export_amount;
    for (const SoldItem& item : sold_items(document)) {
        report.print(item_band(item));
        report.export_line({item.description, export_amount(item.price), export_amount(item.value()), item.code,
                            export_amount(item.quantity)});
    }
}

void print_documents(frame::Report& report, bool with_items)
{
    // A document line of 170 and one item of 156 take 326, which fits in the 390 kept together, so
    // a document line is not parted from its first item.
    constexpr double least_document = 390, gap = 50;
    // The column order of the SELECT must match the type list and the names bound in the loop.
    // CNSFACJ comes last in the sorting to settle ties, so that repeated runs list documents in
    // the same order.
    const auto documents = db::rows<int, Text<16>, Date, Text<20>, Text<60>, double>(
        db::Sql{"SELECT CNSFACJ, FACTURA, F_EMISION, IDTERCERO, RAZ_SOCIAL, VALOR_PAGADO FROM FACJ WHERE"} +
        invoiced_documents() + db::Sql{"ORDER BY CAJA, IDTERCERO, FACTURA, CNSFACJ"});

    report.header(heading());
    for (std::size_t done = 0; const auto& [key, number, issued, third_party, name, paid] : documents) {
        report.advance(++done, documents.size(), name);
        // The gap goes between documents, not before the first: three documents get two gaps.
        if (done > 1)
            report.print({gap});
        report.keep_together(least_document);
        report.print(document_band(number, issued, concat(third_party, "  ", name), paid));
        if (with_items)
            print_items(report, key);
    }
}

class DeskCriteria : public CriteriaScreen {
public:
    DeskCriteria()
        : CriteriaScreen{"Zolta:WinRptFacj",
                         {"?GLO:F_I", "?Button5", "?GLO:F_F", "?Button6", "?Glo:Desde", "?CallLookup", "?Glo:Hasta",
                          "?CallLookup:2", "?OkButton", "?Close"}}
    {}

private:
    ui::Window layout() override
    {
        return {
            "Informe de Facturación por Caja",
            ui::Column{
                ui::Label{title}.large(), ui::Group{"Fechas", issue_dates()}, ui::Group{"Caja :", desk_range()},
                ui::Row{
                    ui::DropList{
                        "?LOC:TIPO_INF", "Tipo de Informe :", kind_, {{"Resumido", summary}, {"Detallado", detailed}}},
                    ui::Spacer{}, ui::Button{"?OkButton", "Imprimir", [this] { report(); }}.as_default(),
                    ui::CloseButton{"?Close", "Salir"}}}};
    }

    // The criteria live in shared state, so they are emptied on opening, against leftovers of
    // another window, and on closing, so as to leave none.
    void opened() override { clear_criteria(); }
    void closed() override { clear_criteria(); }

    void report()
    {
        // Both desk codes are required, while the dates may stay empty. Only the kind is passed
        // on; the range itself reaches the report through the shared state, which must therefore
        // stay filled until the report has read it.
        if (may_report({own::GLO.DESDE, own::GLO.HASTA}))
            zolta::RPTFACJ(kind_);
    }

    Text<1> kind_ = summary;
};

} // namespace
} // namespace zolta::invoicing

void zolta::WINRPTFACJ() { invoicing::DeskCriteria{}.run(); }

void zolta::RPTFACJ(std::string_view kind)
{
    using namespace invoicing;
    const frame::ReportForm form{report_name,
                                 frame::progress_texts::spanish,
                                 "#REPORT,AT(344,1958,7875,8604),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,0)",
                                 {.font = {.size = 8}, .header_at = {344, 720}, .body = {344, 1958, page_width, 8604}}};
    frame::run_report(form, [&](frame::Report& report) {
        // Any kind other than "D" gives the summary. When the query or the printing fails, attempt
        // returns false and the report is marked as failed instead of ending as if it were
        // complete.
        if (!frame::attempt([&] { print_documents(report, clip(kind) == detailed); }))
            report.fail();
    });
}
