#pragma once

#include <compare>
#include <iosfwd>
#include <optional>

namespace zolta {

/// A day number: day 4 is 1 January 1801, and 0 is no date.
class Date {
public:
    constexpr Date() = default;
    constexpr explicit Date(int number) : number_{number} {}

    /// A month or a day beyond its range carries over: `from(2026, 3, 0)` is the last day of February.
    static Date from(int year, int month, int day);

    constexpr int number() const { return number_; }
    constexpr bool empty() const { return number_ == 0; }

    /// The parts of no date are 0.
    int year() const;
    int month() const;
    int day() const;

    friend constexpr Date operator+(Date date, int days) { return Date{date.number_ + days}; }
    friend constexpr Date operator-(Date date, int days) { return Date{date.number_ - days}; }
    friend constexpr int operator-(Date later, Date earlier) { return later.number_ - earlier.number_; }
    friend auto operator<=>(Date a, Date b) = default;
    friend std::ostream& operator<<(std::ostream& out, Date date);

private:
    int number_ = 0;
};

/// Hundredths of a second since midnight, plus one; 0 is no time.
class TimeOfDay {
public:
    constexpr TimeOfDay() = default;
    constexpr explicit TimeOfDay(int number) : number_{number} {}

    static constexpr TimeOfDay from(int hour, int minute, int second = 0)
    {
        return TimeOfDay{((hour * 60 + minute) * 60 + second) * 100 + 1};
    }

    constexpr int number() const { return number_; }
    constexpr bool empty() const { return number_ == 0; }
    constexpr int hour() const { return (number_ - 1) / 360'000; }
    constexpr int minute() const { return (number_ - 1) / 6'000 % 60; }
    constexpr int second() const { return (number_ - 1) / 100 % 60; }

    friend auto operator<=>(TimeOfDay a, TimeOfDay b) = default;

private:
    int number_ = 0;
};

struct Moment {
    Date date;
    TimeOfDay time;
};

/// The one clock, in local time.
Date today();
TimeOfDay now();

/// Stops the clock at `moment`, or with none lets it follow the system's again.
void set_clock(std::optional<Moment> moment);

} // namespace zolta
