/*
 * Builds the grid rows that show a Movement as debits, credits and balance.
 */
#include "shift/controls.h"

namespace zolta::shift {

ui::Row movement_headings(ui::Controls cells)
{
    cells.insert(cells.end(), {ui::Label{"Débitos"}, ui::Label{"Créditos"}, ui::Label{"Saldo"}});
    return cells;
}

ui::Row movement_line(ui::Controls cells, std::string name, const Totals& totals, Movement (Totals::*movement)() const)
{
    // Each figure is computed anew from `totals` when it is asked for, so the Totals must outlive
    // the control. std::invoke lets the fields debits and credits and the method balance() pass
    // through the same code.
    const auto amount = [&](auto part) {
        return ui::Display{"", [&totals, movement, part] { return std::invoke(part, (totals.*movement)()); }, "n-21.2"};
    };
    cells.insert(cells.end(), {amount(&Movement::debits), amount(&Movement::credits),
                               amount(&Movement::balance).named(std::move(name)).strong()});
    return cells;
}

ui::Control trace_hint(std::string text)
{
    return ui::Row{ui::Spacer{}, ui::Label{std::move(text)}.enabled_when([] { return false; })};
}

} // namespace zolta::shift
