/*
 * Drives a small payment form and a list that calls it through a simulated user, and checks what
 * rights, control rules, help and security settings do to them. A form is reached by the list's
 * insert button or by open_form(), which puts a row and a request into the shared buffers before
 * the form runs. Rights and rules are rows in the database, so a test stores them, opens a window
 * and looks at what the user can see or use. The last test carries one payment through insert,
 * change and delete.
 */
#include "frame/controls.h"
#include "frame/update_form.h"
#include "platform/muran1.h"
#include "support/club.h"

namespace zolta {

namespace {

using namespace testing;
using dicta::Request;

class PaymentForm : public frame::UpdateForm<FAF> {
public:
    // Rules, rights and the security message refer to the form by this name, and the tests repeat
    // it, so the spellings have to change together.
    PaymentForm() : UpdateForm{"Prueba:Form", {"?FAF:VALOR", "?FAF:N_CHEQUE", "?OK"}} {}

private:
    // Only CAJA is given; the other members of the row keep their default initializers.
    FAF new_row() override { return {.CAJA = "01"}; }

    ui::Window layout() override
    {
        // The tests find these entries by label, with the space and colon included. VALOR is the
        // one entry required by the layout itself; the cheque becomes required only through a
        // field rule.
        return {"Pago", ui::Column{ui::Form{ui::Entry{"?FAF:VALOR", "Valor :", row_.VALOR, "n-15.2"}.required(),
                                            ui::Entry{"?FAF:N_CHEQUE", "Cheque :", row_.N_CHEQUE, "s16"},
                                            frame::date_entry("?FAF:F_CHEQUE", "Fecha :", row_.F_CHEQUE, "?Calendar"),
                                            code_entry({"?FAF:IDTERCERO", "Tercero :", row_.IDTERCERO, "s20"},
                                                       "?Lookup", muran1::SLCPROCATG, &PRO::IDTERCERO)},
                                   form_buttons()}};
    }

    // The two named entries take the rules kept for their fields of FAF. This is how the new label
    // and the required cheque of the security test reach the form, and the result is passed on as
    // that of set_up().
    bool set_up() override { return apply_field_rules("FAF", {"?FAF:N_CHEQUE", "?FAF:F_CHEQUE"}); }
};

class PaymentList : public frame::Screen {
public:
    PaymentList() : Screen{"Prueba:Lista", {"?Insert", "?Post"}} {}

private:
    ui::Window layout() override
    {
        // Shows and enables the buttons by force, so that a test can see whether a control rule
        // outlasts the screen's own code.
        const auto show_everything = [this] { control("?Insert").show(), control("?Post").enable(); };
        // Asentar is marked as writing, so it depends on the user's rights. Its statement names a
        // table that does not exist: a click that gets through shows itself by the database's
        // error and changes nothing.
        return {"Pagos",
                ui::Column{frame::desk_heading(),
                           ui::Row{ui::Button{"?Insert", "Insertar",
                                              [this] { call(Request::insert, [] { PaymentForm{}.run(); }); }},
                                   ui::Button{"?Post", "Asentar", [] { db::execute("DELETE FROM NOWHERE"); }}.writes(),
                                   ui::Button{"?Show", "Mostrar", show_everything}}}};
    }
};

struct Screens : support::Club {
    void open_list()
    {
        user.opens([] { PaymentList{}.run(); });
    }

