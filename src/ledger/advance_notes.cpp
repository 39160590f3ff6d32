/*
 * Writes a note for the items of a document whose concept has an advance mark from 1 to 9.
 * with_advances picks the documents that have such items; note_advances handles one document,
 * reading its lines with advances_of and storing them with write_note. The header and its lines
 * share one key, the document's CNSFACJ as text. Reading ends before the transaction opens, so a
 * document without advances writes nothing and takes no number.
 */
#include "ledger/settlements.h"
#include "platform/treno.h"

namespace zolta::ledger {
namespace {

/// The cost centre and the project are not among them: a line always keeps those.
constexpr std::pair<std::string_view, Text<20> NDCH::*> optional_dimensions[] = {
    {"Ubicacion", &NDCH::UBICACION}, {"Area", &NDCH::AREA},         {"Depto", &NDCH::DPTO},
    {"Sucursal", &NDCH::SUCURSAL},   {"Seccion", &NDCH::SECCION},   {"Producto", &NDCH::PRODUCTO},
    {"Grupo", &NDCH::GRUPO},         {"SubGrupo", &NDCH::SUBGRUPO},
};

/// Their names in one text, so that an imputation that carries "SubGrupo" carries its "Grupo" too.
std::string dimensions_carried_by(std::string_view imputation)
{
    std::string names;
    // Each name goes in capitals behind a comma, as in ",AREA,SUBGRUPO". No rows give an empty
    // text, which note_line takes as no restriction.
    for (const IPFR& row : db::select<IPFR>("WHERE COMPANIA = ? AND IMPUTACION = ?", GLO.CIAUSR, imputation))
        names += "," + upper(row.DIMENSION);
    return names;
}

NDCH note_line(const FAIJ& item, std::string_view imputation, std::string_view carried)
{
    NDCH line{.NDCCNS = concat(item.CNSFACJ),
              .VALOR = item.Q_FACTURA * item.PRECIO,
              .IMPUTACION = imputation,
              .MONEDA = item.MONEDA,
              .ITEM = item.ITEM_F,
              .CCOSTO = item.CCOSTO,
              .PROYECTO = item.PROYECTO,
              .UBICACION = item.UBICACION,
              .AREA = item.AREA,
              .DPTO = item.DPTO,
              .SUCURSAL = item.SUCURSAL,
              .SECCION = item.SECCION,
              .GRUPO = item.GRUPO,
              .SUBGRUPO = item.SUBGRUPO};
    // An empty text leaves the dimensions as they are. In ",SUBGRUPO" the search finds both
    // SUBGRUPO and GRUPO, so those two stay and the others are cleared.
    for (const auto& [name, dimension] : optional_dimensions)
        if (!carried.empty() && carried.find(upper(name)) == carried.npos)
            (line.*dimension).clear();
    return line;
}

std::vector<NDCH> advances_of(const FACJ& document)
{
    std::vector<NDCH> lines;
    for (const FAIJ& item : db::select<FAIJ>("JOIN CPJ ON CPJ.CPTCDJ = FAIJ.ARTICULO "
                                             "WHERE FAIJ.CNSFACJ = ? AND CPJ.IND_ANTICIPO BETWEEN '1' AND '9' "
                                             "ORDER BY FAIJ.ITEM_F",
                                             document.CNSFACJ)) {
        const CPJ advance = db::find_or_blank<CPJ>(item.ARTICULO);
        // The imputation comes from the concept, not from the item, and also decides which
        // dimensions the line keeps.
        lines.push_back(note_line(item, advance.IMPUTACION, dimensions_carried_by(advance.IMPUTACION)));
    }
    return lines;
}

void write_note(const FACJ& document, const std::vector<NDCH>& lines)
{
    db::Transaction transaction;
    // When no number comes back, the note takes the document's FACTURA instead.
    const std::string number = treno::OGENGCSS("NDC");
    db::insert(NDC{.NDCCNS = concat(document.CNSFACJ),
                   .COMPANIA = GLO.CIAUSR,
                   .CLASE = "C",
                   .NRO_NOTA = number.empty() ? document.FACTURA.str() : number,
                   .TIPO = "C",
                   .IDTERCERO = document.IDTERCERO,
                   .FECHA = today(),
                   .VALOR = document.TOTAL_FRA,
                   .USUARIO = GLO.USUARIO,
                   .GRUPOUS = GLO.GRUPO});
    for (const NDCH& line : lines)
        db::insert(line);
    // Until here a line that fails undoes the header too, so no note is left with part of its
    // lines.
    transaction.commit();
}

} // namespace

std::vector<int> with_advances(const db::Sql& among)
{
    // The condition lands between WHERE and AND, so it must be complete in itself and fit a query
    // on FAIJ.
    return db::values<int>(db::Sql{"SELECT DISTINCT CNSFACJ FROM FAIJ WHERE"} + among +
                           db::Sql{"AND ARTICULO IN (SELECT CPTCDJ FROM CPJ WHERE IND_ANTICIPO BETWEEN '1' AND '9') "
                                   "ORDER BY CNSFACJ"});
}

void note_advances(const FACJ& document)
{
    attempt(document, "NOTA DE ANTICIPO NO GENERADA", [&] {
        if (const auto lines = advances_of(document); !lines.empty())
            write_note(document, lines);
    });
}

} // namespace zolta::ledger
