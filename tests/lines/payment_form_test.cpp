/*
 * Drives the form that adds, changes and removes a document's payments, and checks the amount it
 * proposes, the fields it asks for and the rows it stores. The balance decides much of it: what is
 * owed is proposed, an excess calls for a refund and a settled document takes nothing more. Tests
 * build a document with its lines and payments, open the form on it and type. Some then alter the
 * database, or lose the answer to a commit, just before the save.
 */
#include "line_forms.h"

namespace zolta {

namespace {

using namespace testing;
using support::Message;

struct PaymentForm : LineForms {
    void open(const FACJ& document, Request request = Request::insert, const FAF& payment = {}, const char* mode = "")
    {
        open_line(document, request, payment, [=] { zolta::FRMFAF(mode); });
    }

    // FPF defines the form of payment and JFP admits it at desk 01. Both rows are needed: with the
    // first alone the form rejects the code, as the BONO test shows.
    static void accept_form(const FPF& form)
    {
        db::insert(form);
        db::insert(JFP{"01", form.FORMAPAGO});
    }
};

TEST_F(PaymentForm, AChequeAsksForItsBankAndNumber)
{
    accept_form({.FORMAPAGO = "CH",
                 .DESCRIPCION = "Cheque",
                 .NTZ = "DB",
                 .IND_BANCO = "1",
                 .IND_SUCURSAL = "1",
                 .IND_CUENTA = "1",
                 .IND_DOCUMENTO = "1"});
    db::insert(BCT{"07", "12", "555-1"});
    const auto dinner = sale().line("CENA", 100).paid("EF", 60);

    open(dinner);
    EXPECT_FALSE(user.sees("Banco :"));
    keys("CH");
    // The balance is proposed: 100 on the line less the 60 paid in cash.
    EXPECT_EQ(user.reads("Valor :"), "40.00");
    user.presses("Return");
    EXPECT_EQ(user.focus(), "?FAF:BANCO");
    keys("07");
    user.presses("Return"); // the account, in the selection
    user.presses("Return");
    EXPECT_EQ(user.focus(), "?FAF:N_CHEQUE");
    keys("9001");

    EXPECT_TRUE(completed());
    const FAF cheque = dinner.payments().at(1);
    EXPECT_THAT(std::tie(cheque.VALOR, cheque.BANCO, cheque.SUCURSAL, cheque.CTA_BCO, cheque.N_CHEQUE, cheque.F_CHEQUE),
                FieldsAre(40, "07", "12", "555-1", "9001", the_day));
    EXPECT_EQ(concat(cheque.CAJA, cheque.TURNO, cheque.IDTERCERO, " ", cheque.ANO, cheque.MES, cheque.DIA),
              "01NNS1 20260310");
}

TEST_F(PaymentForm, APercentageStartsAsTheFixedDiscountAndStaysOnlyOnAPercentageForm)
{
    db::execute("UPDATE JFP SET TIPO_PORCTJ = 'C'");
    // This row gives S1 the fixed discount of 7.5 that the percentage field must start with.
    db::insert(VGSD{"Tercero", "S1", "Pro:DescuentoFijo", "7.5"});
    db::execute("UPDATE FPF SET PLAZO = 30, AMORTIZACION = 15 WHERE FORMAPAGO = 'CS'");
    const auto dinner = sale().line("CENA", 100);

    open(dinner);
    keys("DS");
    EXPECT_FALSE(user.sees("Valor :"));
    EXPECT_EQ(user.reads("Porcentaje"), "7.50");
    user.presses("Return");

    open(dinner);
    keys("DS");
    // Leaving DS for CS has to drop the percentage: the second row expects 0 in place of 7.5, and
    // the 15 of amortisation set on CS above.
    user.enters("Forma de Pago:", "CS");
    EXPECT_EQ(user.reads("Plazo :"), "30.00");
    user.presses("Return");
    EXPECT_THAT((db::rows<double, double, double>("SELECT VALOR, PORCTJ, AMORTIZACION FROM FAF ORDER BY CNSFAF")),
                ElementsAre(FieldsAre(100, 7.5, 0), FieldsAre(100, 0, 15)));
}

TEST_F(PaymentForm, AnOverpaymentCallsForARefund)
{
    auto dinner = sale().line("CENA", 100).paid("EF", 89.6);
    open(dinner);
    keys("EF");
    // The balance is 100 - 89.6 = 10.40. An excess of 0.05 passes without a message, while the
    // 10.60 typed next exceeds it by 0.20 and brings the warning, which gives the refund as a
    // whole 1.
    user.enters("Valor :", "10.45");
    user.enters("Valor :", "10.60");
    EXPECT_EQ(user.reads_message(), (Message{"Debe Hacer una devolucion de 1", " ! Atencion ", ui::Icon::warning}));
    user.dismisses_message();
    user.presses("Esc");

    // Paid 25 too much, so the form must accept nothing but a refund: EF is refused with the focus
    // back on the code, and DEV is stored with 25.
    dinner = sale().line("CENA", 100).paid("EF", 125);
    open(dinner);
    EXPECT_EQ(user.reads("?LOC:MSJDEV"), "Debe ser tipo devolucion - CR");
    user.presses("F4");
    user.highlights("?List", "EF");
    user.presses("Return");
    EXPECT_EQ(user.dismisses_message(), "Debe ser tipo Credito");
    EXPECT_EQ(user.focus(), "?FAF:FORMAPAGO");
    keys("DEV");
    user.presses("Return");
    EXPECT_EQ(dinner.payments().at(1).VALOR, 25);

    dinner = sale().line("CENA", 100).paid("EF", 125).paid("DEV", 20);
    // The refund stored is 20 and 25 is due. The form adds the missing 5 by itself and locks the
    // value, so Aceptar alone stores 25.
    open(dinner, Request::change, dinner.payments().at(1));
    EXPECT_EQ(user.reads("?LOC:MSJDEV"), "Se incremento la devolucion en 5");
    EXPECT_FALSE(user.can_use("Valor :") || user.can_use("?CallLookup"));
    user.clicks("Aceptar");
    EXPECT_EQ(dinner.payments().at(1).VALOR, 25);
}

TEST_F(PaymentForm, OnlyAFormOfTheDeskIsSaved)
{
    // Defined but not admitted at the desk, as it gets no JFP row; typing it opens the selection.
    db::insert(FPF{.FORMAPAGO = "BONO", .NTZ = "DB"});
    open(sale().line("CENA", 100));
    user.presses("Return");
    EXPECT_EQ(user.dismisses_message(), "Forma de Pago no definida");

    keys("BONO");
    EXPECT_EQ(user.title(), "Formas de Pago");
    user.presses("Esc");
    keys("TC");
    // TC was accepted when typed and is withdrawn before the save, so the save must check the
    // desk's forms again.
    db::execute("DELETE FROM JFP WHERE FORMAPAGO = 'TC'");
    user.presses("Return");
    EXPECT_EQ(user.dismisses_message(), "Forma de Pago no definida");
    EXPECT_FALSE(db::exists("FAF"));
}

TEST_F(PaymentForm, ASettledDocumentAndANumberedPaymentAreLocked)
{
    // 70 and 30 settle the 100, so an insertion finds no balance. The payment numbered 501 is
    // locked for its own reason, while the cash one, without a number, can still be removed.
    const auto dinner = sale().line("CENA", 100).paid({.FORMAPAGO = "TC", .VALOR = 70, .N_CBTE = "501"}).paid("EF", 30);
    const FAF numbered = dinner.payments().at(0), cash = dinner.payments().at(1);

    for (const auto& [request, reason] :
         {std::pair{Request::insert, "No hay Saldo para Afectar"}, {Request::change, "Pago Aplicado No se Modifica"}}) {
        open(dinner, request, numbered);
        EXPECT_EQ(user.reads("?LOC:MENSAJE"), reason);
        EXPECT_FALSE(user.can_use("Aceptar") || user.can_use("Valor :"));
        user.presses("Esc");
    }
    open(dinner, Request::remove, numbered);
    EXPECT_EQ(user.dismisses_message(), "Pago Aplicado no se Borra");
    EXPECT_FALSE(completed());

    open(dinner, Request::remove, cash);
    user.presses("Return");
    user.answers(ui::Answer::yes);
    EXPECT_THAT(dinner.payments(), SizeIs(1));
}

TEST_F(PaymentForm, OnAClosedDocumentAPaymentIsBornSettledOrDeferred)
{
    const auto dinner = sale().line("CENA", 100).closed();
    // A date other than the_day in the shared global, to show that the stored payments do not take
    // theirs from it.
    GLO.FEC_APERT = the_day + 25;
    for (const char* form : {"CS", "EF"}) {
        open(dinner, Request::insert, {}, "M");
        keys(form);
        user.presses("Return");
    }
    EXPECT_THAT((db::rows<std::string, Date>("SELECT ESTADO, FEC_APERT FROM FAF ORDER BY CNSFAF")),
                ElementsAre(FieldsAre("D", the_day), FieldsAre("1", the_day)));
}

TEST_F(PaymentForm, OnAClosedDocumentALoanIsRefused)
{
    accept_form({.FORMAPAGO = "PR", .DESCRIPCION = "Préstamo", .NTZ = "DB", .TIPO_FP = "Pr"});
    const auto dinner = sale().line("CENA", 100).closed();
    open(dinner, Request::insert, {}, "M");
    keys("PR");
    EXPECT_EQ(user.reads_message(),
              (Message{"Forma de Pago de Prestamo no se Permite en Modificacion", "Revise", ui::Icon::warning}));
    user.dismisses_message();
    EXPECT_EQ(user.focus(), "?FAF:FORMAPAGO");
    // The refused code is still in the field, so Aceptar has to refuse it again, or the loan would
    // be stored after all.
    user.clicks("Aceptar");
    EXPECT_EQ(user.dismisses_message(), "Forma de Pago de Prestamo no se Permite en Modificacion");
    user.presses("Esc");
    EXPECT_THAT(dinner.payments(), IsEmpty());

    open(sale().line("CENA", 100), Request::insert); // at the counter the closing is still to lend it
    keys("PR");
    user.presses("Return");
    EXPECT_THAT(db::values<std::string>("SELECT ESTADO FROM FAF"), ElementsAre(""));
}

TEST_F(PaymentForm, WhatAnotherWorkstationDidMeanwhileStopsTheSave)
{
    const std::pair<const char*, const char*> cases[] = {
        {"UPDATE FACJ SET ESTADO = '1'", "ya no está abierta"},
        {"UPDATE FACJ SET ANULADO = 'A'", "fue anulada"},
        {"DELETE FROM FACJ", "ya no está abierta"},
        {"UPDATE FAF SET N_CBTE = '501'", "Pago Aplicado No se Modifica"}};
    for (const auto& [meanwhile, reason] : cases) {
        // A new document for each pass: the statements have no WHERE and so change what earlier
        // passes left behind too.
        const auto dinner = sale().line("CENA", 100).paid("EF", 60);
        open(dinner, Request::change, dinner.payments().at(0));
        user.types("Valor :", "100");
        // Run after the form has read the payment and the new value is typed, so that only a check
        // made while saving can notice it. The stored 60 must survive in all four cases.
        db::execute(meanwhile);
        user.clicks("Aceptar");
        EXPECT_THAT(user.dismisses_message(), HasSubstr(reason));
        user.presses("Esc");
        EXPECT_EQ(dinner.payments().at(0).VALOR, 60);
    }
}

TEST_F(PaymentForm, APaymentWhoseCommitWentUnansweredIsStoredOnce)
{
    if (!on_postgresql())
        GTEST_SKIP() << "the answer of a database in a file is not lost on the way";
    const auto dinner = sale().line("CENA", 100);
    open(dinner);
    keys("EF");
    // Armed just before Aceptar, so that the commit which loses its answer is the payment's. The
    // form must complete, and with one payment stored, not two.
    lose_answer_to_commit(Loss::ended);
    user.clicks("Aceptar");
    EXPECT_TRUE(completed());
    EXPECT_THAT(dinner.payments(), ElementsAre(Field(&FAF::VALOR, 100)));
    release_commit();

    // Cut off, and the user stops waiting for the server to tell: typed again, the payment is found stored.
    const auto lunch = sale().line("CENA", 50);
    open(lunch);
    keys("EF");
    lose_answer_to_commit(Loss::cut_off);
    user.clicks("Aceptar");
    user.turns_to("Esperando al servidor"); // for the fate of the commit
    user.clicks("Dejar de esperar");
    EXPECT_EQ(user.dismisses_message(), "Se perdió la conexión con la base de datos. Este paso pudo quedar guardado: "
                                        "revise antes de digitarlo de nuevo.");
    release_commit();
    user.clicks("Aceptar");
    EXPECT_TRUE(completed());
    EXPECT_THAT(lunch.payments(), ElementsAre(Field(&FAF::VALOR, 50)));
}

TEST_F(PaymentForm, TheFormOfPaymentPrevailsOverFieldRulesButNotOverControlRules)
{
    db::insert(SFL{"FAF", true});
    // The rule hides the value, but the form of payment needs it, so it shows all the same and
    // keeps the rule's label. The control rule set next does hide its field.
    db::insert(SFC{.ARCHIVO = "FAF", .CAMPO = "?FAF:VALOR", .ETIQUETA = "Importe :", .OCULTO = true});
    set_control_rule("Zolta:FrmFAF", "?FAF:IDTERCERO", "1");
    set_desk(&CDJ::INDCOMENTARIO, "1");
    open(sale().line("CENA", 100));
    EXPECT_TRUE(user.can_use("Importe :"));
    EXPECT_FALSE(user.sees("?FAF:IDTERCERO"));
    EXPECT_TRUE(user.sees_tab("Comentario"));
}

} // namespace

} // namespace zolta
