// Moving closed documents to another third party. Their commitments, vouchers and ledger entries keep the former one.

#include "frame/codes.h"
#include "frame/controls.h"
#include "frame/module.h"
#include "invoicing/criteria_screen.h"
#include "zolta/zolta.h"

namespace zolta::invoicing {
namespace {

std::vector<FACJ> closed_documents(std::string_view third_party, Date first, Date last)
{
    return db::select<FACJ>("WHERE IDTERCERO = ? AND F_EMISION BETWEEN ? AND ? AND ESTADO = ? AND ANULADO <> ?"
                            " ORDER BY CAJA, FACTURA, CNSFACJ",
                            third_party, first, last, document_state::closed, annulled_mark);
}

/// False when somebody has deleted, annulled or moved the document since it was listed.
bool hand_over(const FACJ& listed, const PRO& party)
{
    // The row is read again under a lock, so that the checks and the updates below work on the
    // same state; the listed copy serves only for the key and the former third party.
    auto document = db::lock<FACJ>(listed.CNSFACJ);
    if (!document || is_annulled(*document) || document->IDTERCERO != listed.IDTERCERO)
        return false;
    document->IDTERCERO = party.IDTERCERO;
    document->RAZ_SOCIAL = party.RAZONSOCIAL;
    // Only these two columns are written, so the rest of the row stays as others left it.
    db::update(*document, &FACJ::IDTERCERO, &FACJ::RAZ_SOCIAL);
    // Items and payments carry a third party of their own, which has to follow: the item report
    // groups by that of the items, and the discount of a payment is looked up by that of the
    // payment.
    db::execute("UPDATE FAIJ SET IDTERCERO = ? WHERE CNSFACJ = ?", party.IDTERCERO, listed.CNSFACJ);
    db::execute("UPDATE FAF SET IDTERCERO = ? WHERE CNSFACJ = ?", party.IDTERCERO, listed.CNSFACJ);
    return true;
}

class ThirdPartyChange : public CriteriaScreen {
public:
    ThirdPartyChange()
        : CriteriaScreen{"Zolta:WinChgFACJ",
                         {"?LOC:IDTERCERO", "?CallLookup", "?LOC:F_I", "?Button6", "?LOC:F_F", "?Button7",
                          "?LOC:CHG_IDTERCERO", "?CallLookup:2", "?Button8", "?Button4", "?Button5", "?Ok", "?Close"}}
    {}

private:
    ui::Window layout() override
    {
        const auto has_rows = [this] { return !documents_.empty(); };
        return {
            "Cambio de Tercero en Facturas de Caja",
            ui::Column{
                ui::Group{"", ui::Form{party_entry("?LOC:IDTERCERO", "Tercero :", former_, "?CallLookup"),
                                       ui::Row{frame::range_start({"?LOC:F_I", "Desde :", first_, "?Button6"}, last_),
                                               frame::date_entry("?LOC:F_F", "Hasta :", last_, "?Button7"),
                                               ui::Button{"?Button8", "Filtrar", [this] { filter(); }}.as_default()},
                                       party_entry("?LOC:CHG_IDTERCERO", "Cambiar Por :", new_, "?CallLookup:2")}},
                ui::Tabs{ui::Tab{"Facturas", documents_.control(12)}},
                ui::Row{ui::Button{"?Button4", "Desmarcar", [this] { documents_.unmark_all(); }}.enabled_when(has_rows),
                        ui::Button{"?Button5", "Invertir Marcas", [this] { documents_.invert_marks(); }}.enabled_when(
                            has_rows),
                        ui::Display{"Nro Facturas . ", [this] { return documents_.size(); }, "n7"}.strong().width(4),
                        ui::Progress{progress_},
                        ui::Button{"?Ok", "Aceptar", [this] { change(); }}.writes().enabled_when(
                            [this] { return documents_.any_marked(); }),
                        ui::CloseButton{"?Close", "Salir"}}}};
    }

    void filter()
    {
        // list() gives false after it has warned of an error, so the user does not get a second
        // message. Missing criteria give true, and the message then comes if the list is empty.
        if (list() && documents_.empty())
            ui::message("No Existen Registros", "Filtrado", ui::Icon::information);
    }

    /// Criteria that make no range leave the list as it is. False when the documents could not be read.
    bool list()
    {
        if (former_.code.empty() || first_.empty() || last_.empty())
            return true;
        if (first_ > last_) {
            ui::message("Fecha Inicial Mayor a la Final", "Revise", ui::Icon::information);
            return true;
        }
        try {
            documents_.assign(closed_documents(former_.code, first_, last_));
            return true;
        } catch (const db::Error& error) {
            // Rows of the earlier criteria must not stay under the new ones, where they could be
            // marked and changed.
            documents_.assign({});
            frame::warn(error, error.what());
            return false;
        }
    }

    void change()
    {
        // Only an empty code is caught here. An unknown one is found in hand_over_marked(), which
        // then gives 0 and so the message that nothing was done.
        if (new_.code.empty()) {
            ui::message("Digite el Codigo del Tercero a Cambiar", "Revise", ui::Icon::information);
            return control("?LOC:CHG_IDTERCERO").focus();
        }
        // One changed document is enough: with 5 marked and 2 refused by hand_over(), the count is
        // 3 and the change is announced as made.
        if (hand_over_marked() > 0)
            ui::message("Cambio Realizado", "Cambio de Tercero", ui::Icon::warning);
        else
            ui::message("Proceso no Realizado", "Cambio de Tercero", ui::Icon::error);
        progress_ = 0;
        // Read again because the changed documents no longer belong to the former third party.
        list();
    }

    /// The number of documents changed.
    int hand_over_marked()
    try {
        // One transaction for all the marked documents: an error leaves through the handler
        // without reaching the commit. The transaction is destroyed on the way there, before the
        // warning is shown.
        db::Transaction transaction;
        const auto party = db::find<PRO>(new_.code);
        if (!party)
            return 0;
        const std::vector<FACJ> marked = documents_.marked();
        int changed = 0;
        for (int done = 0; const FACJ& document : marked) {
            // True adds 1 and false 0; a refused document does not hold back the others.
            changed += hand_over(document, *party);
            progress_ = 100 * share(++done, marked.size());
            ui::show_progress();
        }
        transaction.commit();
        return changed;
    } catch (const db::Error& error) {
        frame::warn(error, error.what());
        return 0;
    }

    Party former_, new_;
    Date first_, last_;
    double progress_ = 0;
    // The balance is worked out for display: 100 invoiced and 60 paid show 40.
    ui::MarkingList<FACJ> documents_{
        "?List",
        {{"", [](const FACJ&) { return ""; }, "s1"},
         {"Tercero", &FACJ::IDTERCERO, "s20"},
         {"Caja", &FACJ::CAJA, "s10"},
         {"Nro Factura", &FACJ::FACTURA, "s20"},
         {"Fecha", &FACJ::F_EMISION, "d6."},
         {"Valor", &FACJ::TOTAL_FRA, "n17.2"},
         {"Pagado", &FACJ::VALOR_PAGADO, "n18.2"},
         {"Saldo", [](const FACJ& each) { return each.TOTAL_FRA - each.VALOR_PAGADO; }, "n18.2"}}};
};

} // namespace
} // namespace zolta::invoicing

void zolta::WINCHGFACJ() { invoicing::ThirdPartyChange{}.run(); }
