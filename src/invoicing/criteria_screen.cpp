/*
 * Builds the entry controls that criteria windows share and looks after the state behind them.
 * Typed dates and desk codes land in GLO and the module's own GLO, which outlive a window, so
 * clear_criteria empties them and may_report checks the required codes before a report starts.
 * desk_range makes two desk entries and joins them through code_range, which moves the last code
 * up when an accepted first one passes it.
 */
#include "invoicing/criteria_screen.h"

#include "frame/controls.h"
#include "frame/module_state.h"
#include "platform/muran1.h"
#include "platform/muran2.h"

namespace zolta::invoicing {
namespace {

void select_party_of_any_category()
{
    GLO.STRING.clear();
    muran1::SLCPROCATG();
}

} // namespace

ui::Control CriteriaScreen::party_entry(std::string name, std::string prompt, Party& party, std::string button)
{
    // Both lambdas hold `party` by reference, so it must outlive this control. The name is blank
    // while the typed code differs from that of the row last found.
    return ui::Row{code_entry({std::move(name), std::move(prompt), party.code, "s20"}, std::move(button),
                              select_party_of_any_category, &PRO::IDTERCERO)
                       .on_accept([&party] { party.found = db::find_or_blank<PRO>(party.code); }),
                   ui::Display{"", [&party] { return party.name(); }, "s60"}.strong()};
}

ui::Control CriteriaScreen::issue_dates()
{
    return frame::date_range({"?GLO:F_I", "Del ", GLO.F_I, "?Button5"}, {"?GLO:F_F", "Al :", GLO.F_F, "?Button6"}, "C");
}

ui::Control CriteriaScreen::desk_range(const std::function<void(const Value& code)>& desk_taken)
{
    const auto desk_entry = [&](const ui::Entry& entry, std::string button) {
        const ui::Control control = code_entry(entry, std::move(button), muran2::SLCCDJ, &CDJ::CAJA);
        if (!desk_taken)
            return control;
        // `desk_taken` is copied because the parameter is a reference, which may end before the
        // window does. Returning true means that the callback cannot refuse a code.
        return control.accept_if([desk_taken, typed = entry.variable()] {
            desk_taken(typed.get());
            return true;
        });
    };
    return code_range(desk_entry({"?Glo:Desde", "Desde :", own::GLO.DESDE, "s20"}, "?CallLookup"),
                      desk_entry({"?Glo:Hasta", "Hasta :", own::GLO.HASTA, "s20"}, "?CallLookup:2"));
}

ui::Control CriteriaScreen::code_range(const ui::Control& first, const ui::Control& last)
{
    const auto keep_in_order = [from = first.variable(), to = last.variable()] {
        // An empty last code sorts before any typed one, so accepting "05" as the first code fills
        // both.
        if (to.get().text() < from.get().text())
            to.set(from.get());
    };
    return ui::Row{first.on_accept(keep_in_order), last};
}

bool CriteriaScreen::may_report(std::initializer_list<Value> codes)
{
    GLO.FILTRADO.clear();
    GLO.TREG = 0;
    const bool given = std::ranges::none_of(codes, &Value::empty);
    if (!given)
        ui::message("Indique Campos Solicitados", "Atencion", ui::Icon::error);
    return given;
}

void CriteriaScreen::clear_criteria()
{
    GLO.FILTRADO.clear();
    GLO.F_I = GLO.F_F = {};
    own::GLO.DESDE = own::GLO.HASTA = {};
}

} // namespace zolta::invoicing
