// The company itself: its settings, series and calendar, its dimensions, banks and people.
#include "host/demo/master_data.h"

#include <vector>

#include "frame/start.h"
#include "host/demo/subjects.h"
#include "platform/dicta.h"
#include "runtime/db/db.h"
#include "runtime/values/picture.h"

namespace zolta::host::demo {
namespace {

// Used twice, in the company's own row and in the variables "Fct:Razon_Social" and "Fct:Nit",
// which therefore always say the same.
constexpr const char* company_name = "Club Campestre Los Arrayanes";
constexpr const char* company_tax_number = "900.555.010-7";

// Numbers sort as texts, so every series starts with as many digits as it will need, in a range of its own: ten
// million numbers each, so that a sale's receipt never shares its number with a promissory note or a voucher.
constexpr int series_size = 10'000'000;
// The first sale gets 10000001 and the receipts start after 20000000. The highest range, after
// 90000000, ends at 99999999, so all of them keep eight digits.
constexpr int sales_given = series_size; // the last number that the sales' series has given

void insert_company()
{
    db::insert(EPR{.COMPANIA = company, .RAZONSOCIAL = company_name, .NIT = company_tax_number});
    // The currency of the desks, the prices and the owed fee; the dollar is named by none of them.
    db::insert(MND{.MONEDA = pesos, .DESCRIPCION = "Peso colombiano"});
    db::insert(MND{.MONEDA = "USD", .DESCRIPCION = "Dólar estadounidense"});
}

void insert_system_variables()
{
    const struct {
        const char* name;
        const char* description;
        // A string and not a pointer like its neighbours, because two of the values are put
        // together by `concat` and the row has to own their text.
        std::string value;
    } texts[] = {
        {"Fct:Razon_Social", "RazonSocial de la Empresa", company_name},
        {"Fct:Nit", "Nit de la Empresa", company_tax_number},
        {"Fct:Iva_Reg", "Iva Regimen Comun", "IVA REGIMEN COMUN"},
        {"Fct:Direccion", "Direccion de la Empresa", "Km 7 Vía a La Calera, Cundinamarca"},
        {"Fct:Telefono", "Telefono de la Empresa", "601 555 0142"},
        {"Fct:Resolucion", "Numero de Resolucion Factura", "Resolución 18760000001"},
        {"Fct:Fecha_Res", "Fecha de Resolucion Factura", "15.01.2025"},
        // The invoicing resolution authorises every number that the sales' series can give.
        {"Fct:Num_Desde", "Numeracion de la Factura Desde", concat("Desde ", sales_given + 1)},
        {"Fct:Num_Hasta", "Numeracion de la Factura Hasta", concat("Hasta ", sales_given + series_size - 1)},
        {"IPF:CONSUMOS", "Imputación de Consumos", "CONSUMOS"},
    };
    // Everything in the table is text, even the numbers of the resolution: they run from 10000001
    // to 19999999, one short of the number at which the receipts' series stands. The one numeric
    // variable is inserted apart, below.
    for (const auto& [name, description, value] : texts)
        db::insert(VSV{.IDVARIABLE = name, .DESCRIPCION = description, .TIPO = "Alfanumerica", .DATO = value});

    db::insert(VSV{.IDVARIABLE = "Zolta:WinGenFCTExt",
                   .DESCRIPCION = "Permite extracion de Generacion de Compromisos",
                   .TIPO = "Numerica",
                   .DATO = "1"});
}

void insert_series()
{
    // The column holds the last number given, not the next one, so RC at 20000000 gives 20000001
    // first. A series must not be set to a multiple that another already uses, or both would give
    // the same numbers.
    const struct {
        const char* prefix;
        int last_given;
    } series[] = {
        {"FV", sales_given},       // sales
        {"RC", 2 * series_size},   // receipts
        {"CE", 3 * series_size},   // expense vouchers
        {"PAG", 4 * series_size},  // promissory notes
        {"CCIG", 5 * series_size}, // cash vouchers
        {"NDC", 6 * series_size},  // advance notes
        {"FACJ", 9 * series_size}, // opening bases
        {"FCT", 0},                // commitments, which pad their own numbers
    };
    // One row for each prefix at the one site. The desks' calls to `accept` and the document types
    // find their series by these prefixes.
    for (const auto& [prefix, last_given] : series)
        db::insert(GCSS{.COMPANIA = company, .PREFIJO = prefix, .IDSEDE = site, .CONSECUTIVO = last_given});
    db::insert(CNS{.MODULO = "TNP"});
}

void insert_period(int year, int month, bool closed)
{
    const Date first = Date::from(year, month, 1);
    // Day 0 of the next month is the last day of this one: for February 2024 it is day 0 of March,
    // the 29th. For December it asks for month 13, so it counts on `Date::from` to carry months
    // and days over.
    const Date last = Date::from(year, month + 1, 0);
    // The accounting period and the inventory period below are written together, with the same
    // limits and state, so that a month is never open in one and closed in the other.
    db::insert(CPC{.COMPANIA = company,
                   .ANO = format(year, "n04"),
                   .MES = format(month, "n02"),
                   .F_INICIAL = first,
                   .F_FINAL = last,
                   .CERRADO = closed});
    // Here the state is a text, "1" for closed and "0" for open, where the row above takes the
    // bool as it is.
    db::insert(CAI{.COMPANIA = company,
                   .BODEGA = warehouse,
                   .ANO = format(year, "n04"),
                   .MES = format(month, "n02"),
                   .F_INICIAL = first,
                   .F_FINAL = last,
                   .ESTADO = closed ? "1" : "0"});
}

void insert_calendar()
{
    // Reckoned from the day on which the data is inserted, so the calendar runs out five years
    // after that one.
    const int this_year = today().year();
    const int final_year = this_year + 5;
    // Seven years, from the last to five ahead, make 84 months, each with two rows. Last year's
    // are closed; the present year's are all open, including the months already past.
    for (int year = this_year - 1; year <= final_year; ++year) {
        for (int month = 1; month <= 12; ++month)
            insert_period(year, month, year < this_year);
    }
    // The last day of the last period that the loop has made; the two share `final_year` and so
    // move together.
    db::insert(VCT{.COMPANIA = company, .F_CIERRE = Date::from(final_year, 12, 31)});
}

void insert_voucher_types()
{
    // ING and EGR are the codes that the document types name. ANU belongs to none of them.
    db::insert(CBT{.COMPANIA = company, .COMPROBANTE = "ING", .DESCRIPCION = "Ingresos de caja"});
    db::insert(CBT{.COMPANIA = company, .COMPROBANTE = "EGR", .DESCRIPCION = "Egresos de caja", .IND_MENSUAL = "1"});
    db::insert(CBT{.COMPANIA = company, .COMPROBANTE = "ANU", .DESCRIPCION = "Anulaciones de caja"});
}

void insert_dimensions()
{
    struct Value {
        const char* code;
        const char* description;
    };
    const struct {
        const char* name;
        const char* description;
        // Chooses the table for the values: DTX, which has a company column, or DTS, which has
        // none.
        bool per_company;
        // The codes are repeated elsewhere as literals: the places and the concept MANTENIMIENTO
        // use some of them, so one renamed here has to be followed there.
        std::vector<Value> values;
    } dimensions[] = {
        {"CCOSTO",
         "Centro de costo",
         true,
         {{"ADMON", "Administración"}, {"BAR", "Bar"}, {"RESTAURANTE", "Restaurante"}, {"TIENDA", "Tienda"}}},
        {"DEPTO", "Departamento", false, {{"EVENTOS", "Eventos"}, {"GOLF", "Golf"}, {"TENIS", "Tenis"}}},
        {"PROYECTO", "Proyecto", false, {{"PISCINA", "Nueva piscina"}, {"TORNEO", "Torneo anual de golf"}}},
        {"UBICACION",
         "Ubicación",
         false,
         {{"COCINA", "Cocina"}, {"COMEDOR", "Comedor principal"}, {"TERRAZA", "Terraza"}, {"VESTIBULO", "Vestíbulo"}}},
    };
    // Each dimension gets a DTR row, which defines it, and a TRC row, which gives it to the
    // company; then come its values. CCOSTO makes one of each and four DTX rows, DEPTO one of each
    // and three DTS rows.
    for (const auto& [name, description, per_company, values] : dimensions) {
        db::insert(DTR{.INDICE = name, .DESCRIPCION = description, .INDCIA = per_company});
        db::insert(TRC{.COMPANIA = company, .INDICE = name, .DESCRIPCION = description});
        for (const auto& [code, meaning] : values) {
            if (per_company)
                db::insert(DTX{.COMPANIA = company, .INDICE = name, .CODIGO = code, .DESCRIPCION = meaning});
            else
                db::insert(DTS{.INDICE = name, .CODIGO = code, .DESCRIPCION = meaning});
        }
    }
    // The third party has no DTR row and no list of values, because its codes are those of the PRO
    // rows. It still needs this one, as several accounts ask for it as a dimension.
    db::insert(TRC{.COMPANIA = company, .INDICE = "TERCERO", .DESCRIPCION = "Tercero"});
}

void insert_banks()
{
    const struct {
        const char* code;
        const char* name;
        const char* branch;
        const char* account;
    } banks[] = {
        {"01", "Banco de la Sabana", "Chapinero", "2040118735"},
        {"02", "Banco del Altiplano", "Usaquén", "5173009246"},
    };
    // From bank to branch to account, each row repeating the key of the one before. Every bank has
    // a single branch, "01", so that literal must be the same in both rows.
    for (const auto& [code, name, branch, account] : banks) {
        db::insert(BCO{.BANCO = code, .DESCRIPCION = name});
        db::insert(BCU{.BANCO = code, .SUCURSAL = "01", .DESCRIPCION = branch});
        db::insert(BCT{.BANCO = code, .SUCURSAL = "01", .CTA_BCO = account, .DESCRIPCION = "Cuenta corriente"});
    }
    // The bank forms of payment, cheque and transfer, name this concept in CPTBANCO.
    db::insert(CPB{.CONCEPTO = "CONSIGNACION", .DESCRIPCION = "Consignación de recaudos"});
}

void insert_third_parties()
{
    // Some codes are used again below: "1001" and "1002" for the members' variables and the owed
    // fee, "2001" for the branches.
    const struct {
        const char* code;
        const char* name;
        const char* tax_number;
        const char* category;
    } parties[] = {
        {"1001", "Mariana Restrepo Uribe", "52000101", "Cliente"},
        {"1002", "Andrés Felipe Cárdenas", "79000102", "Cliente"},
        {"1003", "Lucía Montoya Peña", "41000103", "Cliente"},
        {"1004", "Jorge Iván Salazar", "19000104", "Cliente"},
        {"1005", "Camila Ordóñez Vega", "53000105", "Cliente"},
        {"1006", "Hernán Darío Quintero", "80000106", "Cliente"},
        {"2001", "Constructora El Nogal SAS", "900555201", "Cliente"},
        {"3001", "Frutas y Verduras La Huerta", "900555301", "Proveedor"},
        {"3002", "Ferretería El Tornillo", "900555302", "Proveedor"},
        {"9999", "Consumidor final", "222222222222", "Cliente"},
    };
    for (const auto& [code, name, tax_number, category] : parties)
        db::insert(PRO{.IDTERCERO = code, .RAZONSOCIAL = name, .NIT = tax_number, .CATEGORIA = category});

    // The only third party with branches, and it has two, so that there is a choice to make.
    db::insert(SCE{.IDTERCERO = "2001", .IDSUCURSAL = "BOG", .DESCRIPCION = "Oficina Bogotá"});
    db::insert(SCE{.IDTERCERO = "2001", .IDSUCURSAL = "MED", .DESCRIPCION = "Oficina Medellín"});
}

// An employee is also a third party, because a loan goes to the third party of the document that it pays.
void insert_employees()
{
    const struct {
        const char* code;
        const char* name;
        const char* tax_number;
    } employees[] = {
        {"4001", "Wilson Rojas Pardo", "1020000401"},
        {"4002", "Yolanda Castillo Mora", "1020000402"},
    };
    for (const auto& [code, name, tax_number] : employees) {
        // The same code goes into both tables, which is what makes the employee and the third
        // party one person. The codes start at "4001", clear of those in `insert_third_parties`.
        db::insert(FUN{.IDFUNCIONARIO = code, .NOMBRE = name});
        db::insert(PRO{.IDTERCERO = code, .RAZONSOCIAL = name, .NIT = tax_number});
    }
}

void insert_member_variable(const char* name, const char* description, const char* member, const char* value)
{
    // Defines the variable and gives it to one member in the same call. A second member with the
    // same variable would insert this definition again, so the two steps would first have to be
    // separated.
    db::insert(VGS{.IDVARIABLE = name, .USO = "Tercero", .DESCRIPCION = description, .TIPO = "Numerica"});
    db::insert(VGSD{.USO = "Tercero", .IDENTIFICADOR = member, .IDVARIABLE = name, .DATO = value});
}

/// Something to collect with the concept "ABONO" before any credit has been billed.
void insert_owed_fee(const char* member, const char* number, double value)
{
    // Joins the header and its instalment: the number "SI-0001" gives "SALDO-SI-0001" in both
    // rows.
    const std::string key = concat("SALDO-", number);
    // Billed 40 days ago and due 10 days ago, so it had 30 days to be paid and is already overdue
    // on the day the data is inserted.
    db::insert(FCT{.CNSFCT = key,
                   .COMPANIA = company,
                   .CLASE = "C",
                   .IDTERCERO = member,
                   .N_FACTURA = number,
                   .F_FACTURA = today() - 40,
                   .F_VENCE = today() - 10,
                   .VR_FACTURA = value,
                   .VR_TOTAL = value,
                   .MONEDA = pesos});
    // The single instalment carries the whole value and falls due on the same day as the header.
    // Were the fee split, the instalments would have to add up to the header's total.
    db::insert(FCTI{.CNSFCT = key,
                    .N_CUOTA = 1,
                    .IMPUTACION = "CUOTA",
                    .F_P_C = today() - 10,
                    .VR_TOTAL = value,
                    .DB_CR = "CR",
                    .IDTERCERO = member});
}

/// Everybody may do everything, so that all of it can be tried; only the administrator defines security.
void insert_rights()
{
    // The first pair is written out because the type of the list is deduced from it; the braces
    // after it then convert to the same type. The groups have to match those given in
    // `insert_users`.
    for (const auto& [user, group] : {std::pair{"CAJERO", "CAJ"}, {"BARMAN", "CAJ"}, {"ADMIN", "ADM"}})
        db::insert(SUS{frame::application, user, group});
    for (const char* group : {"CAJ", "ADM"})
        db::insert(SPR{frame::application, group, "*", true, true, true, true, true});
    // An exception to the "*" row that the cashiers' group has just received, for one procedure.
    // The administrators' group gets no such row and keeps the general right.
    db::insert(SPR{.APLICACION = frame::application, .GRUPO = "CAJ", .PROCEDIMIENTO = "HVK045", .EJECUTA = false});
}

} // namespace

void insert_master_data()
{
    // None of these functions looks for rows that are already there, so the whole sequence is
    // meant to run once, on tables without this data.
    insert_company();
    insert_rights();
    insert_system_variables();
    insert_series();
    insert_calendar();
    insert_voucher_types();
    // The dimensions come before the concepts, articles, desks and accounts, which all refer to
    // them or to their values.
    insert_dimensions();
    insert_banks();
    insert_third_parties();
    insert_employees();
    // A discount of 10 for one member and a monthly fee for another. The values are passed as
    // text, although the variable's type is numeric.
    insert_member_variable("Pro:DescuentoFijo", "Descuento Fijo", "1001", "10");
    insert_member_variable("Pro:CpjCUOTA", "Valor Concepto Periodico Cuota mensual", "1002", "450000");
    // The same member and amount as the monthly fee above, here as a debt that is already overdue.
    insert_owed_fee("1002", "SI-0001", 450000);
    insert_concepts();
    insert_articles();
    // After the articles, whose function inserts the warehouse, the price list and the
    // transactions that the desks name, and after the concepts, among them the opening base.
    insert_desks();
    insert_accounts();
}

} // namespace zolta::host::demo