    void open_form(Request request, const FAF& row = {})
    {
        // The lambda holds copies of row and request, so it does not depend on the caller's
        // arguments when it runs. Both are set just before run(), which starts from them.
        user.opens([=] {
            dicta::buffer<FAF>() = row;
            dicta::request() = request;
            PaymentForm{}.run();
        });
    }
};

TEST_F(Screens, AnUnknownOrBarredUserGetsNoWindow)
{
    set_rights("Prueba:Lista", {.run = false});
    open_list();
    EXPECT_EQ(user.dismisses_message(), "El usuario ANA no tiene permiso para Prueba:Lista");

    // A user without a record, as opposed to a known one without the right. The message is
    // dismissed first, so an empty title means that no window came after it.
    HVK.USUARIO = "NADIE";
    open_form(Request::insert);
    user.dismisses_message();
    EXPECT_EQ(user.title(), "");
    EXPECT_FALSE(completed());
}

TEST_F(Screens, AWriteWithoutItsRightBecomesAView)
{
    // The right to change does not cover an insert, so the form opens with Valor barred and its
    // Aceptar stores nothing. It is enough for Asentar, which reaches the database below.
    set_rights("Prueba:Lista", {.change = true});
    open_list();
    for (int times = 0; times < 2; ++times) { // the form's own wider rights do not rub off on the list
        user.clicks("Insertar");
        EXPECT_FALSE(user.can_use("Valor :"));
        user.clicks("Aceptar");
    }
    EXPECT_FALSE(db::exists("FAF"));

    user.clicks("Asentar");
    // Some databases fold an unquoted table name to lower case, so both spellings count as the
    // same error.
    EXPECT_THAT(user.dismisses_message(), AnyOf(HasSubstr("NOWHERE"), HasSubstr("nowhere")));
    user.presses("Esc");

    set_rights("Prueba:Lista", {.view = true});
    open_list();
    EXPECT_FALSE(user.can_use("Asentar"));
}

TEST_F(Screens, PerControlRulesHoldForTheLifeOfTheWindow)
{
    set_control_rule("Prueba:Lista", "?Insert", "1");
    set_control_rule("Prueba:Lista", "?Post", "1d");
    open_list();
    // Mostrar calls show() on the first button and enable() on the second. Rule 1 must still keep
    // Insertar hidden, and 1d must keep Asentar in sight but unusable.
    user.clicks("Mostrar");
    EXPECT_FALSE(user.sees("Insertar"));
    EXPECT_TRUE(user.sees("Asentar") && !user.can_use("Asentar"));

    set_control_rule("Prueba:Form", "?FAF:VALOR", "2D");
    set_control_rule("Prueba:Form", "?FAF:N_CHEQUE", "2");
    // The same two rules are tried under both requests: 2D leaves Valor usable on an insert and
    // bars it on a change, while 2 leaves the cheque usable on both.
    for (const Request request : {Request::insert, Request::change}) {
        open_form(request);
        EXPECT_EQ(user.can_use("Valor :"), request == Request::insert);
        EXPECT_TRUE(user.can_use("Cheque :"));
        user.presses("Esc");
    }
}

TEST_F(Screens, RightsAndRulesNameTheirProcedureInAnyCase)
{
    // As the procedures spell their names, not in the capitals that the security window writes.
    db::insert(SPR{"CAJA", "CAJ", "Prueba:Lista", true, false, false, false, true});
    db::insert(SCC{"CAJA", "Prueba:Lista", "?Insert", "CAJ", "1", ""});
    open_list();
    user.clicks("Mostrar");
    EXPECT_FALSE(user.sees("Insertar"));
    EXPECT_FALSE(user.can_use("Asentar"));

    user.presses("Alt+F12"); // the security window changes that row, and makes no second one beside it
    user.answers(ui::Answer::yes);
    user.clicks("Ejecutar");
    user.clicks("Aceptar");
    user.presses("Esc");
    // The row for * is left out of the count, so 1 means that the mixed-case row was found and
    // updated.
    EXPECT_EQ(db::count("SPR WHERE GRUPO = 'CAJ' AND PROCEDIMIENTO <> '*'"), 1);
    open_list();
    EXPECT_EQ(user.dismisses_message(), "El usuario ANA no tiene permiso para Prueba:Lista");
}

TEST_F(Screens, TheKeysShowHelpAndDefineSecurity)
{
    // The help is stored as PRUEBA_FORM and the form is called Prueba:Form, so the lookup has to
    // bridge both the capitals and the colon.
    db::insert(SAY{"CAJA", "PRUEBA_FORM", "Registra un pago."});
    open_form(Request::insert);
    user.presses("Alt+F11");
    EXPECT_THAT(user.reads("?Text"), HasSubstr("Registra un pago."));
    user.presses("Esc");

    user.presses("Alt+F12");
    EXPECT_EQ(user.reads_message().caption, "ZOLTA VERSION 1.0");
    EXPECT_EQ(user.dismisses_message(), "Define Seguridad en ZOLTA\n para el Procedimiento :\n ? Prueba:Form");
    // The first question was only dismissed, so the key is pressed again to answer it with yes.
    user.presses("Alt+F12");
    user.answers(ui::Answer::yes);
    user.highlights("?Controls", "?FAF:VALOR");
    user.chooses("?Rule", "Oculto");
    user.opens_tab("Campos");
    user.clicks("Aplicar estas reglas");
    user.types("Etiqueta :", "Número :");
    user.clicks("Requerido");
    user.clicks("Aceptar");
    user.presses("Esc");

    // Valor is still required by the layout but is now hidden. The refused Aceptar must therefore
    // put the focus on the cheque, and a cheque alone must be enough to complete the form.
    open_form(Request::insert);
    EXPECT_FALSE(user.sees("?FAF:VALOR"));
    user.clicks("Aceptar");
    EXPECT_EQ(user.focus(), "?FAF:N_CHEQUE");
    user.enters("Número :", "77");
    EXPECT_TRUE(completed());

    // A blocked field rule keeps the whole form from opening, not just one entry.
    db::execute("UPDATE SFL SET BLOQUEADO = 1");
    open_form(Request::insert);
    EXPECT_EQ(user.title(), "");
}

TEST_F(Screens, AFormInsertsChangesAndDeletes)
{
    open_form(Request::insert);
    user.types("Valor :", "500");
    user.types("Cheque :", "A-1");
    user.presses("F4");
    user.clicks("Aceptar"); // the calendar, on today
    user.types("Tercero :", "S19");
    user.presses("Return"); // the selection, which the unknown code opened
    user.clicks("Aceptar");
    const FAF payment = user.gets(dicta::buffer<FAF>);
    EXPECT_EQ(stored(payment).F_CHEQUE, the_day);
    // S19 was typed, but the code picked in the selection is the one stored.
    EXPECT_EQ(stored(payment).IDTERCERO, "S2");

    open_form(Request::insert);
    user.goes_to("Cheque :");
    // Nothing was typed in this form, so A-1 can only come from the payment inserted before it.
    user.presses("Ctrl+'");
    EXPECT_EQ(user.reads("Cheque :"), "A-1");
    user.presses("Esc");

    open_form(Request::change, payment);
    // The row changes in the database while the form is open. Saving must write the new VALOR
    // without putting the older N_CBTE back, hence the check for 9 at the end.
    db::execute("UPDATE FAF SET N_CBTE = '9'");
    // The first save fails. The form has to stay open with 600 still in it, so that a plain
    // Aceptar succeeds once updates are let through again.
    refuse("UPDATE FAF");
    user.enters("Valor :", "600");
    EXPECT_EQ(user.dismisses_message(), "90 refused by the test");
    refuse_nothing();
    user.clicks("Aceptar");
    EXPECT_EQ(stored(payment).VALOR, 600);
    EXPECT_EQ(stored(payment).N_CBTE, "9");

    open_form(Request::remove, payment);
    user.clicks("Aceptar");
    // A no returns to the open form with the row intact, so Aceptar can ask again.
    user.answers(ui::Answer::no);
    user.clicks("Aceptar");
    user.answers(ui::Answer::yes);
    EXPECT_TRUE(completed());
    EXPECT_FALSE(db::exists("FAF"));
}

} // namespace

} // namespace zolta
