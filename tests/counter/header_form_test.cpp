/*
 * Exercises the form for a document's header: which fields it asks for, how it numbers a new or
 * retyped document, and when it refuses to save or delete. Tests reach it through the counter's
 * insert button or directly with open_form. Several write to the database while the form is open,
 * because it checks the stored rows again when it saves. Header gives the desk one setting that
 * single tests override.
 */
#include "counter.h"

namespace zolta {

namespace {

using namespace testing;
using dicta::Request;

struct Header : Counter {
    Header() { set_desk(&CDJ::IND_SOLICITA, "N"); }

    // The request is set inside the lambda, right before the form opens, because the form takes it
    // from this shared place and not as an argument.
    void open_form(Request request, const FACJ& document, const char* mode = "N")
    {
        open_on(document, [=] {
            dicta::request() = request;
            zolta::FRMFACJ(mode);
        });
    }

    void open_new()
    {
        open_counter();
        user.clicks("?Insert:2");
    }

    // The newest document by key; value() throws if there is none.
    static FACJ last() { return db::first<FACJ>("ORDER BY CNSFACJ DESC").value(); }
};

TEST_F(Header, ARefusedSaveBurnsNoNumber)
{
    set_desk(&CDJ::IND_SOLICITA, "F");
    db::insert(FUN{"F1", "Fabio"});
    open_new();
    user.types("Tipo de Factura :", "FV");
    user.types("?FACJ:IDTERCERO", "S2");
    user.types("Fecha :", "09.03.26");
    // The desk's setting F makes the requester obligatory, so the first attempt saves nothing and
    // just moves the focus to the empty field.
    user.clicks("Aceptar");
    EXPECT_EQ(user.focus(), "?FACJ:SOLICITANTE");
    user.types("Solicitante :", "F1");

    // The number is drawn within the save that fails. It must leave the form blank again, and the
    // next attempt gets 101, the first of the series.
    refuse("INSERT INTO FACJ");
    user.clicks("Aceptar");
    user.dismisses_message();
    EXPECT_EQ(user.reads("?FACJ:FACTURA"), "");
    refuse_nothing();
    user.clicks("Aceptar");
    EXPECT_THAT(listed(std::vector{last()}, &FACJ::FACTURA, &FACJ::CLASE_FAC, &FACJ::RAZ_SOCIAL, &FACJ::ANO, &FACJ::MES,
                       &FACJ::DIA, &FACJ::TURNO, &FACJ::USUARIO),
                ElementsAre("101 C Sergio Paz 2026 03 09 NN ANA"));
}

TEST_F(Header, ANewTypeRenumbersOnlyWhenItsPrefixDiffers)
{
    db::insert(JTFJ{.TIPO_FAC = "FV2", .TIPO_CNS = "C", .PREFIJO = "FV"});
    db::insert(JTFJ{.TIPO_FAC = "SIN", .TIPO_CNS = "C", .PREFIJO = "NADA"});
    db::insert(JTFJ{.TIPO_FAC = "CM"});
    const auto bill = sale();
    sale().with(&FACJ::FACTURA, "3780001"); // this very moment

    // Order matters, since each round starts from the type the former one saved. FV2 shares the
    // prefix FV and keeps 1; CM has no prefix and takes the clock's number, moved on to 3780002
    // because 3780001 is in use; going back to FV changes the prefix again and draws 101. The type
    // SIN is refused each time and must not disturb this.
    for (const auto& [type, number] : {std::pair{"FV2", "1"}, {"CM", "3780002"}, {"FV", "101"}}) {
        open_form(Request::change, bill);
        user.types("Tipo de Factura :", "SIN");
        user.clicks("Aceptar");
        EXPECT_EQ(user.dismisses_message(), "Revise Consecutivos para Prefijo NADA");
        user.types("Tipo de Factura :", type);
        user.clicks("Aceptar");
        EXPECT_EQ(stored(bill).FACTURA, number);
    }
}

TEST_F(Header, UnknownCodesOpenTheirSelections)
{
    db::execute("UPDATE CDJ SET CLASE_FAC = 'D', TABLA = 'D'");
    db::insert(SCE{"S2", "NORTE", "Sede norte"});
    open_new();
    user.chooses("Clase de Factura :", "P-Egreso");
    EXPECT_TRUE(user.sees("Egreso Nro : "));
    user.types("Tipo de Factura :", "XX");
    // Leaving the selection with Esc keeps the unknown type, which is saved as XX in the end. An
    // unknown customer, further down, is wiped instead and the focus goes on to the name.
    user.presses("Esc");
    EXPECT_EQ(user.focus(), "?FACJ:TIPO_FAC");

    user.types("?FACJ:IDTERCERO", "NADIE");
    EXPECT_EQ(GLO.STRING, "Proveedor");
    user.presses("Esc");
    EXPECT_EQ(user.reads("?FACJ:IDTERCERO"), "");
    EXPECT_EQ(user.focus(), "?FACJ:RAZ_SOCIAL");

    user.chooses("Buscar Terceros en :", "Empleadores");
    EXPECT_FALSE(user.can_use("?FACJ:RAZ_SOCIAL"));
    user.clicks("?Button8");
    user.presses("Return");
    user.clicks("Aceptar");
    EXPECT_THAT(listed(std::vector{last()}, &FACJ::TIPO_FAC, &FACJ::FACTURA, &FACJ::TABLA, &FACJ::RAZ_SOCIAL,
                       &FACJ::IDSUCURSAL),
                ElementsAre("XX 3780001 E Sergio Paz NORTE"));

    user.clicks("?Insert:2");
    user.goes_to("Clase de Factura :");
    // The key repeats the class of the document saved before, although the desk itself proposes D.
    user.presses("Ctrl+'");
    EXPECT_EQ(user.reads("Clase de Factura :"), "P-Egreso");
}

TEST_F(Header, TheDeskDecidesWhichFieldsAreAskedFor)
{
    const auto bill = sale();
    const support::Texts optional{"?FACJ:REFERENCIA", "?FACJ:TERCERO_REF", "?FACJ:REMITENTE",
                                  "?FACJ:TIPO_BEN",   "?FACJ:CAUSA",       "?FACJ:SOLICITANTE",
                                  "?FACJ:DESTINO",    "?FACJ:MES",         "?FACJ:TOTAL_FRA"};
    // The flags do not share one meaning: IND_ITEMS and IND_SOLICITA let their fields be used when
    // empty, others when 1. The second set of values, with 0, S and i among them, hides the same
    // fields.
    db::execute("UPDATE CDJ SET IND_DOCREFE = '1', IND_TERCREFE = '1', IND_REMITE = '1', IND_BENEF = '1', "
                "IND_CAUSA = '1', IND_SALUD = '1', IND_SOLICITA = '', IND_ITEMS = ''");
    open_form(Request::change, bill);
    for (const std::string& field : optional)
        EXPECT_TRUE(user.can_use(field)) << field;
    user.presses("Esc");

    db::execute(
        "UPDATE CDJ SET IND_DOCREFE = '', IND_TERCREFE = '0', IND_REMITE = 'S', IND_BENEF = '', IND_CAUSA = '', "
        "IND_SALUD = '', IND_SOLICITA = 'i', INDDESTINO = 'N', IND_ITEMS = '1'");
    open_form(Request::change, bill.with(&FACJ::TABLA, "M"));
    for (const std::string& field : optional)
        EXPECT_FALSE(user.sees(field)) << field;
    EXPECT_EQ(user.reads("Buscar Terceros en :"), "No");
    EXPECT_TRUE(user.sees("DerechoHabiente :"));
}

TEST_F(Header, ACancelledSelectionLeavesTimeToTypeTheName)
{
    open_form(Request::change, sale());
    user.goes_to("?FACJ:IDTERCERO");
    user.types("NADIE");
    // Alt+A arrives while the field still holds an unknown code. After the cancelled selection the
    // form must stay open on the name, not save and close.
    user.presses("Alt+A");
    user.presses("Esc");
    EXPECT_EQ(user.focus(), "?FACJ:RAZ_SOCIAL");
}

TEST_F(Header, WhatWasPrintedMeanwhileIsNeitherChangedNorDeleted)
{
    const auto bill = sale().line("CENA", 100).paid("EF", 100);
    open_form(Request::change, bill);
    user.types("?FACJ:IDTERCERO", "S2");
    // Stands for a print at another workstation while the form is open: the payment now has a
    // number, so the save is refused.
    db::execute("UPDATE FAF SET N_CBTE = '501'");
    user.clicks("Aceptar");
    EXPECT_EQ(user.dismisses_message(), "Factura NO se Modifica - Tiene Pagos o Items asentados");
    EXPECT_EQ(stored(bill).IDTERCERO, "S1");
    user.presses("Esc");

    db::execute("UPDATE FAF SET N_CBTE = ''");
    open_form(Request::remove, bill);
    db::execute("UPDATE FAIJ SET NROINVENT = '7'");
    user.clicks("Aceptar");
    user.answers(ui::Answer::yes);
    EXPECT_EQ(user.dismisses_message(), " No se puede Borrar 1");

    // The same form can try again once the obstacle is gone, and the deletion takes items and
    // payments along with the header.
    db::execute("UPDATE FAIJ SET NROINVENT = ''");
    user.clicks("Aceptar");
    user.answers(ui::Answer::yes);
    EXPECT_EQ(db::count("FACJ") + db::count("FAIJ") + db::count("FAF"), 0);
}

TEST_F(Header, AppliedLinesLockItExceptInTheModificationMode)
{
    const auto bill = sale().line("CENA", 100).paid({.FORMAPAGO = "EF", .VALOR = 100, .N_CBTE = "501"});
    open_form(Request::remove, bill);
    EXPECT_EQ(user.reads_message(),
              (support::Message{" No se puede Borrar 1", " Pagos Ya Aplicados", ui::Icon::error}));
    user.dismisses_message();

    open_form(Request::change, bill);
    EXPECT_EQ(user.reads("?LOC:MENSAJE"), "Factura NO se Modifica - Tiene Pagos o Items asentados");
    EXPECT_FALSE(user.can_use("Aceptar") || user.can_use("Tipo de Factura :"));
    user.presses("Esc");

    open_form(Request::change, bill, "M");
    user.types("?FACJ:IDTERCERO", "S2");
    // A new customer is written to the header, its items and its payments together. With the
    // payments refused, the other two must still show S1.
    refuse("UPDATE FAF");
    user.clicks("Aceptar");
    EXPECT_EQ(user.dismisses_message(), "refused by the test");
    EXPECT_EQ(bill.items()[0].IDTERCERO + stored(bill).IDTERCERO, "S1S1");
    refuse_nothing();
    user.clicks("Aceptar");
    EXPECT_EQ(concat(stored(bill).IDTERCERO, bill.items()[0].IDTERCERO, bill.payments()[0].IDTERCERO), "S2S2S2");
}

} // namespace

} // namespace zolta
