/*
 * Rounds numbers as they read in decimal and converts them to and from text. `rounded` and
 * `Decimal` share `whole_units`, so a displayed amount and a stored one round alike.
 */
#include "runtime/values/number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>

#include "runtime/values/text.h"

namespace zolta {

namespace {

/// Drops the binary noise beyond the digits that a double can hold.
double to_fifteen_digits(double number)
{
    if (number == std::trunc(number))
        return number;
    char digits[32];
    // One digit before the point and 14 after make fifteen. 1.005 * 100 is 100.49999999999999 in
    // binary; this makes it 100.5, which rounds to 101.
    const char* end = std::to_chars(digits, std::end(digits), number, std::chars_format::scientific, 14).ptr;
    std::from_chars(digits, end, number);
    return number;
}

double whole_units(double number) { return std::round(to_fifteen_digits(number)) + 0.0; } // + 0.0: never -0

} // namespace

double rounded(double number, int places)
{
    const double scale = std::pow(10.0, places);
    return whole_units(number * scale) / scale;
}

double to_number(std::string_view text)
{
    text = trim(text);
    if (text.starts_with('+'))
        text.remove_prefix(1);
    double number = 0;
    const char* end = text.data() + text.size();
    // Stopping short of the end means foreign characters, so "12x" gives 0, not 12. `from_chars`
    // also reads "inf", hence the finite check.
    const bool whole_text = std::from_chars(text.data(), end, number, std::chars_format::fixed).ptr == end;
    return whole_text && std::isfinite(number) ? number : 0;
}

std::string shortest(double number)
{
    // Without an exponent the largest doubles take 309 digits, and tiny ones a long row of zeros.
    char digits[400];
    return {digits,
            std::to_chars(digits, std::end(digits), to_fifteen_digits(number) + 0.0, std::chars_format::fixed).ptr};
}

// The clamp keeps a huge amount within the 64-bit range of `llround`.
Decimal::Decimal(double amount) : cents_{std::llround(std::clamp(whole_units(amount * 100), -1e18, 1e18))} {}

std::ostream& operator<<(std::ostream& out, Decimal amount) { return out << shortest(amount.to_double()); }

} // namespace zolta
