/*
 * Builds the small club on which the tests work: a company, a desk, forms of payment, concepts and
 * stock, all agreeing on the same codes. Documents are then written straight to the tables by
 * chained calls, where sale() stores the header and line(), paid() and closed() add to it by its
 * key. Fields that a test leaves out are filled from the document or the reference data, so a test
 * names only what matters to it.
 */
#include "support/club.h"

#include "runtime/values/picture.h"

namespace zolta::support {
namespace {

constexpr auto company = "01", warehouse = "01";

// Keeps what the test has given. A field given as blank cannot be told from one left out and is
// filled too.
template <class Field, class Given>
void fill(Field& field, const Given& value)
{
    if (Value{field}.empty())
        field = value;
}

// The desk refers to price list 1, the warehouse and the movements SV and EC, which
// insert_inventory() supplies under the same codes.
void insert_desk()
{
    db::insert(CCJ{"C1", "Sede"});
    db::insert(CDJ{.CAJA = "01",
                   .DESCRIPCION = "Restaurante",
                   .IDCCJ = "C1",
                   .CLASE_FAC = "C",
                   .TABLA = "T",
                   .TIPO_P = "D",
                   .TIPOLISTAV = "F",
                   .LISTAV = 1,
                   .BODEGA = warehouse,
                   .TRANSS = "SV",
                   .TRANSE = "EC",
                   .MONEDA = "COP",
                   .MONT_MAX = 10'000'000,
                   .IND_ITEMS = "1",
                   .COMPANIA = company});
    db::insert(USJ{.USUARIO = "ANA", .NOMBRE = "Ana Ruiz", .GRUPO = "CAJ"});
}

void insert_forms_of_payment()
{
    db::insert(TRF{company, "SOC", "Cuenta de socio", 30, 30});
    // Desk 01 accepts all five. DEV is the only one of credit nature, so paid() subtracts it, and
    // CS points to the transaction SOC inserted above.
    for (const FPF& form : {
             FPF{.FORMAPAGO = "EF", .DESCRIPCION = "Efectivo", .NTZ = "DB", .IND_SALDO = "A", .TIPO_FP = "No"},
             FPF{.FORMAPAGO = "TC", .DESCRIPCION = "Tarjeta", .NTZ = "DB", .TIPO_FP = "No"},
             FPF{.FORMAPAGO = "CS", .DESCRIPCION = "Crédito", .NTZ = "DB", .TIPO_FP = "Co", .TRANSACCION = "SOC"},
             FPF{.FORMAPAGO = "DEV", .DESCRIPCION = "Devolución", .NTZ = "CR", .IND_SALDO = "A", .TIPO_FP = "No"},
             FPF{.FORMAPAGO = "DS", .DESCRIPCION = "Descuento", .NTZ = "DB", .TIPO_FP = "No"},
         }) {
        db::insert(form);
        db::insert(JFP{.CAJA = "01",
                       .FORMAPAGO = form.FORMAPAGO,
                       .IND_PORCTJ = form.FORMAPAGO == "DS" ? "1" : "",
                       .PREFIJO = "RC"});
    }
}

// These codes can be used in line() like those of articles. GAS is the only credit among them and
// lowers a document's total; PROP carries the mark that makes its line a tip.
void insert_concepts()
{
    db::insert(CPJ{.CPTCDJ = "CENA", .DESCRIPCION = "Cena", .REQFPAGO = "N", .NTZ = "DB"});
    db::insert(CPJ{.CPTCDJ = "BASE", .DESCRIPCION = "Base", .REQFPAGO = "N", .FORMAPAGO = "EF", .NTZ = "DB"});
    db::insert(CPJ{.CPTCDJ = "GAS", .DESCRIPCION = "Gastos", .REQFPAGO = "N", .NTZ = "CR"});
    db::insert(CPJ{.CPTCDJ = "PROP", .DESCRIPCION = "Propina", .REQFPAGO = "N", .NTZ = "DB", .TPCONCEPTO = tip_mark});
}

// An article gets its sales process, a price in list 1 and a stock of 100 for March 2026 along
// with its own row, so that it can be sold at once.
void insert_article(const char* code, const char* description, double price, double cost)
{
    db::insert(ART{.COMPANIA = company,
                   .BODEGA = warehouse,
                   .ARTICULO = code,
                   .DESCRIPCION = description,
                   .UND = "UND",
                   .TIPO = "U"});
    db::insert(PORA{.COMPANIA = company, .BODEGA = warehouse, .PROCESO = "VENTA", .ARTICULO = code});
    db::insert(RLP{.COMPANIA = company,
                   .BODEGA = warehouse,
                   .CODIGO_USO = "Articulo",
                   .CODIGO_ITEM = code,
                   .LISTA_PRECIOS = "1",
                   .CNSLIP = 1,
                   .PRECIO = price,
                   .MONEDA_PATRON = "COP"});
    db::insert(SAI{.COMPANIA = company,
                   .BODEGA = warehouse,
                   .ANO = "2026",
                   .MES = "03",
                   .ARTICULO = code,
                   .Q_INICIAL = 100,
                   .EXIST = 100,
                   .COSTO_I = cost,
                   .COSTO = cost});
}

void insert_inventory()
{
    db::insert(BDG{warehouse, "Almacén", "P"});
    db::insert(LIP{1, "Socios", "Venta"});
    db::insert(TRA{.COMPANIA = company, .TRANS = "EC", .DESCRIPCION = "Entrada", .PRIORIDAD = "1", .DB_CR = "DB"});
    db::insert(TRA{.COMPANIA = company, .TRANS = "SV", .DESCRIPCION = "Venta", .PRIORIDAD = "2", .DB_CR = "CR"});
    db::insert(PORE{.COMPANIA = company, .BODEGA = warehouse, .PROCESO = "VENTA", .PRIORIDAD = "1"});
    insert_article("CAFE", "Café", 3'000, 1'000);
    insert_article("VINO", "Vino tinto", 40'000, 25'000);
}

void insert_company()
{
    // The stock period and the accounting period both cover March 2026 only. A test that posts
    // outside it finds no period unless it adds one.
    const Date first = Date::from(2026, 3, 1), last = Date::from(2026, 3, 31);
    db::insert(EPR{.COMPANIA = company, .RAZONSOCIAL = GLO.EMPRESA, .NIT = GLO.NIT});
    db::insert(MND{"COP", "Peso"});
    db::insert(CAI{company, warehouse, "2026", "03", first, last, "0"});
    db::insert(CPC{company, "2026", "03", first, last});
    db::insert(PRO{.IDTERCERO = "S1", .RAZONSOCIAL = "Sofía Mora", .NIT = "111"});
    db::insert(PRO{.IDTERCERO = "S2", .RAZONSOCIAL = "Sergio Paz", .NIT = "222"});
    db::insert(JTFJ{.TIPO_FAC = "FV", .DESCRIPCION = "Venta", .TIPO_CNS = "C", .PREFIJO = "FV", .APLICA_A = "J"});
    // The numbers are the last ones given, so the next document drawn from FV is 101 and the next
    // from FACJ is 901.
    for (const auto& [prefix, last_given] : {std::pair{"FV", 100}, {"RC", 500}, {"FACJ", 900}, {"FCT", 0}})
        db::insert(GCSS{company, prefix, "01", last_given});
}

} // namespace

Document Document::line(std::string_view code, double price, double quantity) const
{
    return line(FAIJ{.ARTICULO = code, .Q_FACTURA = quantity, .PRECIO = price});
}

// The code is looked up as an article first and as a cash concept otherwise, and that decides the
// kind, description and nature of the line. Credit lowers the total and a line without nature
// leaves it alone: 2 coffees at 3,000 add 6,000, and expenses of 500 under GAS take 500 off.
Document Document::line(FAIJ item) const
{
    const auto article = db::first<ART>("WHERE ARTICULO = ?", item.ARTICULO);
    const CPJ cash_concept = db::find_or_blank<CPJ>(item.ARTICULO);
    item.CNSFACJ = CNSFACJ;
    fill(item.ITEM_F, db::count("FAIJ WHERE CNSFACJ = ?", CNSFACJ) + 1);
    fill(item.TIPO_P, article ? item_kind::article : item_kind::cash_concept);
    fill(item.DESCRIPCION, article ? article->DESCRIPCION : cash_concept.DESCRIPCION);
    fill(item.NTZ, article ? nature::debit : cash_concept.NTZ.str());
    fill(item.IND_PROPINA, cash_concept.TPCONCEPTO == tip_mark ? tip_mark : "");
    fill(item.IDTERCERO, IDTERCERO);
    fill(item.MONEDA, "COP");
    db::insert(item);
    const int sign = item.NTZ == nature::credit ? -1 : item.NTZ == nature::none ? 0 : 1;
    // The total is read from the table, not from this object: the call is const, so a document
    // used for several lines in a row still holds its old total.
    return with(&FACJ::TOTAL_FRA, db::find<FACJ>(CNSFACJ)->TOTAL_FRA + sign * item.Q_FACTURA * item.PRECIO);
}

Document Document::paid(std::string_view form, double value, std::string_view payer) const
{
    return paid(FAF{.FORMAPAGO = form, .VALOR = value, .IDTERCERO = payer});
}

// The desk, shift, day and payer come from the document unless given, which lets a test place a
// payment at another desk or on another day. A credit form is subtracted: 100 in cash and 30 by
// DEV leave 70 paid. An unknown form counts as a debit.
Document Document::paid(FAF payment) const
{
    payment.CNSFACJ = CNSFACJ;
    fill(payment.CAJA, CAJA);
    fill(payment.TURNO, TURNO);
    fill(payment.FEC_APERT, F_EMISION);
    fill(payment.COMPANIA, COMPANIA);
    fill(payment.IDTERCERO, IDTERCERO);
    db::insert(payment);
    const int sign = db::find_or_blank<FPF>(payment.FORMAPAGO).NTZ == nature::credit ? -1 : 1;
    // Taken from the table for the same reason as the total in line().
    return with(&FACJ::VALOR_PAGADO, db::find<FACJ>(CNSFACJ)->VALOR_PAGADO + sign * payment.VALOR);
}

Document Document::closed() const
{
    // Only payments without a state are settled; one that a test has given a state keeps it.
    db::execute("UPDATE FAF SET ESTADO = ? WHERE CNSFACJ = ? AND ESTADO = ''", payment_state::settled, CNSFACJ);
    return with(&FACJ::ESTADO, document_state::closed);
}

std::vector<FAIJ> Document::items() const { return db::select<FAIJ>("WHERE CNSFACJ = ? ORDER BY ITEM_F", CNSFACJ); }

std::vector<FAF> Document::payments() const { return db::select<FAF>("WHERE CNSFACJ = ? ORDER BY CNSFAF", CNSFACJ); }

// The reference rows go in as one transaction, so a failure leaves none of them behind. The
// globals follow, because desk() reads the stored row for the maximum amount. They stand for a
// user already at desk 01, though its day is not open until a test opens it.
Club::Club()
{
    db::Transaction transaction;
    insert_company();
    insert_desk();
    insert_forms_of_payment();
    insert_concepts();
    insert_inventory();
    transaction.commit();

    GLO.CAJA = "01";
    GLO.NOMCAJA = "Restaurante";
    GLO.NOMCCJ = "Sede";
    GLO.MONEDA = "COP";
    GLO.TURNO = no_shift;
    GLO.FEC_APERT = the_day;
    GLO.BODEGA = warehouse;
    GLO.ANO = "2026";
    GLO.MES = "03";
    own::GLO.NOM_USUARIO = "Ana Ruiz";
    own::GLO.MONT_MAX = desk().MONT_MAX;
}

// Writes what an opened desk needs without going through the window. A base has to show in the
// balance, in the globals and as a paid document at the same time, or a later closing would find
// them apart.
void Club::open_desk(Opening opening)
{
    db::insert(SCJ{.CAJA = GLO.CAJA, .FEC_MOV = GLO.FEC_APERT, .ESTADO = opening_state::open});
    db::insert(MEJ{.CAJA = GLO.CAJA,
                   .TURNO = GLO.TURNO,
                   .FEC_MOV = GLO.FEC_APERT,
                   .VLR_DB_EF = opening.base,
                   .VLR_DBDISPON = opening.base,
                   .FACTURA_FOFI = opening.base != 0 ? "BASE" : ""});
    own::GLO.VLR_EFEC = own::GLO.VLR_DISPON = opening.base;
    if (opening.base != 0) {
        sale("").with(&FACJ::FACTURA, "BASE").line("BASE", opening.base).paid("EF", opening.base).complete();
        // Gives back the number that sale() took, since the base is called "BASE": the first sale
        // of a test is number 1 with or without a base.
        --documents_;
    }
}

// The date is that of the open day in GLO, so a test that moves the day must do so before the
// call. For 10 March 2026 the parts become "2026", "03" and "10", padded with zeros. A member who
// is not found leaves the name blank.
Document Club::sale(std::string_view third_party)
{
    const Date date = GLO.FEC_APERT;
    Document document{{.FACTURA = concat(++documents_),
                       .CAJA = GLO.CAJA,
                       .CLASE_FAC = document_class::income,
                       .TURNO = GLO.TURNO,
                       .IDTERCERO = third_party,
                       .RAZ_SOCIAL = db::find_or_blank<PRO>(third_party).RAZONSOCIAL,
                       .TABLA = "T",
                       .F_EMISION = date,
                       .ANO = format(date.year(), "n04"),
                       .MES = format(date.month(), "n02"),
                       .COMPANIA = company,
                       .USUARIO = GLO.USUARIO,
                       .GRUPOUS = GLO.GRUPO,
                       .TIPO_FAC = "FV",
                       .DIA = format(date.day(), "n02")}};
    // Lines and payments refer to this key, so the header has to be stored before anything can be
    // added to it.
    document.CNSFACJ = db::insert<FACJ>(document);
    return document;
}

Document Club::expense(std::string_view third_party)
{
    // Differs from a sale in its class alone and takes its number from the same counter.
    return sale(third_party).with(&FACJ::CLASE_FAC, document_class::expense);
}

void Club::open_on(const FACJ& document, std::function<void()> procedure)
{
    // The header and the desk are read when this is called, which picks up changes made since the
    // document was created. The buffers are filled only inside the opened procedure, right before
    // the code under test uses them.
    user.opens([header = stored(document), working_desk = desk(), procedure = std::move(procedure)] {
        dicta::buffer<CDJ>() = working_desk;
        dicta::buffer<FACJ>() = header;
        procedure();
    });
}

} // namespace zolta::support
