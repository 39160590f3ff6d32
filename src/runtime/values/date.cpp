/*
 * Converts day numbers to calendar parts and back, and serves the current local date and time.
 * Both `today` and `now` go through `read_clock`, which prefers a stopped moment to the system's
 * time. A mutex guards that moment, so one thread may set it while another reads.
 */
#include "runtime/values/date.h"

#include <chrono>
#include <ctime>
#include <mutex>
#include <ostream>

namespace zolta {

namespace {

namespace chrono = std::chrono;

// Day 0 is four days before 1 January 1801, so that number 4 falls on that date.
constexpr chrono::sys_days day_zero = chrono::year{1800} / 12 / 28;

chrono::year_month_day calendar(Date date) { return day_zero + chrono::days{date.number()}; }

std::mutex clock_mutex;
std::optional<Moment> stopped_clock;

Moment read_clock()
{
    // The lock lasts until the stopped moment is copied and is released before the system clock is
    // read.
    if (const std::scoped_lock lock{clock_mutex}; stopped_clock)
        return *stopped_clock;

    std::timespec instant{};
    std::timespec_get(&instant, TIME_UTC);
    std::tm local{};
    localtime_r(&instant.tv_sec, &local);
    const int hundredths = static_cast<int>(instant.tv_nsec / 10'000'000);
    // `from` counts whole seconds, so the hundredths go on top; midnight gives 1, never the 0 that
    // means no time.
    return {Date::from(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
            TimeOfDay{TimeOfDay::from(local.tm_hour, local.tm_min, local.tm_sec).number() + hundredths}};
}

} // namespace

Date Date::from(int year, int month, int day)
{
    // Months are added to January first and days to the first of the month: month 14 of 2026
    // becomes February 2027, and day 0 the day before the first.
    const chrono::sys_days first = (chrono::year{year} / 1 + chrono::months{month - 1}) / 1;
    return Date{static_cast<int>((first - day_zero).count()) + day - 1};
}

int Date::year() const { return empty() ? 0 : static_cast<int>(calendar(*this).year()); }

int Date::month() const { return empty() ? 0 : static_cast<unsigned>(calendar(*this).month()); }

int Date::day() const { return empty() ? 0 : static_cast<unsigned>(calendar(*this).day()); }

std::ostream& operator<<(std::ostream& out, Date date)
{
    return out << date.day() << '.' << date.month() << '.' << date.year();
}

Date today() { return read_clock().date; }

TimeOfDay now() { return read_clock().time; }

void set_clock(std::optional<Moment> moment)
{
    const std::scoped_lock lock{clock_mutex};
    stopped_clock = moment;
}

} // namespace zolta
