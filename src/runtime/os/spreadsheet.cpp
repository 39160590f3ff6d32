#include "runtime/os/spreadsheet.h"

#include <xlsxwriter.h>

#include "runtime/os/files.h"

namespace zolta::os {

void write_spreadsheet(const std::string& path, const std::string& title, const std::vector<SheetColumn>& columns,
                       const std::vector<std::vector<Value>>& rows)
{
    write_file(path, ""); // before the work, so that a wrong name costs nothing
    lxw_workbook* book = workbook_new(path.c_str());
    if (!book)
        throw FileError{path};
    bool whole = true;
    const auto check = [&](lxw_error result) { whole = whole && result == LXW_NO_ERROR; };

    std::string book_title = title;
    lxw_doc_properties properties{};
    properties.title = book_title.data();
    check(workbook_set_properties(book, &properties));

    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* amount = workbook_add_format(book);
    format_set_num_format(amount, "#,##0.00");

    lxw_worksheet* sheet = workbook_add_worksheet(book, "Datos");
    worksheet_freeze_panes(sheet, 1, 0);
    for (lxw_col_t at = 0; at < columns.size(); ++at) {
        check(worksheet_set_column(sheet, at, at, columns[at].width, nullptr));
        check(worksheet_write_string(sheet, 0, at, columns[at].title.c_str(), bold));
    }
    for (lxw_row_t line = 0; line < rows.size(); ++line)
        for (lxw_col_t at = 0; at < rows[line].size(); ++at) {
            const Value& cell = rows[line][at];
            check(cell.is_text() ? worksheet_write_string(sheet, line + 1, at, cell.text().c_str(), nullptr)
                                 : worksheet_write_number(sheet, line + 1, at, cell.number(), amount));
        }

    check(workbook_close(book));
    if (!whole)
        throw FileError{path};
}

} // namespace zolta::os
