/*
 * Selects the documents that wait for posting, reads their items and ledger lines, and tests items
 * against the user's permitted dimensions. A blank MCPCNS makes an item wait; stamp() fills it,
 * and a document leaves the waiting list once no blank one remains.
 */
#include "posting/items.h"

#include <algorithm>

#include "frame/codes.h"
#include "platform/treno.h"
#include "runtime/ui/message.h"

namespace zolta::posting {

// Asked once and kept, so GLO.USUARIO must be set before a Reach is made.
Reach::Reach() : own_only_{treno::OEXISTUSR(GLO.USUARIO)} {}

void Reach::say_nothing_found() const
{
    ui::message(own_only_ ? "No Existen Movimientos de Caja para Contabilizar del Usuario " + GLO.USUARIO
                          : "No Existen Movimientos de Caja para contabilizar ",
                "Contabilización de Caja", ui::Icon::warning);
}

std::vector<int> waiting_documents(DocumentTypes types, const db::Sql& condition)
{
    // Testing the items in a subquery lists a document once, however many of them wait; a partly
    // posted document is still listed.
    db::Sql query{"SELECT CNSFACJ FROM FACJ WHERE CNSFACJ IN (SELECT CNSFACJ FROM FAIJ WHERE MCPCNS = '') "
                  "AND ESTADO = ?",
                  document_state::closed};
    if (types == DocumentTypes::posted_by_cash)
        query += db::Sql{"AND TIPO_FAC IN (SELECT TIPO_FAC FROM JTFJ WHERE APLICA_A = 'J')"};
    return db::values<int>(query + condition + db::Sql{"ORDER BY CNSFACJ"});
}

db::Sql items_selection(int document) { return {"WHERE CNSFACJ = ? ORDER BY ITEM_F", document}; }

std::vector<FAIJ> items_of(int document) { return db::select<FAIJ>(items_selection(document)); }

std::vector<MCH> posted_lines(int document)
{
    // The number alone is not enough: TABLA keeps out lines that another source wrote under the
    // same number.
    return db::select<MCH>("WHERE CNSTABLA = ? AND TABLA = ? ORDER BY MCPCNS, NROASIENTO", concat(document),
                           cash_source);
}

dicta::DimensionFilter filter_of(const FACJ& document, const FAIJ& item, ThirdParty third_party)
{
    // An ignored third party is passed as blank, which bars nobody.
    return {.AREA = item.AREA,
            .CCOSTO = item.CCOSTO,
            .GRUPO = item.GRUPO,
            .SUBGRUPO = item.SUBGRUPO,
            .DPTO = item.DPTO,
            .UBICACION = item.UBICACION,
            .SECCION = item.SECCION,
            .SUCURSAL = item.SUCURSAL,
            .COMPANIA = document.COMPANIA,
            .PROYECTO = item.PROYECTO,
            .IDTERCERO = third_party == ThirdParty::tested ? item.IDTERCERO : Text<20>{}};
}

bool passes_filter(const FACJ& document, const FAIJ& item, ThirdParty third_party)
{
    // The service takes its dimensions from this shared record, so it is overwritten for each item
    // just before the call.
    HVK.SELFSV = filter_of(document, item, third_party);
    return treno::O_VERSELFSV();
}

// Changes a copy: the caller's list still shows the item as it was read.
void stamp(FAIJ item, std::string_view voucher)
{
    item.MCPCNS = voucher;
    db::update(item, &FAIJ::MCPCNS);
}

std::string voucher_among(const std::vector<FAIJ>& items)
{
    const auto posted = std::ranges::find_if(items, is_posted);
    return posted == items.end() ? "" : posted->MCPCNS.str();
}

} // namespace zolta::posting
