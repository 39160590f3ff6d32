// The invoicing control report: the credit payments that become commitments, before or after they have.

#include <filesystem>

#include "frame/codes.h"
#include "frame/module_state.h"
#include "frame/page_heading.h"
#include "invoicing/conditions.h"
#include "invoicing/criteria_screen.h"
#include "invoicing/payment_listing.h"
#include "platform/muran0.h"
#include "zolta/zolta.h"

namespace zolta::invoicing {
namespace {

constexpr auto report_name = "Zolta:RptFAFPRO";
constexpr auto title = "Informe para Control de Facturacion";

/// Grouped by who pays, who need not be the third party that the document names.
std::vector<ListingEntry> credit_payments()
{
    // The dates are tested against the payment's FEC_APERT, both ends included, not against the
    // document's issue date. PRO is joined from the left so that a payer without a row there is
    // still listed, with a blank name if the document gives none. The text ends in AND: a
    // condition must follow it.
    const db::Sql selection{
        "SELECT FAF.IDTERCERO, CASE WHEN FACJ.IDTERCERO = FAF.IDTERCERO AND FACJ.RAZ_SOCIAL > ''"
        " THEN FACJ.RAZ_SOCIAL ELSE COALESCE(PRO.RAZONSOCIAL, '') END, FAF.CNSFAF, FAF.N_CBTE"
        " FROM FAF JOIN FACJ ON FACJ.CNSFACJ = FAF.CNSFACJ JOIN FPF ON FPF.FORMAPAGO = FAF.FORMAPAGO"
        " LEFT JOIN PRO ON PRO.IDTERCERO = FAF.IDTERCERO"
        " WHERE FAF.FEC_APERT BETWEEN ? AND ? AND FAF.IDTERCERO > '' AND FAF.PORCTJ <= 0 AND FACJ.ESTADO = ?"
        " AND UPPER(FPF.TIPO_FP) = ? AND",
        GLO.F_I, GLO.F_F, document_state::closed, upper(payment_kind::commitment)};

    std::vector<ListingEntry> entries;
    // YAGENERADO chooses between payments that have a commitment and those still waiting for one.
    // The handed condition brings its own AND, or is nothing at all when GLO.FILTRADO is blank.
    // Ordering by payer first keeps the payments of each one together.
    for (const auto& [payer, name, payment, number] : db::rows<Text<20>, Text<60>, int, Text<16>>(
             selection + db::Sql{own::GLO.YAGENERADO ? billed_payments : deferred_payments} + and_handed_condition() +
             db::Sql{"ORDER BY FAF.IDTERCERO, FAF.CAJA, FAF.FEC_APERT, FAF.CNSFAF"}))
        entries.push_back({payer, name, payment, number});
    return entries;
}

// The cells follow the order of the columns in `export_sheet`; a change to one needs the same
// change in the other.
hvklib::ExportRow sheet_row(const PaymentLine& payment, const SoldItem& item)
{
    return {payment.desk_name, payment.third_party,   payment.number,     payment.form,
            item.description,  concat(item.quantity), concat(item.price), concat(Decimal{item.value()})};
}

void export_sheet(const std::vector<hvklib::ExportRow>& rows)
{
    // The file is named after the report with the colon replaced, "Zolta_RptFAFPRO", and its path
    // is resolved against the working directory of the moment.
    hvklib::WINEXPEXCEL({{1, "CAJA", 100, "@s36"},
                         {2, "Tercero :", 100, "@s20"},
                         {3, "FACTURA No. ", 100, "@s16"},
                         {4, "Formas de Pago", 100, "@s16"},
                         {5, "ITEMS", 100, "@s30"},
                         {6, "CANTIDAD", 100, "@N9.2"},
                         {7, "VLOR UNIDAD", 100, "@N13.2"},
                         {8, "VALOR", 100, "@N-17.2"}},
                        rows,
                        {"1,2,3,4,5,6,7,8,", ";", "Spanish", "", "1", "", "8", "HTML|EXCEL|WORD|ASCII|XML|", "REPORT"},
                        0, "Informe para Control de Facturación", false, true,
                        std::filesystem::absolute(replaced(report_name, ":", "_")).string());
}

// Asks for the criteria and leaves them in the globals that `RPTFAFPRO` reads: the dates and
// YAGENERADO are bound to their controls directly, while the range of payers stays in the window
// until `report` turns it into GLO.FILTRADO.
class ControlCriteria : public CriteriaScreen {
public:
    ControlCriteria()
        : CriteriaScreen{"Zolta:WinRptFCT",
                         {"?loc:prod", "?CallLookup", "?loc:proh", "?CallLookup:2", "?OkButton", "?Close"}}
    {}

private:
    ui::Window layout() override
    {
        // The two codes matter only while the box above them is ticked, so they are hidden
        // otherwise.
        const ui::Control parties = code_range(
            code_entry({"?loc:prod", "Desde :", first_, "s20"}, "?CallLookup", muran0::BRWPRO, &PRO::IDTERCERO),
            code_entry({"?loc:proh", "Hasta :", last_, "s20"}, "?CallLookup:2", muran0::BRWPRO, &PRO::IDTERCERO));
        return {title,
                ui::Column{ui::Group{"Facturas de Caja Emitidas",
                                     ui::Form{ui::Row{ui::Entry{"?GLO:F_I", "Del :", GLO.F_I, "d6."},
                                                      ui::Entry{"?GLO:F_F", "Al :", GLO.F_F, "d6."}},
                                              ui::CheckBox{"?GLO:YAGENERADO", "Ya Generado ?", own::GLO.YAGENERADO},
                                              ui::CheckBox{"?LOC:SELECCIONAPRO", "Selecciona Terceros ?", by_party_},
                                              parties.visible_when([this] { return by_party_; })}},
                           ui::Row{ui::Spacer{}, ui::Button{"?OkButton", "Aceptar", [this] { report(); }}.as_default(),
                                   ui::CloseButton{"?Close", "Salir"}}}};
    }

