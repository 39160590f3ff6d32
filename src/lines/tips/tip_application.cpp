// The window that finds the documents whose credit is not billed yet, and adds tips to them.

#include "frame/codes.h"
#include "frame/document_lists.h"
#include "frame/list_rights.h"
#include "frame/module.h"
#include "frame/update_form.h"
#include "lines/tips/tip_spread.h"
#include "platform/muran0.h"
#include "zolta/zolta.h"

namespace zolta::lines {
namespace {

using dicta::Request;

// Opens a window that lists invoices by period, number or receipt, and inserts or deletes tip
// items on the selected one. The searches all end in `list`, which sets the condition of the
// document list and moves its highlight. The item buttons all go through `update_tip`, which
// checks the document, fills the thread's record buffers and opens the tip form. While that form
// is open, a sequel calls `spread_or_report`, which charges the tip to the document's unbilled
// credit or tells the user why it could not.
void refuse_update(const FAIJ& item)
{
    ui::message("No se puede Cambiar " + item.ARTICULO + " Pagos Ya Aplicados", "Items de Factura",
                ui::Icon::information);
}

// Gives the form's sequel its yes or no. A `db::Error` from `spread_tip` ends here as a message
// and false, so it doesn't travel on through the form.
bool spread_or_report(const FACJ& document, const FAIJ& tip, int sign)
{
    try {
        if (spread_tip(document, tip, sign))
            return true;
        // `spread_tip` tests the document again after locking its payments, so this can be reached
        // although `update_tip` found the document fit: another user may have billed the credit
        // while the form was open.
        refuse_update(tip);
    } catch (const db::Error& error) {
        const std::string text = concat(error.code, " ", error.what());
        // The failed statement's own text picks the handler: one that reads from FAIJ goes to
        // `frame::stop`, any other to `frame::warn`.
        error.statement.find("FROM FAIJ") != std::string::npos ? frame::stop(error, text) : frame::warn(error, text);
    }
    return false;
}

class TipApplication : public frame::Screen {
public:
    TipApplication()
        : Screen{"Zolta:BrwFACJProp",
                 {"?LOC:ANO", "?LOC:MES", "?CallLookup", "?LOC:FACTURA", "?LOC:PAGARE", "?Close", "?Help", "?Insert",
                  "?Change", "?Delete"}}
    {}

private:
    bool prepare() override
    {
        // A condition that no row meets, so the list stays empty until a period or a search
        // replaces it.
        lists_.documents.where("1 = 0");
        lists_.documents.order_by("FACTURA");
        lists_.items.update_buttons("?Insert", "?Change", "?Delete");
        return true;
    }

    ui::Window layout() override
    {
        // Only the year is checked on entry. Typing a year or month does not refill the list; the
        // lookup button and the receipt search do that with the values held here.
        const ui::Row heading{
            ui::Entry{"?LOC:ANO", "Periodo :", year_, "s4"}.accept_if([this] { return check_year(); }),
            ui::Entry{"?LOC:MES", "", month_, "s2"},
            ui::Button{"?CallLookup", "...", [this] { choose_period(); }}.width(1).tip("Elegir el periodo"),
            ui::Spacer{},
            ui::Display{"Caja :", GLO.NOMCCJ, "s20"}.strong(),
            ui::Display{"Cajero :", GLO.USJADM, "s30"}.strong()};
        const ui::Tabs searches{
            search_tab("Por Factura",
                       ui::Entry{"?LOC:FACTURA", "&Factura :", number_, "s16"}.on_accept([this] { seek_number(); })),
            search_tab("Por Pagare",
                       ui::Entry{"?LOC:PAGARE", "&Pagare :", receipt_, "s20"}.on_accept([this] { seek_receipt(); }))};
        const ui::Column items{lists_.items.control(4),
                               ui::Row{ui::Spacer{}, update_button("?Insert", "&Insertar", Request::insert).writes(),
                                       update_button("?Change", "&Cambiar", Request::change),
                                       update_button("?Delete", "&Borrar", Request::remove).writes()}};

        return {"Aplicar Propinas",
                ui::Column{ui::Group{"", heading}, searches, lists_.documents.control(8),
                           ui::Row{ui::Group{"Pagos", lists_.payments.control(3)}.stretch(2),
                                   ui::Group{"Items", items}.stretch(3)},
                           ui::Row{ui::Spacer{}, ui::CloseButton{"?Close", "&Salir"}, help_button()}}};
    }

    ui::Control search_tab(std::string title, ui::Control entry)
    {
        return ui::Tab{std::move(title),
                       ui::Row{entry, ui::Display{"Tercero :", lists_.document().RAZ_SOCIAL, "s35"}.strong()}};
    }

    ui::Control update_button(std::string name, std::string text, Request wanted)
    {
        // Inserting needs a selected document, while changing and deleting need a selected item.
        // `update_tip` relies on this when it dereferences the current item. A window opened for
        // viewing disables all three.
        return ui::Button{std::move(name), std::move(text), [=, this] { update_tip(wanted); }}.enabled_when([=, this] {
            return request() != Request::view &&
                   !(wanted == Request::insert ? lists_.documents.empty() : lists_.items.empty());
        });
    }

