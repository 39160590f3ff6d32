// "Seleccionar Facturas": the choice of a document issued from GLO.F_I to GLO.F_F.
#include "documents/queries/document_query.h"
#include "frame/codes.h"
#include "zolta/zolta.h"

namespace zolta::documents {
namespace {

// Zero stands for no colour of its own, which leaves the cell as the list draws it.
unsigned red_when_annulled(const FACJ& document) { return is_annulled(document) ? ui::behind | 0xFF6B6B : 0; }

// Works both as a plain query and as a chooser. Called with a select request it starts on the
// primed document and offers the "Seleccionar" button; otherwise that button stays hidden.
// Searches move the highlight inside the range of dates and leave the rest of the list in view.
class DocumentSelection : public DocumentQuery {
public:
    DocumentSelection()
        : DocumentQuery{
              "Zolta:SlcFACJItems",
              {"?Select", "?LOC:FACTURA", "?LOC:TERCERO", "?LOC:RAZ_SOCIAL", "?LOC:PAGARE", "?Close", "?Help"},
              {{{"Factura", &FACJ::FACTURA, "s16", red_when_annulled},
                {"Tercero", &FACJ::IDTERCERO, "s12"},
                {"F emision", &FACJ::F_EMISION, "d6."},
                {"Total Factura", &FACJ::TOTAL_FRA, "n15.2"},
                {"Valor Pagado", &FACJ::VALOR_PAGADO, "n15.2"},
                {"Estado", &FACJ::ESTADO, "s1"},
                {"Razón Social", &FACJ::RAZ_SOCIAL, "s60"},
                {"Anulado", &FACJ::ANULADO, "s1"}},
               frame::payment_columns(),
               frame::item_columns({{"Consecutivo", &FAIJ::MCPCNS, "s40"}})}}
    {}

private:
    bool prepare() override
    {
        // Split documents are left out from the start, while annulled ones are still listed, in
        // red, until the first search. The condition goes in before the highlight is placed below.
        lists_.documents.where(in_range_ + db::Sql{"AND ESTADO <> ?", document_state::split});
        // Gives the list and the search their first order, that of the tab numbered 0, "FACTURA".
        follow_tab();
        // The primed document matters only to a caller that wants one back, such as the entries of
        // a number that open this window.
        if (selects())
            lists_.documents.highlight(primed_);
        return true;
    }

    ui::Window layout() override
    {
        // The button belongs to the layout in either case and asks selects() whether it shows.
        const ui::Control select =
            select_button("?Select", "&Seleccionar", lists_.documents).visible_when([this] { return selects(); });
        return {"Seleccionar Facturas",
                ui::Column{heading(ui::Display{"Tercero :", lists_.document().RAZ_SOCIAL, "s60"}),
                           ui::Row{ui::Column{searches(), lists_.documents.control(10)}.stretch(3),
                                   ui::Tabs{ui::Tab{"Pagos", lists_.payments.control(6)}}.stretch(2)}
                               .stretch(2),
                           ui::Tabs{ui::Tab{"Items", lists_.items.control(5)}},
                           ui::Row{ui::Spacer{}, select, ui::CloseButton{"?Close", "&Salir"}, help()}}};
    }

    ui::Control searches()
    {
        // The tabs stand in the order of the array in follow_tab(), which is indexed by tab_.
        // Numbers and third parties are matched by their ending, so "123" finds "000123"; the name
        // is matched anywhere within it.
        return ui::Tabs{
            search_tab("Por Factura", {"?LOC:FACTURA", "Factura :", number_, "s16"},
                       [this] { search("FACTURA LIKE ?", db::ending_with(number_)); }),
            search_tab("Por Tercero", {"?LOC:TERCERO", "Tercero :", third_party_, "s16"},
                       [this] { search("IDTERCERO LIKE ?", db::ending_with(third_party_)); }),
            search_tab("Por Razon Social", {"?LOC:RAZ_SOCIAL", "Razón Social :", name_, "s50"},
                       [this] { search("RAZ_SOCIAL LIKE ?", db::containing(name_)); }),
            search_tab("Por Pagare", {"?LOC:PAGARE", "Pagare :", voucher_, "s20"},
                       [this] {
                           // The voucher number is kept with the payments, so the term looks for
                           // one matching FAF row of the document. EXISTS yields a document once,
                           // even when several of its payments match.
                           search("EXISTS (SELECT 1 FROM FAF WHERE FAF.CNSFACJ = FACJ.CNSFACJ AND N_CBTE LIKE ?)",
                                  db::ending_with(voucher_));
                       })}
            .current(tab_)
            .on_accept([this] { follow_tab(); });
    }

    /// "Por Pagare" has no order of its own.
    void follow_tab()
    {
        // There are three orders for four tabs. The test of the size keeps tab 3 from reading
        // beyond the array, and the list then stays in the order of the tab that was open before.
        // A tab with an order of its own has to stand before those without.
        constexpr std::array orders{"FACTURA", "IDTERCERO, CAJA", "RAZ_SOCIAL, CAJA"};
        if (tab_ < std::ssize(orders))
            order_by(orders[tab_]);
    }

    /// From the first search on, the documents in state "A" are left out too.
    void search(std::string_view term, const std::string& pattern)
    {
        // This is a copy, taken before the list gets its new condition, because that may change
        // which document is highlighted. The search must start from where the user was.
        const FACJ highlighted = lists_.document();
        // The same condition serves the list and the search, so a match is a document that the
        // list can show. The term is added for the search alone.
        const db::Sql listed = in_range_ + db::Sql{"AND ESTADO NOT IN (?, ?)", annulled_mark, document_state::split};
        lists_.documents.where(listed);
        highlight_nearest(listed + db::Sql{concat("AND ", term), pattern}, highlighted);
    }

    bool selects() const { return request() == dicta::Request::select; }

    // The name comes straight from the document here, as it does in this window's heading.
    Text<25> highlighted_name() const override { return lists_.document().RAZ_SOCIAL; }

    // Copied while the window is being constructed, so later changes to the shared buffer don't
    // alter which document is highlighted first.
    const FACJ primed_ = dicta::buffer<FACJ>();
    // The range is fixed at construction: GLO.F_I and GLO.F_F must be set before the window is
    // created, and changing them afterwards doesn't move it. A date left empty leaves that end
    // open.
    const db::Sql in_range_ = within("F_EMISION", GLO.F_I, GLO.F_F);
    Text<16> number_, third_party_;
    Text<50> name_;
    Text<20> voucher_;
};

} // namespace
} // namespace zolta::documents

void zolta::SLCFACJITEMS() { documents::DocumentSelection{}.run(); }
