#include "suite/hvklib/rights.h"

#include "platform/hvklib.h"
#include "runtime/ui/message.h"

namespace hvklib {

SPR rights_of(std::string_view application, std::string_view group, std::string_view procedure)
{
    return db::first<SPR>(
               "WHERE APLICACION = ? AND GRUPO = ? AND PROCEDIMIENTO IN (?, '*') ORDER BY PROCEDIMIENTO DESC",
               application, group, upper(procedure))
        .value_or(SPR{});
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
    return db::exists("SCC WHERE APLICACION = ? AND PROCEDIMIENTO = ?", application, upper(procedure)) ? "1" : "0";
}

std::string LEERSCC(std::string_view application, std::string_view procedure, std::string_view control,
                    std::string_view group)
{
    const SCC rule = db::find_or_blank<SCC>(application, upper(procedure), upper(control), group);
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

} // namespace hvklib
