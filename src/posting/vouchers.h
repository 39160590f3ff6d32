// Numbering and storing ledger vouchers in the period GLO.ANO and GLO.MES. What is given no `Voucher` works on the type
// own::GLO.COMPROBANTE and the number own::GLO.NRODOCTO.
#pragma once

#include "platform/dicta.h"

namespace zolta::posting {

/// The width of a voucher's key, and of a line's.
inline constexpr std::size_t key_width = 40;

/// The mode of own::GLO.TPCBT in which every document draws a voucher number of its own.
inline constexpr auto automatic_numbering = "Automatico";

std::optional<CPC> chosen_period();

/// A voucher's type and its number in the type's series.
struct Voucher {
    Text<16> type;
    Text<20> number;
};

/// The document, which nobody else can change until the transaction ends, and the period GLO.ANO and GLO.MES:
/// workstations that write to its balances take turns, and so cannot deadlock over its accounts. Whether the period has
/// been closed is read under its lock, so the answer holds until the end of the transaction.
struct LedgerLock {
    std::optional<FACJ> document;
    bool is_period_closed = false;
};
LedgerLock lock_for_ledger(int document);

/// The same, and the document's items read under its lock, in the same round trip.
std::pair<LedgerLock, std::vector<FAIJ>> lock_for_ledger_with_items(int document);

/// The voucher type of the document's own type; blank when it has none.
Text<20> voucher_type_of(const FACJ& document);

/// Makes the voucher type that of the document's own type.
void use_voucher_type_of(const FACJ& document);

/// Whether the voucher type numbers each month apart.
bool is_numbered_per_month(std::string_view type);

/// Draws the next number of the voucher type in `year`, or in its month, into own::GLO.NRODOCTO.
void draw_number(std::string_view year);

/// The next number of the voucher type `type` in `year`, or in its month when it numbers them apart.
Text<20> next_number(std::string_view type, std::string_view year, bool per_month);

/// Why the number just drawn cannot be used; empty when it can. The caller should keep the draw, or it would get the
/// same number again.
std::string objection_to_number();

bool is_key_taken(std::string_view company, std::string_view key);

struct NumberCheck {
    std::string objection; // as objection_to_number() words it
    bool key_is_taken = false;
};

/// What objection_to_number() and is_key_taken() would say of a voucher's number just drawn and of a voucher key of
/// the working company, asked in one statement.
NumberCheck check_number_and_key(const Voucher& voucher, std::string_view key);

/// A document and its period locked, its items, and the number drawn, read in one round trip.
struct LockedAndDrawn {
    std::optional<FACJ> document; // empty when the period is not open or the document is gone: lock_for_ledger tells
    std::vector<FAIJ> items;
    std::optional<NumberCheck> check; // when the series gave the number expected
    Text<20> drawn{};                 // the number that the series gave
};

/// Locks the document with its period, reads its items, and draws a number of the voucher type that it is expected to
/// take, in one round trip before the document is seen. Whether the number expected and the document's key are in use
/// is asked in the same trip, under the period's lock, just before the draw; when the series gives another number,
/// that is still to be asked.
LockedAndDrawn lock_and_draw(int document, const Voucher& expected, std::string_view year, bool per_month);

/// Gives each line a key of its own: `front`, then the time of day.
void number_lines(std::vector<MCH>& lines, std::string_view front);

/// The same from the clock part `clock`, for the lines of many vouchers: it is left past the last one given, so that a
/// run that keeps it never gives a key twice however fast the clock goes.
void number_lines(std::vector<MCH>& lines, std::string_view front, int& clock);

/// Writes the lines and brings their accounts' balances up to date.
void store_lines(const std::vector<MCH>& lines);
void add_to_balances(const std::vector<MCH>& lines);

} // namespace zolta::posting
