// The shift that the windows and reports of this folder work on, and what the balance has stored for it.
#pragma once

#include "platform/dicta.h"

namespace zolta::shift {

/// A desk's shift on an opening date.
struct Shift {
    Text<4> CAJA, TURNO;
    Date date;
};

inline Shift working_shift() { return {GLO.CAJA, GLO.TURNO, GLO.FEC_APERT}; }

/// Money in and money out.
struct Movement {
    Decimal debits{}, credits{};

    Decimal balance() const { return debits - credits; }
};

/// The opening and the day balance of a shift; each is blank when it has no row.
struct Totals {
    SCJ opening{};
    MEJ day{};

    bool is_opened() const { return !opening.FEC_MOV.empty(); }
    Movement fixed_fund() const { return {opening.VLR_DBFOFI, opening.VLR_CRFOFI}; }
    Movement cash() const { return {day.VLR_DB_EF, day.VLR_CR_EF}; }
    Movement available() const { return {day.VLR_DBDISPON, day.VLR_CRDISPON}; }
};

Totals totals_of(const Shift& shift);

struct ClosingLine : CIE {
    Text<25> description, bank;
};

/// In the order of their forms of payment.
std::vector<ClosingLine> closing_lines_of(const Shift& shift);

} // namespace zolta::shift
