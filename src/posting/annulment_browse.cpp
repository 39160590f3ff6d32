/*
 * Lists the documents of a date range that can still be annulled, with the payments and items of
 * the highlighted one, and opens the annulment window on it. The range must be in GLO.F_I and
 * GLO.F_F before the screen runs, because the list's condition is built from them. The searches
 * only move the highlight within that list. The chosen document travels to the window in the
 * shared FACJ buffer, and the list is read again afterwards.
 */
#include "frame/codes.h"
#include "frame/document_lists.h"
#include "frame/module_state.h"
#include "frame/screen.h"
#include "zolta/zolta.h"

namespace zolta::posting {
namespace {

class AnnulmentBrowse : public frame::Screen {
public:
    AnnulmentBrowse() : Screen{"Zolta:BrwFACJAnula", {"?LOC:FACTURA", "?LOC:PAGARE", "?Close", "?Help", "?Button3"}} {}

private:
    bool prepare() override
    {
        lists_.documents.where(annullable());
        lists_.documents.order_by("FACTURA");
        lists_.documents.select_button("?Button3");
        lists_.on_select([this] {
            // A document whose CAJA has no CDJ row shows a blank desk name instead of failing.
            desk_name_ = db::find_or_blank<CDJ>(lists_.document().CAJA).DESCRIPCION;
            own::GLO.NOMBREPAC = lists_.document().RAZ_SOCIAL;
        });
        return true;
    }

    // The list and the searches share this condition, so a search cannot land on a document
    // outside the list's terms. BETWEEN takes in both end dates, and a document marked as annulled
    // drops out at the next reload.
    static db::Sql annullable()
    {
        return {"F_EMISION BETWEEN ? AND ? AND ANULADO <> ? AND ESTADO IN (?, ?)",
                GLO.F_I,
                GLO.F_F,
                annulled_mark,
                document_state::complete,
                document_state::closed};
    }

    ui::Window layout() override
    {
        return {"Anulación Recibos / Facturas de Caja",
                ui::Column{
                    heading(), lists_.documents.control(7).stretch(3),
                    ui::Row{ui::Column{searches(), party()}, ui::Group{"Pagos", lists_.payments.control(3)}}.stretch(2),
                    ui::Group{"Items", lists_.items.control(4)}.stretch(2),
                    ui::Row{help_button(), ui::Spacer{},
                            ui::Button{"?Button3", "Anular", [this] { annul(); }}.as_default().writes().enabled_when(
                                [this] { return !lists_.documents.empty(); }),
                            ui::CloseButton{"?Close", "&Salir"}}}};
    }

    ui::Control heading()
    {
        return ui::Group{"", ui::Row{ui::Display{"", GLO.NOMCCJ, "s20"}.strong(),
                                     ui::Display{"Caja :", desk_name_, "s30"}.strong(),
                                     ui::Display{"Cajero :", GLO.USJADM, "s30"}.strong(), ui::Spacer{},
                                     ui::Display{"", GLO.FEC_APERT, "d6."}.strong()}};
    }

    ui::Control searches()
    {
        const auto by_number = [this] { search({"FACTURA LIKE ?", db::containing(number_)}); };
        // The subquery refers to the outer FACJ row, so a document with several matching FAF rows
        // is still found once.
        const auto by_receipt = [this] {
            search({"EXISTS (SELECT 1 FROM FAF WHERE FAF.CNSFACJ = FACJ.CNSFACJ AND FAF.N_CBTE LIKE ?)",
                    db::ending_with(receipt_)});
        };
        return ui::Tabs{ui::Tab{"Por Factura",
                                ui::Form{ui::Entry{"?LOC:FACTURA", "Factura :", number_, "s16"}.on_accept(by_number)}},
                        ui::Tab{"Por Pagare",
                                ui::Form{ui::Entry{"?LOC:PAGARE", "Pagare :", receipt_, "s20"}.on_accept(by_receipt)}}};
    }

    ui::Control party()
    {
        return ui::Form{ui::Display{"Tercero :", lists_.document().RAZ_SOCIAL, "s35"}.strong().width(30)};
    }

    /// Highlights the first listed document that meets `condition`; the list stays whole.
    void search(const db::Sql& condition)
    {
        // CNSFACJ settles which comes first among documents with the same FACTURA. Without a match
        // the highlight stays where it was.
        if (const auto found = db::first<FACJ>(db::Sql{"WHERE"} + annullable() + db::Sql{"AND"} + condition +
                                               db::Sql{"ORDER BY FACTURA, CNSFACJ"}))
            lists_.documents.highlight(*found);
    }

    void annul()
    {
        // annullable() reads GLO.F_I again at each search. With a range of 1 to 31 March and an
        // accounting date of 15 March left in it, later searches would miss the documents of 1 to
        // 14 March.
        const Date range_start = GLO.F_I; // the annulment window takes it for its accounting date
        // The annulment window copies its document from this buffer while it is being constructed,
        // so the buffer has to be filled before the call.
        dicta::buffer<FACJ>() = lists_.document();
        zolta::WINFACJANULA();
        GLO.F_I = range_start;
        lists_.reload();
    }

    frame::DocumentLists lists_{{{"Tercero", &FACJ::IDTERCERO, "s12"},
                                 {"Factura", &FACJ::FACTURA, "s16"},
                                 {"F emision", &FACJ::F_EMISION, "d6."},
                                 {"Total Factura", &FACJ::TOTAL_FRA, "n-15.2"},
                                 {"Valor Pagado", &FACJ::VALOR_PAGADO, "n-15.2"},
                                 {"Estado", &FACJ::ESTADO, "s1"},
                                 {"Consecutivo", &FACJ::CNSFACJ, "n9"},
                                 {"Razón Social", &FACJ::RAZ_SOCIAL, "s40"},
                                 {"Anulado", &FACJ::ANULADO, "s1"}},
                                frame::payment_columns(),
                                frame::item_columns({{"Consecutivo Contable", &FAIJ::MCPCNS, "s40"}})};
    Text<30> desk_name_;
    Text<16> number_;
    Text<20> receipt_;
};

} // namespace
} // namespace zolta::posting

void zolta::BRWFACJANULA() { posting::AnnulmentBrowse{}.run(); }
