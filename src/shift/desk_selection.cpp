/*
 * Asks for a desk, checks it and makes it the working one. select() runs OVALI_TU first and
 * OVAL_APE only when that gives 0, and leaves the outcome in GLO.ERROR. Only 0 completes the
 * window; any other code ends it as cancelled.
 */
#include "frame/module_state.h"
#include "frame/screen.h"
#include "ledger/validation.h"
#include "platform/muran2.h"
#include "zolta/zolta.h"

namespace zolta::shift {
namespace {

constexpr int not_opened_yet = static_cast<int>(ledger::OpeningCheck::to_be_opened);
constexpr int cancelled_by_user = zolta::code::cancelled;

/// Makes the desk that the validation has left in the buffers the working one.
void adopt_desk()
{
    // Reads the buffers instead of the database, so it has to run after the checks and before
    // other code refills them.
    const CDJ& desk = dicta::buffer<CDJ>();
    // The row's value is scaled by 100: a TIMER of 5 becomes 500.
    own::GLO.TIMER = desk.TIMER * 100;
    GLO.MONEDA = desk.MONEDA;
    GLO.NOMCAJA = desk.DESCRIPCION;
    GLO.NOMCCJ = dicta::buffer<CCJ>().DESCRIPCION;
}

class DeskSelection : public frame::Screen {
public:
    DeskSelection() : Screen{"Zolta:IniApertura", {"?GLO:CAJA", "?Close", "?Button2"}} {}

private:
    ui::Window layout() override
    {
        const ui::Entry desk{"?GLO:CAJA", "Caja :", GLO.CAJA, "s4"};
        return {"Apertura de Caja",
                ui::Column{ui::Group{"", ui::Form{desk.lookup("?CallLookup", [this] { return choose_desk(); })}},
                           ui::Row{ui::Spacer{}, ui::Button{"?Button2", "Continuar", [this] { select(); }}.as_default(),
                                   ui::Button{"?Close", "Cancelar", [this] { give_up(); }}}}};
    }

    void opened() override
    {
        // Clears the code of an earlier run, so that what is found here afterwards comes from this
        // window.
        GLO.ERROR = 0;
        HVK.SGAMODULO = "Caja";
    }

    bool choose_desk()
    {
        const auto chosen = choose(muran2::SLCCDJ, CDJ{.CAJA = GLO.CAJA});
        if (chosen)
            GLO.CAJA = chosen->CAJA;
        return chosen.has_value();
    }

    void select()
    {
        GLO.ERROR = zolta::OVALI_TU();
        if (GLO.ERROR != 0)
            ui::message("Corrija errores " + GLO.CAJA, concat("Revise ", GLO.ERROR), ui::Icon::error);
        else
            GLO.ERROR = zolta::OVAL_APE("I");

        // A desk that is about to be opened needs its names as much as one that is open.
        if (GLO.ERROR == 0 || GLO.ERROR == not_opened_yet)
            adopt_desk();
        // A desk still to be opened ends here too, with its names already adopted. Its code stays
        // in GLO.ERROR and tells this case from a refusal.
        if (GLO.ERROR != 0)
            return cancel();
        dicta::request() = dicta::Request::insert;
        complete();
    }

    void give_up()
    {
        GLO.ERROR = cancelled_by_user;
        cancel();
    }
};

} // namespace
} // namespace zolta::shift

void zolta::INIAPERTURA() { shift::DeskSelection{}.run(); }
