#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace zolta {

/// The one rounding: to `places` decimals, halves away from zero, as the number reads in decimal (2.675 gives 2.68).
double rounded(double number, int places = 0);

/// `part / whole`, or 0 when there is no whole.
constexpr double share(double part, double whole) { return whole == 0 ? 0 : part / whole; }

/// The number that `text` spells, blanks aside; 0 when it spells none.
double to_number(std::string_view text);

/// The shortest form of `number`, to 15 significant digits and never with an exponent.
std::string shortest(double number);

/// An exact amount with two decimals, for running totals and limits. A `double` is rounded on its way in.
class Decimal {
public:
    constexpr Decimal() = default;
    Decimal(double amount);

    constexpr double to_double() const { return static_cast<double>(cents_) / 100; }

    Decimal& operator+=(Decimal other) { return cents_ += other.cents_, *this; }
    Decimal& operator-=(Decimal other) { return cents_ -= other.cents_, *this; }
    Decimal operator-() const { return Decimal{} -= *this; }

    friend Decimal operator+(Decimal a, Decimal b) { return a += b; }
    friend Decimal operator-(Decimal a, Decimal b) { return a -= b; }
    friend auto operator<=>(Decimal a, Decimal b) = default;
    friend std::ostream& operator<<(std::ostream& out, Decimal amount);

private:
    std::int64_t cents_ = 0;
};

} // namespace zolta
