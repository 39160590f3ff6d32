// The club's cash desks, each set up in another way, with their cashiers and forms of payment.
#include <initializer_list>
#include <string_view>
#include <vector>

#include "host/demo/subjects.h"
#include "platform/dicta.h"
#include "runtime/db/db.h"
#include "runtime/os/password.h"

namespace zolta::host::demo {
namespace {

// Shared by every desk, through `plain_desk`, and by the one CCJ row that defines it.
constexpr const char* centre = "CLUB";

void insert_forms_of_payment()
{
    // The concepts that bring their own form of payment name this one, "EF", so its code is also
    // fixed in the income concepts.
    db::insert(FPF{.FORMAPAGO = "EF",
                   .DESCRIPCION = "Efectivo",
                   .NTZ = "DB",
                   .IND_SALDO = "A",
                   .TIPO_FP = "No",
                   .FORMATO = "FACTR"});
    // The refund: the only form here whose NTZ is "CR", the reverse of a payment. It is what
    // settles a document that an expense has made negative.
    db::insert(FPF{.FORMAPAGO = "DV",
                   .DESCRIPCION = "Devolución",
                   .NTZ = "CR",
                   .IND_SALDO = "A",
                   .TIPO_FP = "No",
                   .FORMATO = "FACTR"});
    db::insert(FPF{.FORMAPAGO = "TC",
                   .DESCRIPCION = "Tarjeta",
                   .NTZ = "DB",
                   .IND_DOCUMENTO = "1",
                   .TIPO_FP = "No",
                   .FORMATO = "FACTR"});
    db::insert(FPF{.FORMAPAGO = "DS", .DESCRIPCION = "Descuento", .NTZ = "DB", .TIPO_FP = "No", .FORMATO = "FACFZ"});
}

// These have no tape format, so they print the receipt that shows the bank data.
void insert_bank_form(const char* code, const char* description, const char* kind)
{
    // Cheques and transfers differ only in code, description and kind; both demand the same bank
    // data. CONSIGNACION is the concept that `insert_banks` defines, so the two names must stay
    // equal.
    db::insert(FPF{.FORMAPAGO = code,
                   .DESCRIPCION = description,
                   .NTZ = "DB",
                   .IND_SALDO = "T",
                   .IND_BANCO = "1",
                   .IND_SUCURSAL = "1",
                   .IND_CUENTA = "1",
                   .IND_DOCUMENTO = "1",
                   .TIPO_FP = kind,
                   .CPTBANCO = "CONSIGNACION",
                   .TIPO_MOV = "C"});
}

void insert_member_credit()
{
    // The form of payment below points to this row by the name SOCIOS. The terms, 30 and 30, are
    // written in both, so a change to one has to be made in the other.
    db::insert(TRF{.COMPANIA = company,
                   .TRANSACCION = "SOCIOS",
                   .DESCRIPCION = "Cuenta de socio a 30 días",
                   .PLAZO = 30,
                   .AMORTIZACION = 30});
    db::insert(FPF{.FORMAPAGO = "CS",
                   .DESCRIPCION = "Crédito a socio",
                   .NTZ = "DB",
                   .TIPO_FP = "Co",
                   .PLAZO = 30,
                   .AMORTIZACION = 30,
                   .TRANSACCION = "SOCIOS",
                   .FORMATO = "FACFZ"});
}

void insert_employee_loan()
{
    // This row and the next come first because the form of payment refers to them, as CONS in
    // CPTPRESTAMO and as CUOTA FIJA in TP_AMORTIZA.
    db::insert(CMP{.CONCEPTO = "CONS", .DESCRIPCION = "Consumo de empleado", .FACTOR = 1});
    db::insert(MAM{.TP_AMORTIZA = "CUOTA FIJA", .REQ_AMORTIZA = 1, .REQ_PLAZO = 1});
    db::insert(FPF{.FORMAPAGO = "PE",
                   .DESCRIPCION = "Préstamo a empleado",
                   .NTZ = "DB",
                   .TIPO_FP = "Pr",
                   .PLAZO = 60,
                   .AMORTIZACION = 15,
                   .TP_AMORTIZA = "CUOTA FIJA",
                   .CPTPRESTAMO = "CONS",
                   .FORMATO = "FACFZ"});
}

void insert_users()
{
    // The user codes and groups are repeated as literals in the shifts of the bar and in
    // `insert_rights`; a user renamed here alone would lose both.
    db::insert(USJ{.USUARIO = "CAJERO", .NOMBRE = "Diana Gómez", .GRUPO = "CAJ"});
    db::insert(USJ{.USUARIO = "BARMAN", .NOMBRE = "Wilson Rojas", .GRUPO = "CAJ"});
    // CLAVE takes the result of `os::hash_password` and not the text that is typed.
    db::insert(USJ{.USUARIO = "ADMIN",
                   .CLAVE = os::hash_password("demo"),
                   .NOMBRE = "Carlos Mejía",
                   .GRUPO = "ADM",
                   .IDADMINISTRADOR = "S"});
}

void insert_desk_variables()
{
    const struct {
        const char* name;
        const char* description;
        // Desk codes as the functions below give them. A desk that is not listed gets no VGSD row,
        // rather than one with "0"; desk "05" is in none of the lists.
        std::vector<const char*> desks; // where it is switched on
    } switches[] = {
        {"Cdj:ChgPrecio", "Permite Cambiar Precios de Items", {"01", "02", "03"}},
        {"Cdj:ImprimeItems", "Imprimir Items en la Tirilla", {"01", "02", "03", "04"}},
        // The treasury gives no credit, but bills the bar's: the bar itself cannot be selected once it is closed.
        {"Cdj:DiferirFCT", "Diferir Compromisos Finanacieros", {"02", "03"}},
        {"Cdj:RptCierre", "Reporte para Cierre de Caja", {"02", "03"}},
        {"Cdj:GenCbte", "Generar Comprobante", {"03"}},
    };
    // The VGS row defines the variable once, then each desk has its own VGSD row. "Cdj:GenCbte"
    // gives one of each, the second for desk "03".
    for (const auto& [name, description, desks] : switches) {
        db::insert(VGS{.IDVARIABLE = name, .USO = "Cajas", .DESCRIPCION = description, .TIPO = "Numerica"});
        for (const char* desk : desks)
            db::insert(VGSD{.USO = "Cajas", .IDENTIFICADOR = desk, .IDVARIABLE = name, .DATO = "1"});
    }
}

/// Lets a desk take forms of payment. A payment numbered from its document's own series takes the document's number.
void accept(const CDJ& desk, const char* series, std::initializer_list<const char*> forms)
{
    // Only the desk's code is read. Each form must be one that the functions above define, and the
    // prefix one that `insert_series` starts.
    for (const char* form : forms)
        db::insert(JFP{.CAJA = desk.CAJA, .FORMAPAGO = form, .PREFIJO = series});
}

/// A desk that takes income from third parties and asks for nothing else.
CDJ plain_desk(const char* code, const char* name)
{
    // Builds the desk without storing it, so that the caller can still change fields. Those not
    // named here keep the defaults of CDJ; IND_ITEMS is one, which is how the reception ends up
    // without items.
    return {.CAJA = code,
            .DESCRIPCION = name,
            .IDCCJ = centre,
            .CLASE_FAC = "C",
            .TABLA = "T",
            .TIPO_P = "C",
            .BODEGA = warehouse,
            .TRANSS = stock_out,
            .TRANSE = stock_in,
            .MONEDA = pesos,
            .MONT_MAX = 10000000,
            .TIMER = 30,
            .IND_SOLICITA = "N",
            .COMPANIA = company,
            .INDTERCEROFAF = "N",
            .INDDESTINO = "N"};
}

/// A desk that sells the articles of a place, and concepts too, to one payer or several.
CDJ selling_desk(const char* code, const char* name, const Place& place)
{
    // Starts from the plain desk and overwrites two of its answers, TIPO_P and INDTERCEROFAF.
    // Location and cost centre come from the same Place that the inventory rules use, so the desk
    // and the rules of its articles agree.
    CDJ desk = plain_desk(code, name);
    desk.IND_ITEMS = "1";
    desk.TIPO_P = "D";
    desk.TIPOLISTAV = "F";
    desk.LISTAV = price_list;
    desk.UBICACION = place.location;
    desk.CCOSTO = place.cost_centre;
    desk.INDTERCEROFAF = "P";
    return desk;
}

void insert_selling_desk(const CDJ& desk)
{
    // Stores the desk as it is now. A field that the caller changes after this call never reaches
    // the database.
    db::insert(desk);
    accept(desk, "FV", {"EF", "DV", "TC", "CH"});
    // Credit and loans are numbered from the promissory notes' series, apart from the document.
    // The forms above use FV, the document's own, and so share its number.
    accept(desk, "PAG", {"CS", "PE"});
    // Inserted directly, since the discount needs IND_PORCTJ and TIPO_PORCTJ, which `accept` does
    // not set.
    db::insert(JFP{.CAJA = desk.CAJA, .FORMAPAGO = "DS", .IND_PORCTJ = "1", .TIPO_PORCTJ = "C", .PREFIJO = "FV"});
}

void insert_restaurant()
{
    // The desk opens with a base of 200000, charged to the concept BASE, and has a minimum of
    // 50000.
    CDJ desk = selling_desk("01", "Restaurante", restaurant);
    desk.IND_BALANCEO = "2";
    desk.CPTFOFI = "BASE";
    desk.MONT_FOFI = 200000;
    desk.MONT_MIN = 50000;
    desk.INDDESTINO = "S"; // the table
    insert_selling_desk(desk);
}

void insert_shift(const CDJ& desk, const TUJ& shift, std::initializer_list<std::string_view> cashiers)
{
    // The shift itself is stored here, along with its link to the desk and one row for each
    // cashier. A shift shared by two desks would thus be inserted twice if this were called for
    // both.
    db::insert(shift);
    db::insert(TCJ{.CAJA = desk.CAJA, .TURNO = shift.TURNO, .IND_DIASIG = "N"});
    for (const std::string_view cashier : cashiers) {
        // The comparison is by text, because `cashier` is a string_view. ADMIN is marked as
        // administrator of the shift; the others are not.
        db::insert(UTJ{.CAJA = desk.CAJA,
                       .TURNO = shift.TURNO,
                       .USUARIO = cashier,
                       .IDADMINISTRADOR = cashier == "ADMIN" ? "S" : "N",
                       .ESTADO = "A"});
    }
}

void insert_bar()
{
    // The only desk with INDCTLTURNO, and so the only one for which shifts are inserted. It
    // replaces the payer setting "P" of `selling_desk` with "S".
    CDJ desk = selling_desk("02", "Bar", bar);
    desk.IND_BALANCEO = "3";
    desk.INDCTLTURNO = "1";
    desk.IND_SOLICITA = "I"; // the waiter who took each order
    desk.INDTERCEROFAF = "S";
    desk.INDDESTINO = "S";
    insert_selling_desk(desk);

    // The shifts are built from three shared moments: the morning one ends at the same `change`,
    // 15:00, at which the evening one starts, which leaves no gap between them.
    const TimeOfDay midnight = TimeOfDay::from(0, 0);
    const TimeOfDay change = TimeOfDay::from(15, 0);
    // One unit of `number()` before 24:00, the last moment that still belongs to the same day.
    const TimeOfDay end_of_day{TimeOfDay::from(24, 0).number() - 1};
    insert_shift(desk, {"JC", "Jornada completa", midnight, end_of_day}, {"CAJERO", "ADMIN"});
    // Between them his two shifts cover the day, so that he can try the bar at any hour.
    insert_shift(desk, {"AM", "Madrugada y mañana", midnight, change}, {"BARMAN"});
    // After the full-day shift and the morning one, this gives the bar three TUJ rows and four UTJ
    // rows: two for JC, one for AM and one for PM.
    insert_shift(desk, {"PM", "Tarde y noche", change, end_of_day}, {"BARMAN"});
}

void insert_treasury()
{
    // Built from the plain desk because it has no place and no price list; it switches the items
    // on by itself, for concepts. It opens with a base of 1000000 and has a minimum of 100000.
    CDJ desk = plain_desk("03", "Tesorería");
    desk.IND_ITEMS = "1";
    desk.CLASE_FAC = "D";
    desk.TABLA = "D";
    desk.CPTFOFI = "BASE";
    desk.MONT_FOFI = 1000000;
    desk.MONT_MIN = 100000;
    desk.MONT_REM = 500000;
    desk.IND_DOCREFE = "1";
    desk.IND_CAUSA = "1";
    desk.INDCOMENTARIO = "1";
    db::insert(desk);
    // What comes in is numbered as receipts, and the refund that pays out an expense is numbered
    // as an expense voucher. This is the only desk that takes transfers.
    accept(desk, "RC", {"EF", "TC", "CH", "TR"});
    accept(desk, "CE", {"DV"});
}

void insert_shop()
{
    // TIPO_P goes from "D" to "A" here, after `selling_desk` has set it and before the desk is
    // stored.
    CDJ desk = selling_desk("04", "Tienda", shop);
    desk.TIPO_P = "A";
    desk.IND_BALANCEO = "1";
    insert_selling_desk(desk);
}

// It registers no items: the cashier types each document's total.
void insert_reception()
{
    // Constant, as nothing is added to the plain desk. Its refunds take numbers from RC, like its
    // receipts, and not from CE as in the treasury.
    const CDJ desk = plain_desk("05", "Recepción");
    db::insert(desk);
    accept(desk, "RC", {"EF", "DV", "TC"});
}

} // namespace

void insert_desks()
{
    // Forms of payment and users come before the desks, which accept the former and give shifts to
    // the latter. The variables come last because they refer to the desks' codes.
    insert_forms_of_payment();
    insert_bank_form("CH", "Cheque", "Ch");
    insert_bank_form("TR", "Transferencia", "No");
    insert_member_credit();
    insert_employee_loan();
    insert_users();

    db::insert(CCJ{.IDCCJ = centre, .DESCRIPCION = "Sede campestre"});
    insert_restaurant();
    insert_bar();
    insert_treasury();
    insert_shop();
    insert_reception();
    insert_desk_variables();
}

} // namespace zolta::host::demo
