#include "suite/hvklib/rights.h"

#include "platform/hvklib.h"
#include "runtime/ui/message.h"

namespace zolta::hvklib {

// The security window writes names in capitals, and a row written by other means may spell them as the procedure
// does.

SPR rights_of(std::string_view application, std::string_view group, std::string_view procedure)
{
    // Should both spellings be there, the one in capitals counts.
    return db::first<SPR>("WHERE APLICACION = ? AND GRUPO = ? AND UPPER(PROCEDIMIENTO) IN (?, '*') "
                          "ORDER BY PROCEDIMIENTO = '*', PROCEDIMIENTO",
                          application, group, upper(procedure))
        .value_or(SPR{});
}

std::optional<SCC> control_rule(std::string_view application, std::string_view procedure, std::string_view control,
                                std::string_view group)
{
    return db::first<SCC>("WHERE APLICACION = ? AND UPPER(PROCEDIMIENTO) = ? AND UPPER(CONTROL) = ? AND GRUPO = ?",
                          application, upper(procedure), upper(control), group);
}

bool O_VERIFI(std::string_view user, std::string_view application, std::string_view procedure)
{
    HVK.A_ADI = HVK.A_MOD = HVK.A_BOR = HVK.A_VERONLY = false;
    const auto known = db::find<SUS>(application, user);
    const SPR rights = known ? rights_of(application, known->GRUPO, procedure) : SPR{};
    if (!rights.EJECUTA) {
        ui::message(concat("El usuario ", user, " no tiene permiso para ", procedure), "Acceso denegado",
                    ui::Icon::warning);
        return false;
    }
    HVK.A_ADI = rights.A_ADI;
    HVK.A_MOD = rights.A_MOD;
    HVK.A_BOR = rights.A_BOR;
    HVK.A_VERONLY = rights.A_VERONLY;
    return true;
}

std::string LEERSPR(std::string_view procedure, std::string_view application)
{
    // A whole row rather than a mark, or the engine would rather walk the key than take the index on the name.
    const auto any_rule =
        db::first<SCC>("WHERE APLICACION = ? AND UPPER(PROCEDIMIENTO) = ?", application, upper(procedure));
    return any_rule ? "1" : "0";
}

std::string LEERSCC(std::string_view application, std::string_view procedure, std::string_view control,
                    std::string_view group)
{
    const SCC rule = control_rule(application, procedure, control, group).value_or(SCC{});
    return padded(rule.SCCNOEJEC, 1) + padded(rule.SCCVER, 1);
}

std::string LEERSFL(std::string_view table, bool)
{
    const SFL switches = db::find_or_blank<SFL>(upper(table));
    return concat(padded(table, 18), switches.APLICA, switches.POR_GRUPO, switches.BLOQUEADO);
}

std::string LEERSFC(std::string_view table, std::string_view control, std::string_view group)
{
    const SFC rule = db::find_or_blank<SFC>(upper(table), upper(control), group);
    return concat(padded(rule.ETIQUETA, 20), rule.INACTIVO, rule.OPCIONAL, rule.REQUERIDO, rule.OCULTO, rule.FIJO);
}

} // namespace zolta::hvklib
