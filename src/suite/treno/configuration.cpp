/*
 * Quotes text for SQL and reads settings from two tables, each with a fallback for a setting that
 * is not stored; LEERVGSD also stores that fallback.
 */
#include "platform/treno.h"

namespace zolta::treno {

// Doubling the inner quotes keeps them from ending the literal: 5' pipe becomes '5'' pipe'.
std::string FNSQLFMT(std::string_view value) { return "'" + replaced(clip(value), "'", "''") + "'"; }

std::string LEERVSV(std::string_view name, bool, std::string_view, std::string_view, std::string_view fallback)
{
    const auto values = db::values<std::string>("SELECT DATO FROM VSV WHERE UPPER(IDVARIABLE) = ? ORDER BY IDVARIABLE",
                                                upper(VSV{.IDVARIABLE = name}.IDVARIABLE));
    // A row with an empty DATO still counts as found, so the fallback is not used for it.
    return values.empty() ? std::string{fallback} : values.front();
}

std::string LEERVGSD(std::string_view use, std::string_view name, std::string_view entity, std::string_view description,
                     std::string_view type, std::string_view fallback, bool)
{
    const VGSD missing{.USO = use, .IDENTIFICADOR = entity, .IDVARIABLE = name, .DATO = fallback};
    if (const auto stored = db::first<VGSD>("WHERE USO = ? AND IDENTIFICADOR = ? AND UPPER(IDVARIABLE) = ?",
                                            missing.USO, missing.IDENTIFICADOR, upper(missing.IDVARIABLE)))
        return stored->DATO;

    db::Transaction transaction;
    db::insert_if_absent(VGS{.IDVARIABLE = name, .USO = use, .DESCRIPCION = description, .TIPO = type});
    db::insert_if_absent(missing);
    transaction.commit();
    return missing.DATO;
}

} // namespace zolta::treno
