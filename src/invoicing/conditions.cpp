#include "invoicing/conditions.h"

#include "frame/codes.h"
#include "frame/module_state.h"
#include "platform/treno.h"

namespace zolta::invoicing {

std::string between(std::string_view column, std::string_view first, std::string_view last)
{
    return concat(column, " >= ", treno::FNSQLFMT(first), " AND ", column, " <= ", treno::FNSQLFMT(last));
}

db::Sql and_handed_condition() { return {clip(GLO.FILTRADO).empty() ? "" : concat("AND (", GLO.FILTRADO, ")")}; }

db::Sql invoiced_documents()
{
    // The desk is tested as an expression so that the dates choose the index: a desk's documents span years.
    return {"FACJ.F_EMISION BETWEEN ? AND ? AND FACJ.CAJA || '' BETWEEN ? AND ? AND FACJ.ESTADO = ?"
            " AND FACJ.ANULADO <> ?",
            GLO.F_I,
            GLO.F_F,
            own::GLO.DESDE,
            own::GLO.HASTA,
            document_state::closed,
            annulled_mark};
}

} // namespace zolta::invoicing
