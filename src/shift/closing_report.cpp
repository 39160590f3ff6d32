/*
 * Runs a closing report from the closing lines stored for a shift: the layout's functions draw the
 * header, a band for each line and the footer, and each line also goes to the export. An optional
 * appendix prints after the last line, within the same report.
 */
#include "shift/closing_report.h"

namespace zolta::shift {
namespace {

std::vector<Value> export_fields(const ClosingLine& line, const std::vector<Value>& tail)
{
    constexpr auto card_type = ""; // readers of the file expect the field, which nothing fills
    std::vector<Value> fields{frame::export_amount(line.VLR_CR), line.bank,     card_type, line.description,
                              frame::export_amount(line.VLR_DB), line.FORMAPAGO};
    fields.insert(fields.end(), tail.begin(), tail.end());
    return fields;
}

} // namespace

void print_closing(const ClosingLayout& layout, const Shift& shift, const std::function<void(frame::Report&)>& appendix)
{
    frame::run_report(layout.form, [&](frame::Report& report) {
        Movement totals;
        report.header(layout.header(shift, totals_of(shift).cash()));
        // Set before the loop, so a shift without closing lines still has a footer.
        report.footer(layout.footer(totals));

        const auto lines = closing_lines_of(shift);
        for (std::size_t done = 0; const ClosingLine& line : lines) {
            report.advance(done++, lines.size());
            report.print(layout.line(line));
            report.export_line(export_fields(line, layout.export_tail));
            // Added only after the line is printed: if that line opens a new page, the footer of
            // the full page must not count it yet.
            totals.debits += line.VLR_DB;
            totals.credits += line.VLR_CR;
            report.footer(layout.footer(totals));
        }
        if (appendix)
            appendix(report);
    });
}

} // namespace zolta::shift
