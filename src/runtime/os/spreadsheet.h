#pragma once

#include <vector>

#include "runtime/values/values.h"

namespace zolta::os {

struct SheetColumn {
    std::string title;
    int width = 0; // in characters
};

/// Writes an .xlsx workbook of one sheet, with the titles as its first row. A number is stored as a number and shown
/// with two decimals; a text is stored as a text, whatever it looks like. Throws `FileError`.
void write_spreadsheet(const std::string& path, const std::string& title, const std::vector<SheetColumn>& columns,
                       const std::vector<std::vector<Value>>& rows);

} // namespace zolta::os
