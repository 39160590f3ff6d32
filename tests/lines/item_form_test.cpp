/*
 * Drives the item form by keyboard and checks its controls, its messages and the lines it stores.
 * A test prepares master rows and desk settings, opens a document through the fixture, then types
 * and reads back what was written. Several tests change the database while the form is open, so
 * the order of their steps is what they test. The voucher tests extend the same fixture and follow
 * the amounts collected on two invoices to tell whether a generated voucher is in force or
 * annulled.
 */
#include "line_forms.h"

#include "runtime/db/database.h"

namespace zolta {

namespace {

using namespace testing;

struct ItemForm : LineForms {
    void open(const FACJ& document, Request request = Request::insert, const FAIJ& item = {})
    {
        open_line(document, request, item, zolta::FRMFAIJ);
    }

    void insert_concept(const FACJ& document, const std::string& code)
    {
        // Set before the form opens, so that the code typed first is taken as a concept. The
        // setting outlives the call: a test that goes on to an article has to put A back.
        set_desk(&CDJ::TIPO_P, "C");
        open(document);
        keys(code);
    }

    static void price(const char* article, const char* list, double value)
    {
        // The line is expected to take VR_ADMON and the currency from this row along with the
        // price.
        db::insert(RLP{.COMPANIA = "01",
                       .BODEGA = "01",
                       .CODIGO_USO = "Articulo",
                       .CODIGO_ITEM = article,
                       .LISTA_PRECIOS = list,
                       .PRECIO = value,
                       .VR_ADMON = 5,
                       .MONEDA_PATRON = "USD"});
    }
};

TEST_F(ItemForm, AnArticleTakesItsListPriceAsksForItsBatchAndWarnsOfAShortage)
{
    db::execute("UPDATE ART SET INDLOTE = 1, IVA = 'IVA19' WHERE ARTICULO = 'VINO'");
    // With this control on, the form compares the quantity with the 100 in stock, and 101 is the
    // smallest whole quantity that brings the message.
    db::execute("UPDATE TRA SET CTL_EXIST = '1'");
    db::insert(ARTL{"V2019", "VINO"});
    price("VINO", "2", 45'000);
    set_desk(&CDJ::LISTAV, 2);
    // The one line present has number 5, so the new line must get 6; counting the lines would give
    // 2.
    const auto dinner = sale().line({.ITEM_F = 5, .ARTICULO = "CENA"});

    open(dinner);
    keys("VINO");
    EXPECT_FALSE(user.can_use("Precio Unitario :"));
    EXPECT_EQ(user.reads("?LOC:EXIST"), "100.00");
    user.presses("Return");
    EXPECT_EQ(user.focus(), "?FAIJ:LOTENROINTERNO");
    keys("V2");
    user.presses("Return"); // the batch, in the selection
    keys("100");
    user.enters("Cantidad :", "101");
    EXPECT_EQ(user.dismisses_message(), "Existencias Insuficientes VINO 100 101");
    // The shortage is a warning and no refusal: the line is stored with the 101.
    user.presses("Return");

    const FAIJ wine = dinner.items().at(1);
    EXPECT_THAT(std::tie(wine.ITEM_F, wine.DESCRIPCION, wine.Q_FACTURA, wine.LOTENROINTERNO, wine.IDTERCERO),
                FieldsAre(6, "Vino tinto", 101, "V2019", "S1"));
    EXPECT_THAT(
        std::tie(wine.PRECIO, wine.VR_ADMON, wine.MONEDA, wine.LISTAPRECIOS, wine.APLICA_IVA, wine.INDAPLICDSCTO),
        FieldsAre(45'000, 5, "USD", "2", "1", "1"));
}

TEST_F(ItemForm, ARecipeGivesTheQuantityAndAProcessOfItsOwnIsNeverShort)
{
    db::execute("UPDATE TRA SET CTL_EXIST = '1'");
    db::insert(PORP{"01", "01", "VENTA", "1", "SV"});
    // The recipe's 2.5 is the quantity the form should propose, shown as 2.50.
    db::insert(POCO{"01", "01", "CAFE", "I", 2.5});
    // Leaves VINO without a price in any list, which the form must refuse with a message and the
    // focus back on the code.
    db::execute("DELETE FROM RLP WHERE CODIGO_ITEM = 'VINO'");

    open(sale());
    keys("CAFE");
    EXPECT_EQ(user.reads("Cantidad :"), "2.50");
    EXPECT_FALSE(user.sees("?LOC:EXIST"));
    // Passes without a shortage message although the control is on; if one appeared, it would be
    // met before the message about the price expected below.
    keys("500");
    user.enters("?FAIJ:ARTICULO", "VINO");
    EXPECT_EQ(user.dismisses_message(), "Defina precio a este Articulo");
    EXPECT_EQ(user.focus(), "?FAIJ:ARTICULO");
}

TEST_F(ItemForm, TheCodeMustBeInTheMasterOfItsKind)
{
    // The concept's fixed value of 25 is what the stored line must carry as its price.
    db::execute("UPDATE CPJ SET TPVALOR = 'F', VALOR = 25 WHERE CPTCDJ = 'CENA'");
    const auto dinner = sale();
    open(dinner);
    user.presses("Return");
    keys("CAFE");
    // The code CAFE stays in the field while its kind changes. It is no concept, so Aceptar must
    // send the focus back to the code and not save.
    user.chooses("Tipo Productos :", "Conceptos");
    user.clicks("Aceptar");
    EXPECT_EQ(user.focus(), "?FAIJ:ARTICULO");

    keys("CE");
    user.presses("Return"); // the concept, in the selection
    dinner.line("BASE", 1); // takes the number that the form is showing
    user.clicks("Aceptar");
    // Number 1 was taken while the form was open, so the line must be stored with 2.
    const FAIJ item = dinner.items().at(1);
    EXPECT_THAT(std::tie(item.ITEM_F, item.TIPO_P, item.ARTICULO, item.PRECIO, item.INDAPLICDSCTO),
                FieldsAre(2, "C", "CENA", 25, "0"));
}

TEST_F(ItemForm, AConceptAsksForItsDimensionsAndAnArticleForTheDesksStructure)
{
    db::insert(CPJ{.CPTCDJ = "OBRA", .DESCRIPCION = "Obra", .IND_REF = "1", .INDICEDEFAULT = "1", .CCOSTO = "ADM"});
    // The concept lists three dimensions, but AREA gets no DTR row below, which is why its field
    // appears and cannot be used.
    for (const char* name : {"CCOSTO", "PROYECTO", "AREA"})
        db::insert(CPJR{"OBRA", name});
    db::insert(DTR{"CCOSTO", "", 0});
    db::insert(DTR{"PROYECTO", "", 1});
    db::insert(DTS{"CCOSTO", "ADM", "Administración"});
    db::insert(DTX{"01", "PROYECTO", "PISCINA", "Piscina nueva"});
    const auto works = sale();

    insert_concept(works, "CENA");
    EXPECT_FALSE(user.sees_tab("Referencias"));
    user.enters("Conceptos:", "OBRA");
    user.presses("Return");
    // The concept already fills CCOSTO with ADM, so the focus goes past it to the dimension still
    // empty.
    EXPECT_EQ(user.focus(), "?FAIJ:PROYECTO");
    EXPECT_EQ(user.reads("?LOC:DSCCCOSTO"), "Administración");
    EXPECT_FALSE(user.can_use("Area :")); // listed, but not in use
    keys("P");
    user.presses("Return");
    EXPECT_EQ(user.reads("?LOC:DSCPROYECTO"), "Piscina nueva");
    user.presses("Return");
    EXPECT_EQ(concat(works.items().at(0).CCOSTO, " ", works.items().at(0).PROYECTO), "ADM PISCINA");

    db::execute("UPDATE ART SET INDESTRUC = '1'");
    // Su must enable Subgrupo and leave Sucursal alone, though both names begin with those two
    // letters.
    own::GLO.ARTSTRUC = "D, Su";
    set_desk(&CDJ::TIPO_P, "A");
    open(works);
    keys("CAFE");
    user.opens_tab("Referencias");
    EXPECT_TRUE(user.can_use("Departamento :") && user.can_use("Subgrupo :"));
    EXPECT_FALSE(user.can_use("Sucursal :") || user.can_use("Centro Costo :"));
}

TEST_F(ItemForm, AStoredLineKeepsItsDiscountFlagAndIsLockedOnceApplied)
{
    // The form gives a newly typed article the discount flag 1, as with the wine above. The coffee
    // is stored with 0, so a change that worked the flag out again would end as "2 1" and not "2
    // 0".
    const auto dinner = sale()
                            .line({.ARTICULO = "CAFE", .Q_FACTURA = 1, .INDAPLICDSCTO = "0"})
                            .line({.ARTICULO = "VINO", .NROINVENT = "7"});
    const FAIJ coffee = dinner.items().at(0);
    open(dinner, Request::change, coffee);
    user.enters("Cantidad :", "2");
    user.presses("Return");
    EXPECT_EQ(concat(stored(coffee).Q_FACTURA, " ", stored(coffee).INDAPLICDSCTO), "2 0");

    open(dinner, Request::remove, coffee);
    user.presses("Return");
    dinner.paid({.FORMAPAGO = "EF", .N_CBTE = "501"}); // elsewhere, while the question is showing
    // The payment numbered 501 arrived after the form had opened, so the removal has to be checked
    // again after the answer: a yes is not enough.
    user.answers(ui::Answer::yes);
    EXPECT_EQ(user.dismisses_message(), " No se puede Borrar CAFE");
    user.presses("Esc");

    // The wine meets both conditions, as the document's payment is applied too; the reason shown
    // must be the one from its own NROINVENT.
    for (const auto& [at, reason] : {std::pair{0, "CAFE Pagos Ya Aplicados"}, {1, "VINO Articulo Ya asentado"}}) {
        open(dinner, Request::change, dinner.items().at(at));
        EXPECT_EQ(user.reads("?LOC:MENSAJE"), concat(" No se puede Cambiar ", reason));
        EXPECT_FALSE(user.can_use("Aceptar") || user.can_use("Cantidad :"));
        user.presses("Esc");
    }
}

TEST_F(ItemForm, NoLineSlipsIntoADocumentThatWasCompletedMeanwhile)
{
    const auto dinner = sale();
    open(dinner);
    keys("CAFE");
    // The form opened on a document still open, so the check made when saving is the one that must
    // stop the line.
    dinner.complete();
    user.presses("Return");
    EXPECT_EQ(user.dismisses_message(), "La Factura 1 ya no está abierta");
    EXPECT_THAT(dinner.items(), IsEmpty());
}

TEST_F(ItemForm, TheDeskAndTheFieldRulesShapeTheForm)
{
    set_desk(&CDJ::IND_SOLICITA, "f");
    db::insert(SFL{"FAIJ", true});
    db::insert(SFC{.ARCHIVO = "FAIJ", .CAMPO = "?FAIJ:DESTINO", .ETIQUETA = "Mesa :", .REQUERIDO = true});
    // Required by its rule and yet out of sight on this desk: a field that the user cannot reach
    // must not hold up the save, which stops at DESTINO.
    db::insert(SFC{.ARCHIVO = "FAIJ", .CAMPO = "?FAIJ:SOLICITANTE", .REQUERIDO = true});
    db::insert(SFC{.ARCHIVO = "FAIJ", .CAMPO = "?FAIJ:MONEDA", .INACTIVO = true});
    const auto dinner = sale();

    open(dinner);
    EXPECT_FALSE(user.sees("Solicitante :") || user.can_use("Moneda :"));
    keys("CAFE");
    // Taking the article enables the currency, which the field rule had disabled when the form
    // opened.
    EXPECT_TRUE(user.can_use("Moneda :"));
    user.enters("?FAIJ:IDTERCERO", "NADIE");
    user.presses("Esc"); // the selection
    user.clicks("Aceptar");
    EXPECT_EQ(user.focus(), "?FAIJ:DESTINO");
    user.enters("Mesa :", "4");
    // The selection that NADIE opened was left without a choice, so the unknown code must not
    // reach the stored line.
    EXPECT_EQ(dinner.items().at(0).IDTERCERO, "");

    // A blocked file keeps the form from opening, which the empty title shows.
    db::execute("UPDATE SFL SET BLOQUEADO = 1");
    open(dinner);
    EXPECT_EQ(user.title(), "");
}

TEST_F(ItemForm, ACorrectionTakesNoConceptPaidByALoan)
{
    db::insert(FPF{.FORMAPAGO = "PR", .DESCRIPCION = "Préstamo", .NTZ = "DB", .TIPO_FP = "Pr"});
    db::insert(CPJ{.CPTCDJ = "ANTICIPO", .DESCRIPCION = "Anticipo", .REQFPAGO = "F", .FORMAPAGO = "PR", .NTZ = "DB"});
    // Closing the document is what turns the insertion into a correction. The same concept is
    // stored further down on a sale that is still open.
    const auto dinner = sale().line("CENA", 100).closed();
    insert_concept(dinner, "ANTICIPO");
    user.clicks("Aceptar");
    EXPECT_EQ(user.reads_message(), (support::Message{"Forma de Pago de Prestamo no se Permite en Modificacion",
                                                      "Revise", ui::Icon::warning}));
    user.dismisses_message();
    user.presses("Esc");
    EXPECT_THAT(dinner.items(), SizeIs(1));

    insert_concept(sale(), "ANTICIPO"); // the closing is still to lend it
    user.clicks("Aceptar");
    EXPECT_EQ(db::count("FAIJ WHERE ARTICULO = 'ANTICIPO'"), 1);
}

// Adds a concept that needs a voucher and two invoices of S1 to collect, F1 of 150 and F2 of 80.
// The CCIG counter starts at 70, so the first voucher generated is 71 and the next 72, the numbers
// that the tests expect.
struct ItemVoucher : ItemForm {
    ItemVoucher()
    {
        db::insert(CPJ{.CPTCDJ = "ABONO", .DESCRIPCION = "Abono a cartera", .REQFPAGO = "I", .NTZ = "DB"});
        db::insert(GCSS{"01", "CCIG", "01", 70});
        // The totals are ints in the pairs; 1.0 * makes them doubles, since braces reject an int
        // variable where a double is wanted.
        for (const auto& [number, total] : {std::pair{"F1", 150}, {"F2", 80}})
            db::insert(FCT{.CNSFCT = number,
                           .COMPANIA = "01",
                           .CLASE = "C",
                           .IDTERCERO = "S1",
                           .N_FACTURA = number,
                           .VR_TOTAL = 1.0 * total,
                           .MONEDA = "USD"});
    }

    // Generates a voucher for one invoice from the open line form, whose code must already be
    // ABONO. A second call replaces the voucher of the first.
    void link(const std::string& commitment)
    {
        user.goes_to("?Button6");
        user.presses("Return");
        user.marks("?List", commitment);
        user.clicks("Generar");
    }

    // The order is F1, then F2: {150, 0} means that F1 is collected in full and F2 not at all.
    static std::vector<double> collected() { return db::values<double>("SELECT ACUM_PAG FROM FCT ORDER BY CNSFCT"); }
};

TEST_F(ItemVoucher, TheLineNeedsAVoucherAndASecondOneAnnulsTheFirst)
{
    const auto collection = sale();
    // A mark in the shared global: the form and the voucher's screens have to leave it as they
    // found it.
    GLO.STRING = "antes";
    insert_concept(collection, "ABONO");
    user.presses("Return");
    EXPECT_EQ(user.focus(), "?Button6");
    user.presses("Return");
    user.presses("Esc");
    EXPECT_EQ(user.dismisses_message(), "Comprobante no Generado");

    // F1 gets voucher 71 and F2 voucher 72. The replacement gives back the 150 of F1, leaving 0
    // and 80, and the line's price follows the second voucher.
    link("F1");
    link("F2");
    user.clicks("Aceptar");
    const FAIJ item = collection.items().at(0);
    EXPECT_THAT(std::tie(item.Q_FACTURA, item.PRECIO, item.MONEDA), FieldsAre(1, 80, "USD"));
    EXPECT_EQ(db::find<CIG>(item.CNSCIG)->N_CBTE, "72");
    EXPECT_THAT(collected(), ElementsAre(0, 80));
    EXPECT_EQ(GLO.STRING, "antes");

    open(collection, Request::change, item);
    EXPECT_FALSE(user.can_use("?Button6") || user.can_use("Moneda :"));
    // Leaving a stored line must not annul its voucher, unlike leaving a new line whose voucher
    // was generated in the same session.
    user.presses("Esc");
    EXPECT_THAT(collected(), ElementsAre(0, 80));
}

TEST_F(ItemVoucher, ALineThatEndsAsAnArticleCollectsNothing)
{
    const auto collection = sale();
    open(collection);
    user.chooses("Tipo Productos :", "Conceptos");
    user.enters("?FAIJ:ARTICULO", "ABONO");
    link("F1");
    // The 150 is already collected here; saving the line as an article has to annul the voucher
    // and store the line without it.
    user.chooses("Tipo Productos :", "Articulos");
    user.enters("?FAIJ:ARTICULO", "CAFE");
    user.clicks("Aceptar");

    EXPECT_EQ(collection.items().at(0).CNSCIG, "");
    EXPECT_THAT(collected(), ElementsAre(0, 0));
}

TEST_F(ItemVoucher, CancellingAnnulsOnlyTheVoucherThatTheFormGenerated)
{
    const CIG anothers{.CNSCIG = "AJENO"};
    db::insert(anothers);
    insert_concept(sale(), "ABONO");
    link("F1");
    user.enters("Comprobante :", "NINGUNO");
    EXPECT_EQ(user.dismisses_message(), "Comprobante no Generado");
    // The field now names a voucher that the form did not generate, but the form must still
    // remember its own: the question below speaks of 71.
    user.enters("Comprobante :", "AJENO");

    user.presses("Esc");
    EXPECT_EQ(
        user.answers(ui::Answer::no),
        "Este Item Tiene Generado un Comprobante 71 Si Cancela no queda Asociado a Ninguna Factura, Desea Cancelar ?");
    // Answering no keeps the form open and the voucher in force; the yes further down is what
    // gives the 150 back.
    EXPECT_THAT(collected(), ElementsAre(150, 0));
    user.presses("Esc");
    user.answers(ui::Answer::yes);
    EXPECT_THAT(collected(), ElementsAre(0, 0));
    EXPECT_EQ(stored(anothers).ESTADO, "");
    EXPECT_FALSE(db::exists("FAIJ"));
}

// A write that is undone, as after a busy answer, undoes the annulment of the voucher that the form generated and
// replaced: the form annuls it again with the write that goes through.
TEST_F(ItemVoucher, AReplacedVoucherIsAnnulledByTheWriteThatGoesThrough)
{
    db::insert(CIG{.CNSCIG = "AJENO"});
    const auto collection = sale();
    insert_concept(collection, "ABONO");
    link("F1");
    user.enters("Comprobante :", "AJENO");
    db::on_statement([](const db::Sql& statement) {
        if (statement.text.starts_with("INSERT INTO FAIJ"))
            throw db::Error{"5", "locked by the test", statement.text, true};
    });
    user.clicks("Aceptar");
    EXPECT_EQ(user.dismisses_message(), "Otra estación está usando estos datos. Intente de nuevo.");
    // The annulment came back with the undone write, so F1 counts as collected again although the
    // field names AJENO.
    EXPECT_THAT(collected(), ElementsAre(150, 0));

    refuse_nothing();
    user.clicks("Aceptar");
    EXPECT_EQ(collection.items().at(0).CNSCIG, "AJENO");
    EXPECT_THAT(collected(), ElementsAre(0, 0));
}

TEST_F(ItemVoucher, AVoucherThatAnotherLineHoldsIsRefused)
{
    db::insert(CIG{.CNSCIG = "TOMADO", .N_CBTE = "9", .VALOR = 40});
    const auto other = sale("S2").with(&FACJ::FACTURA, "7");
    // In both passes the form opens on the very document whose line holds the voucher, so a second
    // line of the same document is refused as well, and the message must name that document's
    // number.
    for (const auto& holder : {other, sale()}) {
        SCOPED_TRACE(holder.FACTURA.str());
        const auto held = holder.line({.ARTICULO = "ABONO", .Q_FACTURA = 1, .PRECIO = 40, .CNSCIG = "TOMADO"});
        insert_concept(held, "ABONO");
        user.enters("Comprobante :", "TOMADO");
        EXPECT_EQ(user.dismisses_message(), concat("Comprobante 9 Ya Asociado a la Factura ", holder.FACTURA));
        EXPECT_EQ(user.reads("Comprobante :"), "");
        user.presses("Esc");
        // Frees TOMADO, so that the next pass finds one holder and the message can name the right
        // document.
        db::execute("DELETE FROM FAIJ WHERE CNSFACJ = ?", holder.CNSFACJ);
    }
    // Being refused must not annul the voucher, which still belongs to the line that held it.
    EXPECT_EQ(db::find<CIG>("TOMADO")->ESTADO, "");
}

TEST_F(ItemVoucher, AReplacedVoucherIsAnnulledOnce)
{
    std::mutex guard;
    std::map<std::string, int> annulments;
    db::on_statement([&](const db::Sql& statement) {
        if (statement.text.starts_with("UPDATE CIG SET ESTADO")) {
            // Locked after the text is tested, and not before: times_annulled holds the same mutex
            // while it runs a SELECT, which has to get through this hook without waiting.
            const std::lock_guard lock{guard};
            ++annulments[db::spelled_out(statement)];
        }
    });
    const auto times_annulled = [&] {
        const std::lock_guard lock{guard};
        std::vector<int> times;
        // Gives one count per voucher in the order of their numbers, and 0 for one never annulled,
        // because the map creates the missing entry. The key repeats the form's statement word for
        // word: if that statement changes, this text must change too or the counts stay at 0.
        for (const CIG& voucher : db::select<CIG>("ORDER BY N_CBTE"))
            times.push_back(
                annulments[db::spelled_out({"UPDATE CIG SET ESTADO = 'A' WHERE CNSCIG = ?", voucher.CNSCIG})]);
        return times;
    };
    // The tips form accepts a concept only if it is marked as a tip, and the loop below runs both
    // forms with ABONO.
    db::execute("UPDATE CPJ SET TPCONCEPTO = ? WHERE CPTCDJ = 'ABONO'", tip_mark);
    set_desk(&CDJ::TIPO_P, "C");

    for (const auto& [form, name] : {std::pair{&zolta::FRMFAIJ, "items"}, {&zolta::FRMFAIJPROP, "tips"}}) {
        SCOPED_TRACE(name);
        db::execute("UPDATE GCSS SET CONSECUTIVO = 70 WHERE PREFIJO = 'CCIG'");
        open_line(sale(), Request::insert, FAIJ{}, form);
        keys("ABONO");
        link("F1");
        link("F2");
        user.presses("Esc");
        user.answers(ui::Answer::yes);
        EXPECT_THAT(times_annulled(), ElementsAre(1, 1));

        open_line(sale(), Request::insert, FAIJ{}, form);
        keys("ABONO");
        link("F1");
        link("F2");
        user.clicks("Aceptar");
        // Vouchers 71 and 72 are from the cancelled form. Of the later two, 73 was replaced and
        // annulled once, and 74 stays with the stored line.
        EXPECT_THAT(times_annulled(), ElementsAre(1, 1, 1, 0));
        EXPECT_THAT(collected(), ElementsAre(0, 80));

        // Clears the invoices, the vouchers and the counts, so that the second form starts from
        // the same state and can expect the same figures.
        db::execute("UPDATE FCT SET ACUM_PAG = 0");
        db::execute("DELETE FROM CIGD");
        db::execute("DELETE FROM CIG");
        const std::lock_guard lock{guard};
        annulments.clear();
    }
    refuse_nothing();
}

} // namespace

} // namespace zolta
