/*
 * Gathers the problems of one stock update and tells them in the log or on the screen, as the
 * manner given at construction decides. The caller names the item at hand with concern and reports
 * through the add overloads. What gets recorded goes through fail, which keeps the article of the
 * first problem; any() and conclude() both go by that.
 */
#include "ledger/stock_problems.h"

#include "frame/operation_log.h"
#include "runtime/ui/message.h"

namespace zolta::ledger {
namespace {

void show(const StockRefusal& refusal)
{
    const db::Error& error = refusal.error;
    if (refusal.step == StockStep::read_transactions)
        return ui::stop(concat("TRA ", error.code, " ", error.what()));
    if (refusal.step == StockStep::read_stock)
        return ui::message(concat("SAI ", error.what()));
    ui::copy_to_clipboard(error.statement);
    ui::stop(concat(error.code, " ", error.what(), error.statement));
}

} // namespace

void StockProblems::concern(const FAIJ& item)
{
    item_number_ = item.ITEM_F;
    article_ = item.ARTICULO;
}

void StockProblems::add(std::string_view line)
{
    // In the shown manner this is not recorded either, so any() does not change.
    if (manner_ == Manner::shown)
        return;
    frame::log(line);
    fail();
}

void StockProblems::add(const StockRefusal& refusal)
{
    if (manner_ == Manner::shown)
        show(refusal);
    else
        frame::log(line_for(refusal));
    fail();
}

void StockProblems::conclude() const
{
    // A culprit that is set but empty means the first problem had no article; the latest item's
    // article is named instead.
    if (culprit_ && manner_ == Manner::logged)
        frame::log("ARTICULO ", culprit_->empty() ? article_ : *culprit_, " DE FACTURA ", document_.FACTURA,
                   " DEL TERCERO ", document_.IDTERCERO, " NO GENERADO EN INVENTARIOS");
}

std::string StockProblems::line_for(const StockRefusal& refusal) const
{
    const db::Error& error = refusal.error;
    switch (refusal.step) {
    case StockStep::insert_header: return "CONSECUTIVO DE INVENTARIO (MVM.CNSMVI) NO GENERADO";
    case StockStep::insert_line: return "CONSECUTIVO DE INVENTARIO (MVM.CNSMVM) NO GENERADO";
    case StockStep::number_item:
        return concat("ERROR AL ACTUALIZAR ITEM ", item_number_, " DE FACTURA ", document_.FACTURA);
    case StockStep::delete_line: return concat("ERROR AL BORRAR MOVIMIENTO DE INVENTARIOS ", error.what());
    case StockStep::delete_header: return concat("ERROR AL BORRAR DOCUMENTO DE INVENTARIOS ", error.what());
    default: return concat("ERROR EN SENTENCIA SQL ", error.statement, " ", error.what());
    }
}

void StockProblems::fail()
{
    // Later problems leave this alone: after failures on A and then B, the closing line names A.
    if (!culprit_)
        culprit_ = article_;
}

} // namespace zolta::ledger
