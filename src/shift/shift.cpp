/*
 * Reads the stored rows of a shift. The opening is found by desk and date alone, so the shifts of
 * one date share it, while the day balance belongs to a single shift.
 */
#include "shift/shift.h"

namespace zolta::shift {

Totals totals_of(const Shift& shift)
{
    return {db::find_or_blank<SCJ>(shift.CAJA, shift.date),
            db::find_or_blank<MEJ>(shift.CAJA, shift.TURNO, shift.date)};
}

std::vector<ClosingLine> closing_lines_of(const Shift& shift)
{
    std::vector<ClosingLine> lines;
    // A form or bank without a row gets a blank description, and its line is kept.
    for (const CIE& line : db::select<CIE>("WHERE CAJA = ? AND TURNO = ? AND FEC_MOV = ? ORDER BY FORMAPAGO",
                                           shift.CAJA, shift.TURNO, shift.date))
        lines.push_back(
            {line, db::find_or_blank<FPF>(line.FORMAPAGO).DESCRIPCION, db::find_or_blank<BCO>(line.BANCO).DESCRIPCION});
    return lines;
}

} // namespace zolta::shift
