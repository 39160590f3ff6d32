// Controls that the windows of a shift share.
#pragma once

#include "runtime/ui/controls.h"
#include "shift/shift.h"

namespace zolta::shift {

/// The headings "Débitos", "Créditos" and "Saldo" of a grid, after the `cells` of its first columns.
ui::Row movement_headings(ui::Controls cells);

/// A line under those headings. `name` is that of its balance.
ui::Row movement_line(ui::Controls cells, std::string name, const Totals& totals, Movement (Totals::*movement)() const);

/// Tells the user which system variable traces the window's work.
ui::Control trace_hint(std::string text);

} // namespace zolta::shift
