/*
 * Signs an administrator on or off at the current desk. The window offers the two entries with
 * Activar or, once GLO.USJADM holds a name, Desactivar, and both ways end in hand_over_to. Failed
 * tests add up in a count kept outside the window, so opening it again does not start afresh, and
 * past the limit prepare refuses.
 */
#include "frame/module_state.h"
#include "frame/screen.h"
#include "ledger/validation.h"
#include "runtime/os/password.h"
#include "zolta/zolta.h"

namespace zolta::shift {
namespace {

/// It lasts until the program ends.
bool is_locked_out() { return own::failed_administrator_logins > 3; }

/// At a desk that works by shifts it is the assignment that makes an administrator, not the user's own mark.
bool administers(const USJ& user, const CDJ& desk)
{
    if (to_number(desk.INDCTLTURNO) != 1)
        return !user.IDADMINISTRADOR.empty();
    // A user who is not assigned to this desk and shift gets a blank record, whose mark is not
    // "S".
    return alike(db::find_or_blank<UTJ>(desk.CAJA, GLO.TURNO, user.USUARIO).IDADMINISTRADOR, "S");
}

class AdministratorWindow : public frame::Screen {
public:
    AdministratorWindow() : Screen{"Zolta:WinSlcAdm", {"?loc:usuario", "?loc:clave", "?Button2", "?Close", "?Button3"}}
    {}

private:
    bool prepare() override
    {
        desk_ = db::find<CDJ>(GLO.CAJA);
        // sign_on dereferences desk_, so a desk that is not found has to end here.
        return desk_ && !is_locked_out();
    }

    ui::Window layout() override
    {
        const auto signed_on = [] { return !GLO.USJADM.empty(); };
        // Both buttons below are the default one, which works because their conditions exclude
        // each other.
        const auto signed_off = std::not_fn(signed_on);
        return {
            "Seleccionar Administrador",
            ui::Column{
                ui::Group{"", ui::Form{ui::Display{"Turno :", GLO.TURNO, "s16"}.strong(),
                                       ui::Entry{"?LOC:USUARIO", "Usuario :", user_, "s8"}
                                           .tip("Usuario :")
                                           .width(14)
                                           .visible_when(signed_off),
                                       ui::Entry{"?LOC:CLAVE", "Clave :", password_, "s8"}
                                           .tip("Clave")
                                           .width(14)
                                           .masked()
                                           .visible_when(signed_off)}},
                ui::Row{ui::Spacer{},
                        ui::Button{"?Button2", "Activar", [this] { sign_on(); }}.as_default().visible_when(signed_off),
                        ui::Button{"?Button3", "Desactivar", [this] { hand_over_to(""); }}.as_default().visible_when(
                            signed_on),
                        ui::CloseButton{"?Close", "Salir"}}}};
    }

    /// A refusal does not tell which test failed, and each failed test counts.
    void sign_on()
    {
        control("?LOC:USUARIO").focus();
        if (user_.empty() || password_.empty())
            return ui::message("Debe indicar campos Requeridos", "!Revise error ", ui::Icon::warning);

        const USJ user = db::find_or_blank<USJ>(user_);
        // Both tests run whatever the first one gives, and their results add up: a wrong password
        // for a user who is no administrator counts 2, so after 2 earlier failures the total is 4,
        // which is above 3 and locks the window.
        const int failures = !os::password_matches(password_, user.CLAVE) + !administers(user, *desk_);
        user_.clear();
        password_.clear();
        own::failed_administrator_logins += failures;
        // Failures that stay within the limit take neither branch, and the window remains open
        // with empty entries.
        if (failures == 0)
            hand_over_to(user.NOMBRE);
        else if (is_locked_out())
            cancel();
    }

    // An empty name signs the administrator off.
    void hand_over_to(std::string_view administrator)
    {
        ledger::set_administrator(administrator);
        complete();
    }

    std::optional<CDJ> desk_;
    Text<8> user_, password_;
};

} // namespace
} // namespace zolta::shift

void zolta::WINSLCADM() { shift::AdministratorWindow{}.run(); }
