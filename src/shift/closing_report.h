// What the closing reports and the closing tape have in common.
#pragma once

#include "frame/report.h"
#include "shift/shift.h"

namespace zolta::shift {

/// How one of them looks.
struct ClosingLayout {
    frame::ReportForm form;
    print::Band (*header)(const Shift& shift, const Movement& cash);
    print::Band (*line)(const ClosingLine& line);
    print::Band (*footer)(const Movement& totals); // of the lines printed so far
    std::vector<Value> export_tail{};              // further fields of every export line
};

/// Prints the stored closing of `shift`, followed by whatever `appendix` prints.
void print_closing(const ClosingLayout& layout, const Shift& shift,
                   const std::function<void(frame::Report&)>& appendix = {});

} // namespace zolta::shift
