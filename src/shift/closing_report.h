// What the closing reports and the closing tape have in common.
#pragma once

#include "frame/report.h"
#include "shift/shift.h"

namespace shift {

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

/// A column of amounts, so that its heading, its lines and its total end at one edge.
struct AmountColumn {
    double edge, width;

    print::Item heading(double y, std::string_view title) const
    {
        return print::text(edge - width, y, title).right(width);
    }
    print::Item amount(double y, Decimal value) const { return heading(y, format(value, "n-15.2")); }
};

} // namespace shift
