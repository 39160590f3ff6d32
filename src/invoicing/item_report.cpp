// The item report: the documents in which some articles or concepts were sold, or that some requesters asked for.

#include <set>

#include "frame/codes.h"
#include "frame/module_state.h"
#include "frame/page_heading.h"
#include "invoicing/conditions.h"
#include "invoicing/criteria_screen.h"
#include "invoicing/payment_listing.h"
#include "platform/muran1.h"
#include "platform/muran2.h"
#include "platform/treno.h"
#include "zolta/zolta.h"

namespace zolta::invoicing {
namespace {

constexpr auto report_name = "Zolta:RptFAIJSol";

// The answer is the text of the drop list itself, so the words here and in layout() must stay
// alike. A text that is neither of these two counts as articles.
bool by_concept() { return alike(own::GLO.TPITEMS, "Conceptos"); }
bool by_requester() { return alike(own::GLO.TPITEMS, "Solicitantes"); }

/// Each document once for a third party or a requester, by its first payment of a known form. The parts of a split
/// bill are left out.
std::vector<ListingEntry> documents_with_items()
{
    // Articles and concepts are grouped by the third party of the item line, requesters by the
    // line's own requester. The same column gives the code of each entry and finds its name in
    // PRO.
    const std::string group = by_requester() ? "FAIJ.SOLICITANTE" : "FAIJ.IDTERCERO";
    // The inner query gives the smallest CNSFAF whose form exists in FPF, or 0 when the document
    // has none. The text ends in AND, so a condition has to follow it.
    const db::Sql selection{
        concat("SELECT ", group,
               ", COALESCE(PRO.RAZONSOCIAL, ''),"
               " (SELECT COALESCE(MIN(FAF.CNSFAF), 0) FROM FAF JOIN FPF"
               "  ON FPF.FORMAPAGO = FAF.FORMAPAGO WHERE FAF.CNSFACJ = FACJ.CNSFACJ), FACJ.FACTURA"
               " FROM FACJ JOIN FAIJ ON FAIJ.CNSFACJ = FACJ.CNSFACJ LEFT JOIN PRO ON PRO.IDTERCERO = ",
               group, " WHERE FACJ.CNSFACJ_DIV = '' AND")};

    std::vector<ListingEntry> entries;
    std::set<std::pair<Text<20>, int>> listed;
    // The join gives one row for each item line: a document with three matching lines gives three
    // rows with the same code and payment, and only the first enters the set and the list. Payment
    // 0 is dropped. Under requesters, a document whose lines have two requesters is listed once
    // for each.
    for (const auto& [code, name, payment, number] : db::rows<Text<20>, Text<60>, int, Text<16>>(
             selection + invoiced_documents() + and_handed_condition() +
             db::Sql{"ORDER BY FAIJ.IDTERCERO, FAIJ.ARTICULO, FAIJ.SOLICITANTE, FAIJ.CNSFAIJ"}))
        if (payment != 0 && listed.emplace(code, payment).second)
            entries.push_back({code, name, payment, number});
    return entries;
}

class ItemCriteria : public CriteriaScreen {
public:
    ItemCriteria()
        : CriteriaScreen{"Zolta:WinRptFaij",
                         {"?GLO:F_I", "?Button5", "?GLO:F_F", "?Button6", "?loc:prod", "?Button3", "?loc:proh",
                          "?Button4", "?Glo:Desde", "?CallLookup", "?Glo:Hasta", "?CallLookup:2", "?OkButton",
                          "?Close"}}
    {}

private:
    bool prepare() override
    {
        clear_criteria();
        own::GLO.TPITEMS = "Conceptos";
        desk_ = db::find_or_blank<CDJ>(GLO.CAJA);
        return true;
    }

    ui::Window layout() override
    {
        return {"Informe por Items ",
                ui::Column{
                    ui::Label{"Facturas emitidas"}.large(),
                    ui::DropList{
                        "?GLO:TPITEMS", "Tipo de Items :", own::GLO.TPITEMS, {"Articulo", "Conceptos", "Solicitantes"}},
                    ui::Group{"Fechas", issue_dates()},
                    ui::Group{"Items", code_range(item_entry("?loc:prod", "Desde :", first_, "?Button3"),
                                                  item_entry("?loc:proh", "Hasta :", last_, "?Button4"))},
                    ui::Group{"Caja", desk_range([this](const Value& code) { take_desk(code); })},
                    ui::Row{ui::Spacer{}, ui::Button{"?OkButton", "Aceptar", [this] { report(); }}.as_default(),
                            ui::CloseButton{"?Close", "Salir"}}}};
    }

