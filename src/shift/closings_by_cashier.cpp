/*
 * Asks for a cashier, a shift and an opening date, which it keeps in own::GLO, and starts a report
 * on them. The cashier's row stays in cashier_, from which the window shows the name and print()
 * fills the USJ buffer. A shift picked together with the cashier waits in chosen_shift_ until the
 * entry is accepted, when preset_shift() uses it up.
 */
#include "frame/codes.h"
#include "frame/controls.h"
#include "frame/module_state.h"
#include "frame/screen.h"
#include "zolta/zolta.h"

namespace zolta::shift {
namespace {

class ClosingsByCashier : public frame::Screen {
public:
    ClosingsByCashier()
        : Screen{"caj600",
                 {"?glo:usuariocdj", "?CallLookup", "?glo:turnocdj", "?glo:faperturacdj", "?Button4", "?Button2",
                  "?Close"}}
    {}

private:
    bool prepare() override
    {
        read_cashier();
        return true;
    }

    ui::Window layout() override
    {
        const auto cashier_entry =
            ui::Entry{"?glo:usuariocdj", "Cajero :", own::GLO.USUARIOCDJ, "s8"}
                .tip("Cajero :")
                .width(10)
                .lookup(
                    "?CallLookup", [this] { return choose_cashier(); }, [this] { return read_cashier(); })
                .on_accept([this] { read_cashier(), preset_shift(); });
        return {
            "Informe de Cierres de Caja por Cajero",
            ui::Column{
                ui::Group{"", ui::Form{ui::Display{"", GLO.NOMCCJ, "s20"}.strong(),
                                       ui::Display{"Caja :", GLO.NOMCAJA, "s20"}.strong(),
                                       ui::Row{cashier_entry,
                                               ui::Display{"", cashier_.NOMBRE, "s30"}.named("?USJ:NOMBRE").width(28)},
                                       ui::Entry{"?glo:turnocdj", "Turno :", own::GLO.TURNOCDJ, "s2"}.tip("Turno"),
                                       frame::date_entry("?glo:faperturacdj",
                                                         "Fecha de Apertura :", own::GLO.FAPERTURACDJ, "?Button4")
                                           .tip("Fecha de Apertura")}},
                ui::Row{ui::Spacer{}, ui::Button{"?Button2", "&Reportes", [this] { print(); }}.as_default(),
                        ui::CloseButton{"?Close", "&Salir"}}}};
    }

    bool read_cashier()
    {
        // An unknown code gives a blank row, whose empty USUARIO makes the result false.
        cashier_ = db::find_or_blank<USJ>(own::GLO.USUARIOCDJ);
        return !cashier_.USUARIO.empty();
    }

    bool choose_cashier()
    {
        const auto chosen = choose(zolta::SLCUSJ, USJ{.USUARIO = own::GLO.USUARIOCDJ});
        if (!chosen)
            return false;
        own::GLO.USUARIOCDJ = chosen->USUARIO;
        // The shift is not part of the returned row but is taken from the UTJ buffer, so it must
        // be read before anything else fills that buffer.
        chosen_shift_ = dicta::buffer<UTJ>().TURNO;
        return true;
    }

    void preset_shift()
    {
        // Taking the shift also empties the field, so that a code typed later does not get the
        // shift picked for an earlier cashier.
        const auto chosen = std::exchange(chosen_shift_, {});
        // The lowest shift assigned at this desk. A cashier with shifts 1 and 2 gets 1 when the
        // code is typed, but 2 when 2 was picked in the selection. With no shift picked or
        // assigned, the entry keeps what it had, unless the desk works without shifts.
        const auto assigned =
            db::first<UTJ>("WHERE USUARIO = ? AND CAJA = ? ORDER BY TURNO", own::GLO.USUARIOCDJ, GLO.CAJA);
        if (!assigned && GLO.TURNO == no_shift) // such a desk stores every closing under that one shift
            own::GLO.TURNOCDJ = no_shift;
        else if (!chosen.empty())
            own::GLO.TURNOCDJ = chosen;
        else if (assigned)
            own::GLO.TURNOCDJ = assigned->TURNO;
    }

    void print() const
    {
        // The report is called without arguments, so the buffer has to be set first.
        dicta::buffer<USJ>() = cashier_;
        zolta::CAJ601R();
    }

    USJ cashier_;
    Text<4> chosen_shift_; // from the selection, until the entry has been accepted
};

} // namespace
} // namespace zolta::shift

void zolta::CAJ600() { shift::ClosingsByCashier{}.run(); }