    void opened() override
    {
        frame::restrict_updates(window(), rights(), {&lists_.items});
        control("?CallLookup").focus();
    }

    // ---- Finding a document ----

    std::optional<CPC> pick_period() { return choose(muran0::SLCCPCG, CPC{.COMPANIA = GLO.CIAUSR, .ANO = year_}); }

    // An empty year passes, so the field can be left blank. An unknown year opens the period
    // lookup, and the entry is accepted only if a period is chosen there; the month is left as it
    // was.
    bool check_year()
    {
        if (year_.empty() || db::exists("CPC WHERE COMPANIA = ? AND ANO = ?", GLO.CIAUSR, year_))
            return true;
        const auto period = pick_period();
        if (period)
            year_ = period->ANO;
        return period.has_value();
    }

    void choose_period()
    {
        if (const auto period = pick_period()) {
            year_ = period->ANO;
            month_ = period->MES;
        }
        // Runs after a cancelled lookup too, so a period already typed in is still listed.
        if (has_period())
            list(of_period());
    }

    bool has_period() const { return !year_.empty() && !month_.empty(); }

    db::Sql of_period(std::string_view receipt = {}) const
    {
        return db::Sql{"ANO = ? AND MES = ? AND", year_, month_} + takes_tips(receipt);
    }

    // Lists with an empty condition, so documents that take no tips can appear as well. The text
    // may stand anywhere in the number: "12" matches both 0120 and 312, and 0120 is highlighted
    // because it sorts first.
    void seek_number() { list({}, db::Sql{"FACTURA LIKE ?", db::containing(number_)}); }

    // With a period set, the list keeps all of that period's documents that take tips, and the
    // receipt only decides which one is highlighted.
    void seek_receipt() { list(of_period(has_period() ? "" : receipt_), of_period(receipt_)); }

    /// Lists the documents of `listed`, with the highlight on the first that is `sought`.
    void list(const db::Sql& listed, const std::optional<db::Sql>& sought = std::nullopt)
    {
        // Sorted by FACTURA like the list itself, so the match is the topmost one; CNSFACJ settles
        // equal numbers. When nothing matches, the list is still refilled, without moving the
        // highlight.
        const auto found =
            sought ? db::first<FACJ>(db::Sql{"WHERE"} + *sought + db::Sql{"ORDER BY FACTURA, CNSFACJ"}) : std::nullopt;
        lists_.documents.where(listed);
        if (found)
            lists_.documents.highlight(*found);
        if (!lists_.documents.empty())
            control("?Browse:1").focus();
    }

    // ---- Its tips ----

    void update_tip(Request wanted)
    {
        // A copy, because the sequel below refers to it for as long as the form is open.
        const FACJ document = lists_.document();
        const FAIJ item = wanted == Request::insert ? FAIJ{} : *lists_.items.current();
        const bool is_tip = wanted == Request::insert || item.IND_PROPINA == tip_mark;
        // The document is tested against the database, not the listed row, which may be out of
        // date. When the rights reduce the request to viewing, the test is skipped, so items that
        // are not tips can still be looked at.
        if (rights().allow(wanted) != Request::view && !(is_tip && takes_tips(document)))
            return refuse_update(item);

        // The form takes no arguments, so the desk, document and item must be in this thread's
        // buffers before the call.
        dicta::buffer<CDJ>() = db::find_or_blank<CDJ>(GLO.CAJA);
        dicta::buffer<FACJ>() = document;
        dicta::buffer<FAIJ>() = item;
        // Taking a tip back reverses its charge: one unit at 5000 adds 5000 to the credit on
        // insertion and subtracts 5000 on deletion.
        const int sign = wanted == Request::insert ? 1 : -1;
        // Must be alive during the call below, and holds references to `document` and `sign`,
        // which are declared earlier and so outlive it.
        const frame::Sequel<FAIJ> spread{[&](const FAIJ& tip) { return spread_or_report(document, tip, sign); }};
        call(wanted, zolta::FRMFAIJPROP);
        lists_.reload();
    }

    Text<4> year_;
    Text<2> month_;
    Text<16> number_;
    Text<20> receipt_;

    frame::DocumentLists lists_{{{"Tercero", &FACJ::IDTERCERO, "s12"},
                                 {"Factura", &FACJ::FACTURA, "s16"},
                                 {"F emision", &FACJ::F_EMISION, "d6."},
                                 {"Total Factura", &FACJ::TOTAL_FRA, "n15.2"},
                                 {"Valor Pagado", &FACJ::VALOR_PAGADO, "n15.2"},
                                 {"Estado", &FACJ::ESTADO, "s1"},
                                 {"Nombre", &FACJ::RAZ_SOCIAL, "s40"},
                                 {"Anulado", &FACJ::ANULADO, "s1"}},
                                frame::payment_columns(),
                                frame::item_columns({{"Consecutivo Contable", &FAIJ::MCPCNS, "s40"}})};
};

} // namespace
} // namespace zolta::lines

// Each call builds a new window, so no period or search text is carried over from the last one.
void zolta::BRWFACJPROP() { lines::TipApplication{}.run(); }
