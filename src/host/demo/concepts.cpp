// What documents are made of besides articles: their types, the cash concepts and the imputations that bill them.
#include "host/demo/subjects.h"
#include "platform/dicta.h"
#include "runtime/db/db.h"

namespace zolta::host::demo {
namespace {

void insert_document_types()
{
    // The voucher types ING and EGR are codes that `insert_voucher_types` defines, so a new one
    // has to be added there as well.
    const struct {
        const char* code;
        const char* description;
        const char* numbering;
        const char* voucher_type;
    } types[] = {
        {"FV", "Factura de venta", "C", "ING"},
        {"RC", "Recibo de caja", "C", "ING"},
        {"CE", "Comprobante de egreso", "C", "EGR"},
        {"CM", "Comanda, numerada por la hora", "H", "ING"},
    };
    for (const auto& [code, description, numbering, voucher_type] : types) {
        // The code serves as PREFIJO too. FV, RC and CE therefore each need a row of the same
        // prefix in `insert_series`; CM has none, as it is numbered by the hour.
        db::insert(JTFJ{.TIPO_FAC = code,
                        .DESCRIPCION = description,
                        .TIPO_CNS = numbering,
                        .PREFIJO = code,
                        .APLICA_A = "J",
                        .COMPROBANTE = voucher_type});
    }
}

void insert_imputations()
{
    // The concepts below refer to these codes in IPF_FACTURACION. Two are used elsewhere: CONSUMOS
    // is the value of the variable "IPF:CONSUMOS", and CUOTA is what the owed fee in the master
    // data is charged to.
    const struct {
        const char* code;
        const char* description;
    } imputations[] = {
        {"CONSUMOS", "Consumos de socios"},      {"PROPINAS", "Propinas"},   {"SERVICIOS", "Hospedaje y servicios"},
        {"ANTICIPOS", "Anticipos para eventos"}, {"CUOTA", "Cuota mensual"}, {"CASILLERO", "Alquiler de casillero"},
    };
    for (const auto& [code, description] : imputations)
        db::insert(IPF{.COMPANIA = company, .IMPUTACION = code, .DESCRIPCION = description});
}

// The counter would create a tax's concept by itself, but without the policy that posts it or an imputation to bill it.
void insert_tax(const char* code, const char* description, double rate)
{
    // The rate is a percentage, 19 for 19%, and is kept on this row alone; the concept below has
    // none of its own.
    db::insert(IPF{.COMPANIA = company, .IMPUTACION = code, .DESCRIPCION = description, .TP_IMPT = "I", .TASA = rate});
    // One code joins three things: the imputation above, this concept, and the IVA field of the
    // articles and concepts that bear the tax. Its policy, IMPUESTOS, credits account "240805".
    db::insert(CPJ{.CPTCDJ = code,
                   .DESCRIPCION = description,
                   .REQFPAGO = "N",
                   .NTZ = "DB",
                   .TPVALOR = "C",
                   .POLCONTABLE = "IMPUESTOS",
                   .TPCONCEPTO = "I",
                   .IPF_FACTURACION = code});
}

void insert_income_concepts()
{
    // The desks that open with a base name this concept in CPTFOFI. Its policy has the same code
    // and takes the amount out of the cash account into "110510".
    db::insert(CPJ{.CPTCDJ = "BASE",
                   .DESCRIPCION = "Base de apertura",
                   .REQFPAGO = "N",
                   .FORMAPAGO = "EF",
                   .NTZ = "DB",
                   .POLCONTABLE = "BASE"});
    // PROPINA in the singular is the concept; PROPINAS in the plural is both its policy and its
    // imputation, two rows in different tables.
    db::insert(CPJ{.CPTCDJ = "PROPINA",
                   .DESCRIPCION = "Propina voluntaria",
                   .REQFPAGO = "N",
                   .NTZ = "DB",
                   .POLCONTABLE = "PROPINAS",
                   .TPCONCEPTO = "P",
                   .IPF_FACTURACION = "PROPINAS"});
    // A fixed price, and the only concept here that names a tax. The tax's concept has to exist
    // under the same code, which `insert_tax` sees to beforehand.
    db::insert(CPJ{.CPTCDJ = "HOSPEDAJE",
                   .DESCRIPCION = "Noche en cabaña",
                   .REQFPAGO = "N",
                   .NTZ = "DB",
                   .TPVALOR = "F",
                   .VALOR = 220000,
                   .POLCONTABLE = "SERVICIOS",
                   .IVA = value_added_tax,
                   .IPF_FACTURACION = "SERVICIOS"});
    // Its item adds its own cash payment.
    db::insert(CPJ{.CPTCDJ = "CARNET",
                   .DESCRIPCION = "Reposición de carné",
                   .REQFPAGO = "F",
                   .FORMAPAGO = "EF",
                   .NTZ = "DB",
                   .TPVALOR = "F",
                   .VALOR = 25000,
                   .POLCONTABLE = "SERVICIOS",
                   .IPF_FACTURACION = "SERVICIOS"});
    // ANTICIPOS stands for two things here: the policy that credits account "280505", and the
    // imputation, which is given in both IMPUTACION and IPF_FACTURACION.
    db::insert(CPJ{.CPTCDJ = "ANTICIPO",
                   .DESCRIPCION = "Anticipo de evento",
                   .REQFPAGO = "N",
                   .NTZ = "DB",
                   .POLCONTABLE = "ANTICIPOS",
                   .IND_ANTICIPO = "1",
                   .IMPUTACION = "ANTICIPOS",
                   .IPF_FACTURACION = "ANTICIPOS"});
    // Its item takes its price and its payments from a voucher on the member's pending commitments.
    db::insert(CPJ{.CPTCDJ = "ABONO",
                   .DESCRIPCION = "Abono a cartera",
                   .REQFPAGO = "I",
                   .FORMAPAGO = "EF",
                   .NTZ = "DB",
                   .POLCONTABLE = "CARTERA"});
}

// An expense subtracts from its document, which a refund then pays.
void insert_expense_concepts()
{
    // NTZ is "CR", where the income concepts have "DB". The policy GASTOS accordingly debits the
    // expense account and credits cash.
    db::insert(CPJ{.CPTCDJ = "TRANSPORTE",
                   .DESCRIPCION = "Taxis y mensajería",
                   .REQFPAGO = "N",
                   .NTZ = "CR",
                   .POLCONTABLE = "GASTOS"});
    // The cost centre and the project are proposed from here, so ADMON and PISCINA have to be
    // among the values that `insert_dimensions` gives to those two dimensions.
    db::insert(CPJ{.CPTCDJ = "MANTENIMIENTO",
                   .DESCRIPCION = "Reparaciones menores",
                   .REQFPAGO = "N",
                   .NTZ = "CR",
                   .POLCONTABLE = "GASTOS",
                   .IND_REF = "1",
                   .INDICEDEFAULT = "1",
                   .CCOSTO = "ADMON",
                   .PROYECTO = "PISCINA"});
    // One row for each dimension that has a default above. Account "519595", to which GASTOS
    // posts, lists the same two and the third party besides.
    for (const char* dimension : {"CCOSTO", "PROYECTO"})
        db::insert(CPJR{.CPTCDJ = "MANTENIMIENTO", .INDICE = dimension});
}

} // namespace

void insert_concepts()
{
    // The order follows the references: types and imputations depend on no concept, and the taxes
    // precede the income concepts because HOSPEDAJE names one of them.
    insert_document_types();
    insert_imputations();
    insert_tax(consumption_tax, "Impoconsumo 8%", 8);
    insert_tax(value_added_tax, "IVA 19%", 19);
    insert_income_concepts();
    insert_expense_concepts();
}

} // namespace zolta::host::demo
