/*
 * Shows the working desk with its shift and movements, and opens the desk or undoes its opening.
 * prepare() loads the desk and its totals, and the grid reads its figures from totals_, which is
 * loaded again whenever the rows may have changed. Opening goes in steps: the rows are written,
 * then the base is asked for, then the totals are reread. The database work is done by
 * open_shift() and cancel_opening(), whose errors are reported here.
 */
#include "frame/codes.h"
#include "frame/module.h"
#include "frame/module_state.h"
#include "frame/screen.h"
#include "ledger/validation.h"
#include "shift/controls.h"
#include "shift/opening.h"
#include "zolta/zolta.h"

namespace zolta::shift {
namespace {

class OpeningWindow : public frame::Screen {
public:
    OpeningWindow() : Screen{"Zolta:WinApertura", {"?GLO:TURNO", "?Button5", "?Close", "?Button3"}} {}

private:
    bool prepare() override
    {
        // Without a desk the window has nothing to work on, and prepare() fails.
        const auto desk = ledger::enter_desk(ledger::Purpose::opening);
        if (!desk)
            return false;
        desk_ = *desk;
        totals_ = totals_of(working_shift());
        return true;
    }

    ui::Window layout() override
    {
        return {"Apertura de Caja",
                ui::Column{desk_group(), movements_group(),
                           ui::Row{ui::Button{"?Close", "&Cancelar Apertura", [this] { undo_opening(); }}
                                       .tip("Este proceso cancela la apertura realizada ")
                                       .writes(),
                                   ui::Spacer{},
                                   ui::Button{"?Button5", "&Abrir Caja", [this] { open_desk(); }}.writes().as_default(),
                                   ui::CloseButton{"?Button3", "&Salir"}}}};
    }

    static ui::Control desk_group()
    {
        const auto code_and_name = [](std::string prompt, ui::Source code, Picture picture, ui::Source name) {
            return ui::Row{ui::Display{std::move(prompt), std::move(code), picture}.width(8),
                           ui::Display{"", std::move(name), "s20"}.strong()};
        };
        // A desk without shifts has no hours to show, so both are hidden.
        const auto by_shifts = [] { return GLO.TURNO != no_shift; };
        return ui::Group{
            "Caja",
            ui::Row{ui::Form{code_and_name("Centro :", own::GLO.CMF, "s5", GLO.NOMCCJ),
                             code_and_name("Caja :", GLO.CAJA, "s4", GLO.NOMCAJA),
                             code_and_name("Cajero :", GLO.USUARIO, "s8", own::GLO.NOM_USUARIO)},
                    ui::Spacer{},
                    ui::Form{ui::Display{"Fecha :", GLO.FEC_APERT, "d6."}.strong(),
                             ui::Display{"Hora Actual :", Value{now()}, "t1"},
                             ui::Row{ui::Display{"Turno :", GLO.TURNO, "s2"}.named("?GLO:TURNO"),
                                     ui::Display{"Hora Inicio", own::GLO.HO_INI, "t1"}.visible_when(by_shifts),
                                     ui::Display{"Hora Final", own::GLO.HO_FIN, "t1"}.visible_when(by_shifts)}}}};
    }

    ui::Control movements_group()
    {
        // Refers into totals_, which stays the same object when new totals are assigned to it. The
        // lines below depend on that as well, so totals_ must be assigned and never replaced by
        // another object.
        const SCJ& opening = totals_.opening;
        const auto blank = [] { return ui::Label{""}; };
        return ui::Group{
            "Movimientos",
            ui::Grid{movement_headings({ui::Label{"Turno"}, ui::Label{"Apertura"}}),
                     movement_line({ui::Display{"", opening.TURNOUSUARIO, "s2"},
                                    ui::Row{ui::Display{"", opening.ESTADO, "s1"},
                                            ui::Display{"", opening.FEC_MOV, "d6."}.width(1)}},
                                   "?FixedFund", totals_, &Totals::fixed_fund),
                     movement_line({ui::Label{"Efectivo"}, blank()}, "?Cash", totals_, &Totals::cash),
                     movement_line({ui::Label{"Disponible"}, blank()}, "?Available", totals_, &Totals::available)}};
    }

    /// The focus never rests on "Cancelar Apertura" by itself, where a stray Enter would undo the opening.
    void opened() override
    {
        // The button to open is there only while the desk has no opening for the date.
        // opened_elsewhere() calls this method again, so it must give the right state on a second
        // run too.
        control("?Button5").show(!totals_.is_opened());
        control(totals_.is_opened() ? "?Button3" : "?Button5").focus();
    }

    void open_desk()
    {
        // Only the opening is covered here. It is committed when open_shift() returns, so whatever
        // happens with the base later does not undo it.
        try {
            if (!open_shift(working_shift()))
                return opened_elsewhere();
        } catch (const db::Error& error) {
            return frame::stop(error, concat(error.code, " SCJ ", error.what()));
        }
        // Done before the base is asked for, so that the same window cannot start a second
        // opening.
        control("?Button5").disable();
        control("?Button3").focus();

        take_base();
        // Read after the base, which changes the fixed fund and the day balance.
        totals_ = totals_of(working_shift());
    }

    /// The window then shows the opening as it would have, had it been opened after it.
    void opened_elsewhere()
    {
        ledger::say_already_open();
        totals_ = totals_of(working_shift());
        opened();
    }

    /// A cashier who leaves the base's window without accepting it has opened with no base.
    void take_base() const
    {
        // Proposes the desk's established base; the amount finally accepted is read back from the
        // same global.
        own::GLO.VLR_AJUS_FOFI = desk_.MONT_FOFI;
        // A desk with no concept for its base is not asked. The amount then stays equal to the
        // established one, and no warning follows.
        if (!desk_.CPTFOFI.empty()) {
            zolta::AJUSTFOFI();
            if (!dicta::completed())
                own::GLO.VLR_AJUS_FOFI = {};
        }
        // With an established base of 500, accepting 300 warns, and so does leaving the window,
        // which counts as 0; accepting 500 does not.
        if (own::GLO.VLR_AJUS_FOFI < desk_.MONT_FOFI)
            ui::message("Apertura de Caja con FOFI menor al Establecido ", "!Revise", ui::Icon::warning);
    }

    void undo_opening()
    {
        try {
            // False means that the opening is closed or has had other business. A desk not opened
            // yet gives true, so the button then simply leaves the window.
            if (!cancel_opening(working_shift()))
                ui::message("No se puede Cancelar Apertura", "!Revise", ui::Icon::warning);
            // Reached after a refusal as well, once the user has read the warning; only a database
            // error skips it.
            cancel();
        } catch (const db::Error& error) {
            frame::stop_with_statement(error);
        }
    }

    CDJ desk_;
    Totals totals_;
};

} // namespace
} // namespace zolta::shift

void zolta::WINAPERTURA() { shift::OpeningWindow{}.run(); }
