/*
 * Moves the items of other open documents into one target document and retires the emptied
 * sources. The window copies the target from the record buffer when it is built, fills its list
 * through candidates_for on opening, and hands the chosen rows to merge. That function locks all
 * the documents, tests them again, copies and marks source by source, and commits once at the end.
 * The list may be stale by then, so the rows on screen only name the sources.
 */
#include "counter/documents.h"
#include "frame/codes.h"
#include "frame/controls.h"
#include "frame/screen.h"
#include "ledger/document_totals.h"
#include "lines/line_rules.h"
#include "runtime/ui/mover.h"
#include "zolta/zolta.h"

namespace zolta::counter {
namespace {

/// A merge deletes payments, and one that has its receipt number may never be deleted.
std::vector<FACJ> candidates_for(const FACJ& target)
{
    // A payment without a number, empty or null, does not rule a document out: the comparison with
    // '' holds for neither. mark_merged deletes such payments later.
    return db::select<FACJ>("WHERE CAJA = ? AND ESTADO = ? AND ANULADO <> ? AND CNSFACJ <> ? "
                            "AND EXISTS (SELECT 1 FROM FAIJ WHERE FAIJ.CNSFACJ = FACJ.CNSFACJ) "
                            "AND NOT EXISTS (SELECT 1 FROM FAF WHERE FAF.CNSFACJ = FACJ.CNSFACJ AND FAF.N_CBTE > '') "
                            "ORDER BY FACTURA, CNSFACJ",
                            GLO.CAJA, document_state::open, annulled_mark, target.CNSFACJ);
}

/// Always in the order of their keys, so that two workstations cannot each wait for the other.
void lock_all(std::vector<FACJ> documents, const FACJ& target)
{
    // The list is taken by value, so sorting it and adding the target leave the caller's order
    // alone. Sources 9 and 4 with target 7 are locked as 4, 7, 9.
    documents.push_back(target);
    std::ranges::sort(documents, {}, &FACJ::CNSFACJ);
    for (const FACJ& document : documents)
        db::lock<FACJ>(document.CNSFACJ);
}

/// The copies alone carry the movement, the ledger voucher and the cash voucher from now on. Gives their number.
std::size_t copy_items(const FACJ& source, const FACJ& target)
{
    std::vector<FAIJ> items = db::select<FAIJ>("WHERE CNSFACJ = ? ORDER BY ARTICULO, ITEM_F", source.CNSFACJ);
    // Asked anew for each source, after the copies of the one before are inserted, so numbering
    // runs on: if 4 is next, three items become 4, 5 and 6.
    int number = lines::next_item_number(target);
    for (FAIJ& copy : items) {
        copy.CNSFACJ = target.CNSFACJ;
        copy.ITEM_F = number++;
        db::insert(copy);
    }
    // Must follow the reading of the items above. Blanked earlier, the references would be missing
    // from the copies too.
    db::execute("UPDATE FAIJ SET NROINVENT = '', MCPCNS = '', CNSCIG = '' WHERE CNSFACJ = ?", source.CNSFACJ);
    return items.size();
}

void mark_merged(FACJ source)
{
    db::execute("DELETE FROM FAF WHERE CNSFACJ = ?", source.CNSFACJ);
    source.ESTADO = document_state::merged;
    source.VALOR_PAGADO = 0;
    db::update(source, &FACJ::ESTADO, &FACJ::VALOR_PAGADO);
}

/// Passes over the sources that can no longer be merged. False when the target itself is no longer open.
bool merge(const std::vector<FACJ>& sources, const FACJ& target)
{
    db::Transaction transaction;
    lock_all(sources, target);
    // Comes after the locks, so the state tested here is the one the merge works on.
    auto merged = lock_open(target);
    if (!merged)
        return false;

    std::size_t copied = 0;
    for (const FACJ& chosen : sources) {
        const auto source = db::find<FACJ>(chosen.CNSFACJ);
        // The same tests as for the list, now on the row read under lock: since the window opened,
        // another desk may have closed the document or numbered a payment. Only this source is
        // skipped.
        if (!source || !is_open(*source) || db::exists("FAF WHERE CNSFACJ = ? AND N_CBTE > ''", source->CNSFACJ))
            continue;
        copied += copy_items(*source, target);
        mark_merged(*source);
    }
    // When nothing was copied the transaction ends without a commit, and the result is still true.
    if (copied > 0) {
        ledger::store_total(*merged);
        transaction.commit();
    }
    return true;
}

class MergeWindow : public frame::Screen {
public:
    MergeWindow() : Screen{"Zolta:WinUnir", {"?Button4", "?Button5", "?Button6", "?Button7", "?Close", "?Button3"}} {}

private:
    ui::Window layout() override
    {
        const ui::Row target{ui::Display{"", target_.FACTURA, "s20"}.width(8).large(),
                             ui::Display{"", target_.IDTERCERO, "s20"}.width(10),
                             ui::Display{"", target_.RAZ_SOCIAL, "s60"}.strong()};
        return {
            "Unir Cuentas",
            ui::Column{frame::desk_heading("Caja"), ui::Group{"Unir en la Factura :   ", target},
                       documents_.control("Facturas que se pueden Unir", "Facturas para Procesar Union",
                                          {"?Button4", "?Button5", "?Button6", "?Button7"}),
                       ui::Row{ui::Progress{GLO.TREG}.width(30).stretch(0), ui::Spacer{},
                               ui::Button{"?Button3", "Unir", [this] { confirm_and_merge(); }}.as_default().writes(),
                               ui::CloseButton{"?Close", "&Salir"}}}};
    }

    void opened() override { documents_.offered.assign(candidates_for(target_)); }

    void confirm_and_merge()
    {
        using ui::Answer;
        if (documents_.chosen.empty())
            return ui::message("No existen Facturas para Unir ", "Unificar Facturas", ui::Icon::warning);
        if (ui::ask("Continua ?", "OK ", ui::Icon::question, {Answer::ok, Answer::no}, Answer::ok) != Answer::ok)
            return ui::message("Proceso No Continuado ", "Generacion", ui::Icon::warning);
        // False means that the target is no longer open, and the window is then cancelled instead
        // of completed.
        merge(documents_.chosen.rows(), target_) ? complete() : cancel();
    }

    // A copy made when the window is built, so the caller must have the target in the buffer
    // before WINUNIR runs.
    const FACJ target_ = dicta::buffer<FACJ>();
    ui::Mover<FACJ> documents_{{{"Factura", &FACJ::FACTURA, "s16"},
                                {"Tercero", &FACJ::IDTERCERO, "s20"},
                                {"Razon Social", &FACJ::RAZ_SOCIAL, "s60"},
                                {"Cns", &FACJ::CNSFACJ, "s10"}},
                               [](const FACJ& one, const FACJ& other) { return one.FACTURA < other.FACTURA; }};
};

} // namespace
} // namespace zolta::counter

void zolta::WINUNIR() { counter::MergeWindow{}.run(); }
