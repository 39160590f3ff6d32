/*
 * Writes rows of text to an .xlsx file, turning the columns with a numeric picture into numbers,
 * and tells the user how it went. A file error ends in a message and is not passed on to the
 * caller.
 */
#include "runtime/os/spreadsheet.h"

#include <algorithm>

#include "platform/hvklib.h"
#include "runtime/os/files.h"
#include "runtime/ui/message.h"
#include "runtime/values/picture.h"

namespace zolta::hvklib {
namespace {

// Brings a picture such as "@N-17.2" to the form "n-17.2".
Picture picture_of(const ExportColumn& column) { return replaced(replaced(column.PICT, "@", ""), "N", "n"); }

} // namespace

void WINEXPEXCEL(const std::vector<ExportColumn>& columns, const std::vector<ExportRow>& rows,
                 const std::vector<std::string>&, int, std::string_view title, bool, bool, std::string_view file)
{
    const std::string path = concat(file, ".xlsx"), caption{title};

    std::vector<os::SheetColumn> titles;
    // One line per row from the start, because the loop below goes column by column and adds a
    // cell to each.
    std::vector<std::vector<Value>> cells(rows.size());
    for (const ExportColumn& column : columns) {
        const Picture picture = picture_of(column);
        // The wider of picture and heading plus two, but at most LONGITUD: a width of 10 and a
        // heading of 12 letters want 14, and a LONGITUD of 13 makes it 13.
        const int wanted = std::max(picture.width(), static_cast<int>(length(column.NOMBRE)) + 2);
        titles.push_back({column.NOMBRE, std::min(wanted, column.LONGITUD)});
        for (std::size_t line = 0; line < rows.size(); ++line) {
            // ID counts from 1, so column 3 reads index 2, whatever the column's place in
            // `columns`.
            const std::string& text = rows[line].at(column.ID - 1);
            cells[line].push_back(picture.is_number() ? Value{to_number(text)} : Value{text});
        }
    }

    try {
        os::write_spreadsheet(path, caption, titles, cells);
        ui::message("Se exportó el archivo " + path, caption, ui::Icon::information);
    } catch (const os::FileError& error) {
        ui::message(error.what(), caption, ui::Icon::error);
    }
}

} // namespace zolta::hvklib
