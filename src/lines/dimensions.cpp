/*
 * Holds the table of accounting dimensions and tells which of them an item must carry. A cash
 * concept lists them by name, while an article takes them from the working desk's structure by
 * code; both ways end in find_dimension. The pointers handed out lead into the table itself, so
 * they stay valid and need no freeing.
 */
#include "lines/dimensions.h"

#include <algorithm>
#include <utility>

#include "frame/codes.h"
#include "frame/module_state.h"
#include "platform/treno.h"

namespace zolta::lines {
namespace {

// The key is a pointer to member, so one search serves names and structure codes alike. Callers
// put a null result in their list as it is, so whoever walks that list must test each pointer.
const Dimension* find_dimension(const char* Dimension::*key, std::string_view sought)
{
    const auto found =
        std::ranges::find_if(dimensions, [&](const Dimension& each) { return alike(each.*key, sought); });
    return found == dimensions.end() ? nullptr : &*found;
}

} // namespace

// A name is not always that of its field: DEPTO is kept in DPTO. Each row must therefore pair the
// right FAIJ and CPJ members.
const std::array<Dimension, 9> dimensions{{
    {"CCOSTO", "C", &FAIJ::CCOSTO, &CPJ::CCOSTO, "?FAIJ:CCOSTO", "&Centro Costo :", "Centro de Costo", "?Button13"},
    {"PROYECTO", "P", &FAIJ::PROYECTO, &CPJ::PROYECTO, "?FAIJ:PROYECTO", "&Proyecto :", "Producto del Movimiento",
     "?Button7"},
    {"UBICACION", "U", &FAIJ::UBICACION, &CPJ::UBICACION, "?FAIJ:UBICACION", "&Ubicación :", "Ubicación Geográfica",
     "?Button19"},
    {"DEPTO", "D", &FAIJ::DPTO, &CPJ::DPTO, "?FAIJ:DPTO", "Departamento :", "Departamento", "?Button40"},
    {"AREA", "A", &FAIJ::AREA, &CPJ::AREA, "?FAIJ:AREA", "Area :", "Area", "?Button15"},
    {"GRUPO", "G", &FAIJ::GRUPO, &CPJ::GRUPO, "?FAIJ:GRUPO", "Grupo :", "tipo", "?Button21"},
    {"SUBGRUPO", "SU", &FAIJ::SUBGRUPO, &CPJ::SUBGRUPO, "?FAIJ:SUBGRUPO", "Subgrupo :", "subtipo", "?Button22"},
    {"SECCION", "SE", &FAIJ::SECCION, &CPJ::SECCION, "?FAIJ:SECCION", "Seccion :", "Seccion", "?Button11"},
    {"SUCURSAL", "S", &FAIJ::SUCURSAL, &CPJ::SUCURSAL, "?FAIJ:SUCURSAL", "Sucursal :", "Sucursal", "?Button12"},
}};

// A dimension without a DTR row reads as blank and so counts as shared.
bool Dimension::is_per_company() const { return db::find_or_blank<DTR>(name).INDCIA != 0; }

std::optional<Text<35>> Dimension::describe(std::string_view code) const
{
    const auto description = [](const auto& row) {
        return row ? std::optional<Text<35>>{row->DESCRIPCION} : std::nullopt;
    };
    return is_per_company() ? description(db::find<DTX>(GLO.CIAUSR, name, code))
                            : description(db::find<DTS>(name, code));
}

NeededDimensions dimensions_of(const CPJ& cash_concept)
{
    NeededDimensions needed;
    if (cash_concept.IND_REF == "1")
        for (const CPJR& listed : db::select<CPJR>("WHERE CPTCDJ = ?", cash_concept.CPTCDJ))
            if (!clip(treno::VERDTR(listed.INDICE)).empty())
                needed.push_back(find_dimension(&Dimension::name, listed.INDICE));
    return needed;
}

NeededDimensions dimensions_of(const ART& article)
{
    NeededDimensions needed;
    if (!is_on(article.INDESTRUC))
        return needed;
    treno::O_BUSCAGR("(" + own::GLO.ARTSTRUC + ")", 99);
    // The search leaves its codes in GLO.QTX; the exchange takes them and empties it, so that they
    // do not linger for its next user.
    for (const std::string& code : std::exchange(GLO.QTX, {}))
        if (!clip(code).empty())
            needed.push_back(find_dimension(&Dimension::structure_code, code));
    return needed;
}

} // namespace zolta::lines
