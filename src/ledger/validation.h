// The gates of every operation at a desk. Each shows its own messages; a refusal of the database for which it has no
// words is thrown.
#pragma once

#include "platform/dicta.h"
#include "zolta/zolta.h"

namespace zolta::ledger {

/// What OVALI_TU and OVAL_APE answer when the database kept them from checking.
inline constexpr std::uint8_t unchecked = zolta::code::failed;

enum class DeskCheck : std::uint8_t {
    valid = zolta::code::done,
    no_desk = zolta::code::no_desk,
    no_centre = zolta::code::no_centre,
    no_shift_now = zolta::code::no_shift_now,
    not_assigned = zolta::code::not_assigned,
    not_active = zolta::code::not_active,
    day_off = zolta::code::day_off,
    no_cashier = zolta::code::no_cashier,
    unreadable = unchecked,
};

/// What the opening is wanted for.
enum class Purpose : char {
    opening = 'A',
    counter = 'M',
    count = 'C', // or the closing
    selection = 'I',
    leaving = 'S',
};

enum class OpeningCheck : std::uint8_t {
    usable = zolta::code::done,
    earlier_one_open = zolta::code::earlier_opening_open,
    already_open = zolta::code::already_open,
    cannot_reopen = zolta::code::cannot_reopen,
    already_closed = zolta::code::already_closed,
    selected_closed = zolta::code::selected_closed,
    never_opened = zolta::code::never_opened,
    no_period = zolta::code::no_period,
    no_warehouse = zolta::code::no_warehouse,
    to_be_opened = zolta::code::to_be_opened,
    unreadable = unchecked,
};

/// Validates the desk GLO.CAJA, the cashier and his shift. Sets the shift, the opening date and the desk's limits, and
/// leaves the desk, its centre and the cashier in the CDJ, CCJ and USJ buffers.
DeskCheck validate_desk();

/// Signs an administrator on by his name, or off with none, and flags the change for the host.
void set_administrator(std::string_view name);

/// Judges the opening of the validated `desk`, moving GLO.FEC_APERT back to an earlier one that is still open. Loads
/// the opening's balances, the inventory period and the warehouse.
OpeningCheck check_opening(const CDJ& desk, Purpose purpose);

/// Tells the cashier who would open the desk that it has its opening of the working date already.
void say_already_open();

/// Both of the above, as a window runs them before it opens: the working desk, or nothing after a refusal. A desk that
/// is not valid also gets "Corrija errores " under `caption` followed by the code. Only `Purpose::opening` accepts a
/// desk that is yet to be opened, and then clears GLO.ERROR.
std::optional<CDJ> enter_desk(Purpose purpose, std::string_view caption = "!Revise error ");

} // namespace zolta::ledger