    // GLO.FILTRADO is shared with other reports; a condition left there would silently narrow this
    // one, or name a table that its query does not join.
    void opened() override { GLO.FILTRADO.clear(); }

    void report()
    {
        // The codes are handed over for checking only when they are in use. A refusal returns
        // before anything is printed and leaves the window open.
        if (!(by_party_ ? may_report({first_, last_}) : may_report({})))
            return;
        // Without a range the condition stays as `opened` left it, empty, and all payers are
        // listed. With 100 and 199 both of those payers are included.
        if (by_party_)
            GLO.FILTRADO = between("FAF.IDTERCERO", first_, last_);
        zolta::RPTFAFPRO();
        complete();
    }

    bool by_party_ = false;
    Text<20> first_, last_;
};

} // namespace
} // namespace zolta::invoicing

void zolta::WINRPTFCT() { invoicing::ControlCriteria{}.run(); }

// Takes its criteria from GLO.F_I, GLO.F_F, GLO.FILTRADO and the module's own YAGENERADO, so a
// caller must set all four first.
void zolta::RPTFAFPRO()
{
    using namespace invoicing;
    // Filled while the listing prints and read by the export, both through references, so it is
    // declared outside the two lambdas and outlives the run of the report.
    std::vector<hvklib::ExportRow> sheet;
    frame::ReportForm form = listing_form(report_name);
    form.export_rows = [&] { export_sheet(sheet); };
    frame::run_report(form, [&](frame::Report& report) {
        report.header(frame::page_heading(title, report_name, listing_width, frame::Paging::number_of_total));
        // The sheet gets its rows from the same pass that prints them, without a second query.
        print_listing(report, credit_payments(), [&](const PaymentLine& payment, const SoldItem& item) {
            sheet.push_back(sheet_row(payment, item));
        });
    });
}
