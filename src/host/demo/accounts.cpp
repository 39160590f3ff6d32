// The chart of accounts, and the policies by which articles and concepts are posted to it.
#include <vector>

#include "host/demo/subjects.h"
#include "platform/dicta.h"

namespace zolta::host::demo {
namespace {

// The chart and the policies share these two codes through the constants; the other accounts are
// written out in both tables and have to be kept equal by hand.
constexpr const char* cash = "110505";
constexpr const char* takings = "110520"; // whatever the form of payment, until the treasury clears it

void insert_chart()
{
    const struct {
        const char* code;
        const char* name;
        std::vector<const char*> dimensions;
    } accounts[] = {
        {cash, "Caja general", {}},
        {"110510", "Bases de caja", {}},
        {takings, "Recaudos por aplicar", {}},
        {"130505", "Cuentas por cobrar a socios", {"TERCERO"}},
        {"240805", "Impuestos por pagar", {}},
        {"280505", "Anticipos recibidos", {"TERCERO"}},
        {"281505", "Propinas por pagar", {}},
        {"413505", "Ventas de la tienda", {"CCOSTO", "DEPTO"}},
        {"414005", "Hospedaje y servicios", {"TERCERO"}},
        {"414015", "Ventas de alimentos", {"CCOSTO"}},
        {"414020", "Ventas de bebidas", {"CCOSTO"}},
        {"519595", "Gastos menores", {"TERCERO", "CCOSTO", "PROYECTO"}},
    };
    // An account with an empty list gets its CUE row and no CUI row. "519595" gets one CUE row and
    // three CUI rows, for TERCERO, CCOSTO and PROYECTO.
    for (const auto& [code, name, dimensions] : accounts) {
        db::insert(CUE{company, code, name});
        for (const char* dimension : dimensions)
            db::insert(CUI{company, code, dimension});
    }
}

void insert_policies()
{
    const struct {
        const char* code;
        const char* debited;
        const char* credited;
    } policies[] = {
        {"ALIMENTOS", takings, "414015"}, {"BEBIDAS", takings, "414020"},   {"TIENDA", takings, "413505"},
        {"SERVICIOS", takings, "414005"}, {"IMPUESTOS", takings, "240805"}, {"PROPINAS", takings, "281505"},
        {"ANTICIPOS", takings, "280505"}, {"CARTERA", takings, "130505"},   {"BASE", "110510", cash},
        {"GASTOS", "519595", cash},
    };
    for (const auto& [code, debited, credited] : policies) {
        db::insert(CUMA{company, "FAIJ", code, 1, "CON", debited, "DB", 100});
        db::insert(CUMA{company, "FAIJ", code, 2, "CON", credited, "CR", 100});
    }
}

} // namespace

void insert_accounts()
{
    // The chart goes in first, because the policies refer to its accounts.
    insert_chart();
    insert_policies();
}

} // namespace zolta::host::demo
