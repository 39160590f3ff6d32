#include "platform/treno.h"

namespace treno {

std::string OGENGCSS(std::string_view prefix, std::string_view operation, std::string_view)
{
    // A number is never handed back: a later one may be in use by now.
    const int step = clip(operation) == "2" ? 0 : 1;
    return db::value<std::string>("UPDATE GCSS SET CONSECUTIVO = CONSECUTIVO + ? "
                                  "WHERE COMPANIA = ? AND PREFIJO = ? AND IDSEDE = ? RETURNING CONSECUTIVO",
                                  step, GLO.CIAUSR, prefix, GLO.IDSEDE);
}

void OGENCNS()
{
    CNS& drawn = dicta::buffer<CNS>() = {};
    drawn.CONSECUTIVO = db::value<int>(
        "UPDATE CNS SET CONSECUTIVO = CONSECUTIVO + 1 WHERE MODULO = ? RETURNING CONSECUTIVO", GLO.MODULO);
    if (drawn.CONSECUTIVO != 0)
        drawn.MODULO = GLO.MODULO;
}

int O_TRAE_IDENT(std::string_view table, bool, bool) { return db::last_identity(upper(clip(table))); }

} // namespace treno