    void closed() override
    {
        clear_criteria();
        own::GLO.TPITEMS.clear();
    }

    /// Emptying it opens the selection, as an unknown code does.
    ui::Control item_entry(std::string name, std::string prompt, Text<20>& code, std::string button)
    {
        // The lambdas keep a reference to the code, so it must outlive the window, as first_ and
        // last_ do.
        return ui::Entry{std::move(name), std::move(prompt), code, "s20"}
            .lookup(
                std::move(button), [this, &code] { return choose_item(code); },
                [this, &code] { return is_known(code); })
            .accept_if([this, &code] { return !code.empty() || choose_item(code); });
    }

    /// Its warehouse holds the articles from now on. A code that is not a desk leaves the one before.
    void take_desk(const Value& code)
    {
        if (const auto desk = code.empty() ? std::nullopt : db::find<CDJ>(code))
            desk_ = *desk;
    }

    bool is_known(const Text<20>& code) const
    {
        if (by_concept())
            return db::find<CPJ>(code).has_value();
        if (by_requester())
            return db::find<FUN>(code).has_value();
        // An article is found by company and warehouse as well as code, so the same code can be
        // known for one desk and unknown for another.
        return db::find<ART>(GLO.CIAUSR, desk_.BODEGA, code).has_value();
    }

    bool choose_item(Text<20>& code)
    {
        // Copies the key of the chosen record into the entry. Leaving the selection without a
        // choice keeps the code as it was and gives false, which refuses the entry.
        const auto take = [&](const auto& chosen, auto field) {
            if (chosen)
                code = (*chosen).*field;
            return chosen.has_value();
        };
        if (by_concept())
            return take(choose(muran2::BRWCPJ, CPJ{.CPTCDJ = code}), &CPJ::CPTCDJ);
        if (by_requester())
            return take(choose(muran1::SLCFUN, FUN{.IDFUNCIONARIO = code}), &FUN::IDFUNCIONARIO);
        dicta::buffer<CDJ>() = desk_;
        return take(choose(zolta::SLCARTRLP, ART{.COMPANIA = GLO.CIAUSR, .BODEGA = desk_.BODEGA, .ARTICULO = code}),
                    &ART::ARTICULO);
    }

    std::string condition() const
    {
        if (by_requester())
            return between("FAIJ.SOLICITANTE", first_, last_);
        // Concepts and articles share the column FAIJ.ARTICULO and are told apart by TIPO_P alone;
        // without it a range of concept codes would also take articles with codes inside it.
        return concat("FAIJ.TIPO_P = ", treno::FNSQLFMT(by_concept() ? item_kind::cash_concept : item_kind::article),
                      " AND ", between("FAIJ.ARTICULO", first_, last_));
    }

    void report()
    {
        if (!may_report({first_, last_, own::GLO.DESDE, own::GLO.HASTA}))
            return;
        // RPTFAIJSOL takes no arguments: the condition reaches it through GLO.FILTRADO and the
        // kind of item through TPITEMS, so both must be set before the call.
        GLO.FILTRADO = condition();
        zolta::RPTFAIJSOL();
        complete();
    }

    CDJ desk_; // the working one, or the last chosen in "Caja": its warehouse has the articles
    Text<20> first_, last_;
};

} // namespace
} // namespace zolta::invoicing

void zolta::WINRPTFAIJ() { invoicing::ItemCriteria{}.run(); }

void zolta::RPTFAIJSOL()
{
    using namespace invoicing;
    // The query runs inside the callback, where by_requester() still reads TPITEMS; closed()
    // clears it, so the report has to run while the window is open.
    frame::run_report(listing_form(report_name), [](frame::Report& report) {
        report.header(frame::page_heading("Informe por Items de Solicitantes", report_name, listing_width));
        print_listing(report, documents_with_items());
    });
}
