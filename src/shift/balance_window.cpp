// The cash count and the final closing: one window on the balance of the working shift.
#include "frame/controls.h"
#include "frame/operation_log.h"
#include "frame/screen.h"
#include "frame/variables.h"
#include "ledger/balance.h"
#include "ledger/validation.h"
#include "shift/controls.h"
#include "zolta/zolta.h"

namespace zolta::shift {
namespace {

/// What tells the count from the closing.
struct Variant {
    // Also the name under which prepare looks up whether to trace.
    const char* procedure;
    const char* title;
    const char* trace_hint;
    const char* refusal_caption;
    const char* log_title;
    const char* button;
    // Decides what the button runs; the run on opening the window is never final.
    bool is_final;
    void (*print)();
};

bool closes_on_tape() { return frame::desk_number("Cdj:RptCierre", "Reporte para Cierre de Caja") != 0; }

constexpr Variant cash_count{.procedure = "Zolta:WinCuadre",
                             .title = "Cuadre de Caja",
                             .trace_hint = "Visualizar con ===> Zolta:WinCuadre",
                             .refusal_caption = "Error ",
                             .log_title = "Para el Cuadre de Caja",
                             .button = "&Cuadrar la Caja",
                             .is_final = false,
                             .print = zolta::CAJ650R};

// The choice between tape and page is made at each press of Reportes, not when this constant is
// built.
constexpr Variant final_closing{.procedure = "Zolta:WinCierre",
                                .title = "Cierre de Caja",
                                .trace_hint = "Visualizar con ===> Zolta:WinCierre",
                                .refusal_caption = "!Revise error ",
                                .log_title = "Para el Cierre de Caja ",
                                .button = "&Cierre de Caja",
                                .is_final = true,
                                .print = [] { closes_on_tape() ? zolta::CAJ610RTIRILLA() : zolta::CAJ610R(); }};

// Shows the totals and the closing lines that the ledger leaves for the working shift. Opening the
// window already runs the balance once; the button runs it again, as a closing if the variant is
// final, and Reportes prints through the variant.
class BalanceWindow : public frame::Screen {
public:
    explicit BalanceWindow(const Variant& variant)
        : Screen{variant.procedure, {"?Button2", "?Button3", "?Close"}}, variant_{variant}
    {}

private:
    bool prepare() override
    {
        if (!ledger::enter_desk(ledger::Purpose::count, variant_.refusal_caption))
            return false;
        // False for the closing too: looking at the window must not close the shift, which is left
        // to the button.
        run_balance(false);
        trace_ = frame::system_number(variant_.procedure, "Visualizar Cuadre de Caja") != 0;
        if (variant_.is_final)
            closes_on_tape(); // the first reading records the desk's variable, so that it can be set
        return true;
    }

    /// No question comes before the final closing, so it is not what Enter presses.
    ui::Window layout() override
    {
        return {
            variant_.title,
            ui::Column{
                trace_hint(variant_.trace_hint), frame::desk_heading("Caja"),
                ui::Group{"Movimiento ",
                          ui::Grid{movement_headings({ui::Label{""}}),
                                   movement_line({ui::Label{"Total :"}}, "?FixedFund", totals_, &Totals::fixed_fund),
                                   movement_line({ui::Label{"Efectivo :"}}, "?Cash", totals_, &Totals::cash)}},
                ui::Group{"Cierre", lines_.control(8)},
                ui::Row{ui::Progress{GLO.TREG},
                        ui::Button{"?Button3", variant_.button, [this] { run_once(); }}.writes(),
                        ui::Button{"?Button2", "&Reportes", variant_.print}.as_default(),
                        ui::CloseButton{"?Close", "&Salir"}}}};
    }

    /// A run that fails can be tried again.
    void run_once()
    {
        run_balance(variant_.is_final);
        // Reached only when the run did not throw. Reportes then takes the focus, as this button
        // can no longer be pressed.
        control("?Button3").disable();
        control("?Button2").focus();
    }

    // Clears the figures before the ledger works, so a run that throws leaves an empty window
    // instead of the figures of the run before.
    void run_balance(bool is_final)
    {
        const frame::OperationLog log{variant_.log_title};
        totals_ = {};
        lines_.assign({});
        is_final ? ledger::close_opening(trace_) : ledger::recompute_balance(trace_);

        // Read after the ledger's work, so that the window shows its result. The figures go to
        // totals_ last: if reading the lines throws, the totals stay blank as well.
        const Totals totals = totals_of(working_shift());
        // A shift that is not opened keeps the empty list.
        if (totals.is_opened())
            lines_.assign(closing_lines_of(working_shift()));
        totals_ = totals;
    }

    // Held by reference, so a variant has to outlive its window, as the two constants above do.
    const Variant& variant_;
    bool trace_ = false;
    Totals totals_;
    ui::List<ClosingLine> lines_{"?List",
                                 {{"Pago", &CIE::FORMAPAGO, "s16"},
                                  {"Descripción", &ClosingLine::description, "s25"},
                                  {"Debitos", &CIE::VLR_DB, "n-15.2"},
                                  {"Creditos", &CIE::VLR_CR, "n-15.2"}}};
};

} // namespace
} // namespace zolta::shift

void zolta::WINCUADRE() { shift::BalanceWindow{shift::cash_count}.run(); }

void zolta::WINCIERRE() { shift::BalanceWindow{shift::final_closing}.run(); }
