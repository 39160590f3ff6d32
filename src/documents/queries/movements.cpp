// "Movimientos de Caja": every document of every desk and date, to be read only.
#include "documents/queries/document_query.h"
#include "frame/codes.h"
#include "zolta/zolta.h"

namespace zolta::documents {
namespace {

using frame::ListedPayment;

// Split documents are marked here because this window lists them, unlike the selection window,
// which filters them out.
unsigned yellow_when_split(const FACJ& document)
{
    return document.ESTADO == document_state::split ? ui::behind | 0xFFEB3B : 0;
}

// Sets no condition on its list and has no button that chooses, so it differs from the selection
// window in scope as well as in use. Two of its searches seek in the list's order, and the third
// looks for a part of the number. The totals under the three lists come from lists_.
class Movements : public DocumentQuery {
public:
    // The names in the second argument are those that the controls carry in layout(), searches()
    // and the base class, so renaming one calls for a change in both places.
    Movements()
        : DocumentQuery{"Zolta:SlcFAC",
                        {"?FACJ:IDTERCERO", "?FACJ:CAJA", "?FACJ:FACTURA", "?loc:total_p", "?loc:saldo", "?Close",
                         "?Help", "?loc:total_i"},
                        {{{"Tercero", &FACJ::IDTERCERO, "s12"},
                          {"Factura", &FACJ::FACTURA, "s16", yellow_when_split},
                          {"F emision", &FACJ::F_EMISION, "d6."},
                          {"Total Factura", &FACJ::TOTAL_FRA, "n15.2"},
                          {"Valor Pagado", &FACJ::VALOR_PAGADO, "n15.2"}},
                         {{"Pago", &ListedPayment::FORMAPAGO, "s10"},
                          {"Descripcion", frame::payment_description, "s20"},
                          {"Valor", &ListedPayment::VALOR, "n-13.2"},
                          {"Apertura", &ListedPayment::FEC_APERT, "d6."},
                          {"Caja", &ListedPayment::CAJA, "s4"},
                          {"Turno", &ListedPayment::TURNO, "s2"},
                          {"Comprobante Número :", &ListedPayment::N_CBTE, "s16"}}}}
    {
        // The list needs an order before it is first shown. tab_ is 0 at this point, so it starts
        // by third party and desk. The call stands in the body because the base class, with its
        // list, is complete by then.
        follow_tab();
    }

private:
    ui::Window layout() override
    {
        // Builds a figure aligned to the right under its list. The source is a function and not a
        // value, so the figure can be asked for again when another document is highlighted.
        const auto figure = [](const char* name, const char* prompt, ui::Source source) {
            return ui::Row{ui::Spacer{}, ui::Display{prompt, std::move(source), "n-15.2"}.named(name).strong()};
        };
        // The balance stands under the documents, since it belongs to the highlighted one; the
        // totals of payments and items stand under their own lists.
        const ui::Column documents{searches(), lists_.documents.control(9),
                                   figure("?loc:saldo", "Saldo :", [this] { return lists_.balance(); })};
        const ui::Column payments{lists_.payments.control(6),
                                  figure("?loc:total_p", "Total Pagos...", [this] { return lists_.payments_total(); })};
        const ui::Column items{lists_.items.control(5),
                               figure("?loc:total_i", "Total...", [this] { return lists_.items_total(); })};
        // The heading binds to lists_.name(), the same source that highlighted_name() uses, so the
        // window and GLO.NOMBREPAC agree.
        return {"Movimientos de Caja",
                ui::Column{heading(ui::Display{"Tercero :", lists_.name(), "s30"}),
                           ui::Row{documents.stretch(4), ui::Tabs{ui::Tab{"Pagos", payments}}.stretch(5)}.stretch(3),
                           ui::Tabs{ui::Tab{"Items", items}}.stretch(2),
                           ui::Row{ui::Spacer{}, ui::CloseButton{"?Close", "&Salir"}, help()}}};
    }

    ui::Control searches()
    {
        // A number can be found by any part of it: "45" matches "1450". Such a match may lie
        // anywhere in the order, so this tab searches from the highlighted document onwards, and
        // back if need be, instead of seeking a place.
        const auto by_number = [this] {
            highlight_nearest({"FACTURA LIKE ?", db::containing(sought_.FACTURA)}, lists_.document());
        };
        // The first two tabs seek by the column that leads their order in follow_tab(): IDTERCERO
        // for tab 0 and CAJA for tab 1. Keep the entry and the order of a tab in step when
        // changing either.
        return ui::Tabs{search_tab("Por Tercero", {"?FACJ:IDTERCERO", "Tercero :", sought_.IDTERCERO, "s20"},
                                   [this] { lists_.documents.seek_typed(sought_.IDTERCERO); }),
                        search_tab("Por Caja", {"?FACJ:CAJA", "Caja :", sought_.CAJA, "s4"},
                                   [this] { lists_.documents.seek_typed(sought_.CAJA); }),
                        search_tab("Por Factura", {"?FACJ:FACTURA", "Factura:", sought_.FACTURA, "s16"}, by_number)}
            .current(tab_)
            .on_accept([this] { follow_tab(); });
    }

    // One order for each tab, in the same sequence. at() throws if tab_ has no entry, so a new tab
    // needs an order here, unlike in the selection window, where the last tab goes without.
    void follow_tab() { order_by(std::array{"IDTERCERO, CAJA", "CAJA, F_EMISION", "FACTURA"}.at(tab_)); }

    Text<25> highlighted_name() const override { return lists_.name(); }

    // Holds only what the user types in the three entries. It is not a document read from the
    // database, and its other fields stay unused.
    FACJ sought_;
};

} // namespace
} // namespace zolta::documents

void zolta::SLCFAC() { documents::Movements{}.run(); }
