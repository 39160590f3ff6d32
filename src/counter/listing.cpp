/*
 * Defines the columns of the three lists and the conditions that choose their documents. Small
 * builders each give one SQL condition with its parameters, and documents_to_list joins them for
 * the modification mode. The desk, the company and the range of dates are read from GLO when a
 * condition is built, so a later change there needs a new condition.
 */
#include "counter/listing.h"

#include "counter/documents.h"
#include "frame/codes.h"
#include "platform/treno.h"
#include "runtime/ui/message.h"

namespace zolta::counter {
namespace {

// Six digits, so that comparing texts follows time: "202312" comes before "202403".
std::string month_of(Date date) { return format(date.year(), "n04") + format(date.month(), "n02"); }

/// As an expression, lest the index of the states be taken, which holds years of closed documents.
db::Sql is_closed() { return {"ESTADO || '' = ?", document_state::closed}; }

/// The opening base, which has no year, is not among them.
db::Sql issued_in_range()
{
    return {"CAJA = ? AND F_EMISION BETWEEN ? AND ? AND ANO <> ''", GLO.CAJA, GLO.F_I, GLO.F_F};
}

db::Sql not_billed()
{
    // One unbilled payment that is settled or deferred is enough, even beside others already
    // billed. A document without payments passes by the second branch.
    return {"(EXISTS (SELECT 1 FROM FAF WHERE FAF.CNSFACJ = FACJ.CNSFACJ AND FAF.CNSFCT = '' AND FAF.ESTADO IN (?, ?)) "
            "OR NOT EXISTS (SELECT 1 FROM FAF WHERE FAF.CNSFACJ = FACJ.CNSFACJ))",
            payment_state::settled, payment_state::deferred};
}

db::Sql range_has_open_period()
{
    // GLO.DRIVERPEGAR supplies the operator that joins year and month, which cannot be a
    // parameter. Nothing here refers to FACJ: a single open period within the range admits the
    // whole list, and none leaves it empty.
    return {concat("EXISTS (SELECT 1 FROM CAI WHERE CAI.COMPANIA = ? AND CAI.ESTADO <> '1' AND CAI.ANO ",
                   clip(GLO.DRIVERPEGAR), " CAI.MES BETWEEN ? AND ?)"),
            GLO.CIAUSR, month_of(GLO.F_I), month_of(GLO.F_F)};
}

} // namespace

frame::DocumentLists make_lists()
{
    return {{{"Destino", &FACJ::DESTINO, "s20"},
             {"Tercero", &FACJ::IDTERCERO, "s20"},
             {"Factura", &FACJ::FACTURA, "s16"},
             {"Fecha Emision", &FACJ::F_EMISION, "d6."},
             {"Total Facturado", &FACJ::TOTAL_FRA, "n-17.2"},
             {"Valor Pagado", &FACJ::VALOR_PAGADO, "n-17.2"},
             {"caja", &FACJ::CAJA, "s4"},
             {"Consecutivo", &FACJ::CNSFACJ, "s10"},
             {"Estado", &FACJ::ESTADO, "s1"}},
            {{"Pago", &FAF::FORMAPAGO, "s16"},
             {"Tercero", &FAF::IDTERCERO, "s20"},
             {"Descripción", frame::payment_description, "s20"},
             {"Valor", &FAF::VALOR, "n-17.2"},
             {"fec apert", &FAF::FEC_APERT, "d6."},
             {"turno", &FAF::TURNO, "s2"},
             {"Comprobante Número :", &FAF::N_CBTE, "s16"},
             {"CNSFACJ", &FAF::CNSFACJ, "s10"}},
            {{"Item", &FAIJ::ITEM_F, "n04"},
             {"Referencia", &FAIJ::ARTICULO, "s16"},
             {"Descripcion", &FAIJ::DESCRIPCION, "s30"},
             {"Cantidad", &FAIJ::Q_FACTURA, "n9.2"},
             {"Precio", &FAIJ::PRECIO, "n17.2"},
             {"Total", frame::item_value, "n-21.2"},
             {"Db/Cr", &FAIJ::NTZ, "s2"},
             {"CnsInventario", &FAIJ::NROINVENT, "s10"},
             {"Tercero", &FAIJ::IDTERCERO, "s20"},
             {"CNSFACJ", &FAIJ::CNSFACJ, "s10"}}};
}

db::Sql documents_to_list(std::string_view mode)
{
    if (mode != modification_mode)
        return {"CAJA = ? AND ESTADO = ?", GLO.CAJA, document_state::open};
    return is_closed() + db::Sql{"AND ANULADO <> ? AND", annulled_mark} + issued_in_range() + db::Sql{"AND"} +
           not_billed() + db::Sql{"AND"} + range_has_open_period();
}

void search(ui::Browse<FACJ>& list, std::string_view mode, std::string_view criterion, std::string_view value)
{
    // The column comes from these fixed texts, while the value travels as a parameter. Any
    // criterion but "R" and "D" means the third party.
    const char* column = criterion == "R" ? "RAZ_SOCIAL = " : criterion == "D" ? "DESTINO = " : "IDTERCERO = ";
    db::Sql condition{concat("CAJA = ? AND ", column, "?"), GLO.CAJA, value};
    if (mode == modification_mode)
        condition += db::Sql{"AND"} + is_closed();
    try {
        list.where(condition);
    } catch (const db::Error&) {
        // The condition is written out again with its values in place, since the query itself
        // holds only question marks.
        ui::stop(concat("CAJA = ", treno::FNSQLFMT(GLO.CAJA), " AND ", column, treno::FNSQLFMT(value)));
    }
}

} // namespace zolta::counter
