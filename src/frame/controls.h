// Controls that many windows share.
#pragma once

#include "runtime/ui/controls.h"

namespace zolta::frame {

/// A date with the button that opens the calendar.
ui::Control date_entry(std::string name, std::string prompt, Date& date, std::string button,
                       std::string button_text = "...");

/// One end of a date range.
struct RangeEnd {
    std::string name, prompt;
    Date& date;
    std::string button;
};

/// The start of a range. A day taken from its calendar is also the `end`, while that is empty.
ui::Control range_start(const RangeEnd& from, Date& end, std::string button_text = "...");

/// Two dates side by side.
ui::Control date_range(const RangeEnd& from, const RangeEnd& to, const std::string& button_text = "...");

/// The working desk: its centre and opening date, "Caja :" and "Cajero :".
ui::Control desk_heading(std::string title = {});

/// Sets GLO.TREG to the share of the work that is done, and lets the window show it.
void show_progress(std::size_t done, std::size_t total);

} // namespace zolta::frame
