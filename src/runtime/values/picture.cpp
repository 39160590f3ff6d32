/*
 * Turns a picture into a letter, a size and a few flags, then uses them to show values and to read
 * what the user typed. The constructor throws on an unknown picture, so the other methods can
 * switch on the letter and style without checking them again. Typed text that is no value of the
 * picture gives nothing instead of an exception. Dates and times share `numbers_in` for splitting
 * their parts, and numbers are rounded in both directions.
 */
#include "runtime/values/picture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace zolta {

namespace {

// The sizes that a date picture may have. A new style needs a place in the constructor's check, in
// `width` and in `format_date`, whose default case is `compact`.
enum DateStyle { short_year = 5, long_year = 6, named_month = 8, year_first = 10, compact = 12 };
enum TimeStyle { minutes = 1, seconds = 4 };

bool is_digit(char character) { return character >= '0' && character <= '9'; }

bool all_digits(std::string_view text) { return std::ranges::all_of(text, is_digit); }

bool take(std::string_view& text, char character)
{
    // The flag doubles as the count of characters to remove, 1 or 0.
    const bool found = text.starts_with(character);
    text.remove_prefix(found);
    return found;
}

/// 0 when the text starts with no number; the largest int for one that is larger.
int take_number(std::string_view& text)
{
    int number = 0;
    // On overflow `from_chars` leaves `number` at 0 but still moves past the digits. Returning the
    // largest int lets the callers' range checks refuse the input, where a 0 could pass.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    text.remove_prefix(end - text.data());
    return error == std::errc::result_out_of_range ? std::numeric_limits<int>::max() : number;
}

std::string zero_filled(std::string digits, int width)
{
    // Digits that are already wider than `width` stay whole.
    return digits.insert(0, std::max(0, width - static_cast<int>(digits.size())), '0');
}

std::string two_digits(int number) { return zero_filled(std::to_string(number), 2); }

// `month` must be 1 to 12: April starts at 3 * 3 = 9, "ABR".
std::string month_name(int month) { return {"ENEFEBMARABRMAYJUNJULAGOSEPOCTNOVDIC" + 3 * (month - 1), 3}; }

std::string grouped(std::string number)
{
    // Works from the point to the left, so an inserted comma does not shift the places still to
    // come: "1234567.89" gets commas at 4 and then 1. The text must have no sign, or "-123" would
    // become "-,123".
    for (int at = static_cast<int>(std::min(number.find('.'), number.size())) - 3; at > 0; at -= 3)
        number.insert(at, ",");
    return number;
}

/// The numbers of "26.12.2026", "14:05" or "26122026"; none when the text holds anything else.
std::vector<int> numbers_in(std::string_view text)
{
    // "261226" is read again as "26.12.26". The added points keep the second call from coming here
    // again.
    if (all_digits(text) && (text.size() == 6 || text.size() == 8))
        return numbers_in(concat(text.substr(0, 2), ".", text.substr(2, 2), ".", text.substr(4)));

    std::vector<int> numbers;
    while (!text.empty() && is_digit(text.front())) {
        numbers.push_back(take_number(text));
        // Success is only possible right after a number, so a trailing separator as in "26.12."
        // gives none.
        if (text.empty())
            return numbers;
        if (!take(text, '.') && !take(text, '/') && !take(text, '-') && !take(text, ':'))
            break;
    }
    return {};
}

std::optional<Value> parse_date(std::string_view text)
{
    const auto parts = numbers_in(text);
    if (parts.size() != 3)
        return std::nullopt;
    const int day = parts[0], month = parts[1], year = parts[2] < 100 ? 2000 + parts[2] : parts[2];
    // The limits come before `Date::from`, which would carry any excess into later months and
    // years.
    if (year < 1801 || year > 9999 || month > 12 || day > 31)
        return std::nullopt;
    const Date date = Date::from(year, month, day);
    // A day that the month lacks has carried over: 30.2.2026 became 2 March, whose day is not 30.
    // Day 0 and month 0 fail the same way.
    return date.day() == day && date.month() == month ? std::optional<Value>{date} : std::nullopt;
}

std::optional<Value> parse_time(std::string_view text)
{
    auto parts = numbers_in(text);
    // Hours and minutes alone mean zero seconds.
    if (parts.size() == 2)
        parts.push_back(0);
    if (parts.size() != 3 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59)
        return std::nullopt;
    return TimeOfDay::from(parts[0], parts[1], parts[2]);
}

} // namespace

Picture::Picture(std::string_view picture)
{
    // The defaults stand: a text without a limit.
    if (picture.empty())
        return;

    std::string_view rest = picture.substr(1);
    // Setting this bit makes a capital letter small, so "N5" equals "n5".
    letter_ = static_cast<char>(picture.front() | 0x20);
    signed_ = take(rest, '-');
    // The zero must be taken before the size, since `take_number` would swallow it and the flag
    // would be lost.
    zero_filled_ = take(rest, '0');
    size_ = take_number(rest);
    if (is_number()) {
        places_ = take(rest, '.') ? take_number(rest) : 0;
        blank_when_zero_ = take(rest, 'b');
    } else if (!is_text()) {
        // Without a mark of its own, a date gets '/' and a time ':'.
        separator_ = take(rest, '.') ? '.' : take(rest, '-') ? '-' : letter_ == 'd' ? '/' : ':';
    }

    const bool is_date = letter_ == 'd' && (size_ == short_year || size_ == long_year || size_ == named_month ||
                                            size_ == year_first || size_ == compact);
    const bool is_time = letter_ == 't' && (size_ == minutes || size_ == seconds);
    // Anything left over after the known parts makes the whole picture invalid.
    if (!rest.empty() || !(is_text() || is_number() || is_date || is_time))
        throw std::invalid_argument{concat("unknown picture ", picture)};
}

int Picture::width() const
{
    switch (letter_) {
    case 'd': return size_ == short_year || size_ == compact ? 8 : size_ == named_month ? 11 : 10;
    case 't': return size_ == minutes ? 5 : 8;
    default: return size_;
    }
}

std::string Picture::format(const Value& value) const
{
    switch (letter_) {
    case 'n': return format_number(value.number());
    case 'd': return format_date(Date{value.integer()});
    case 't': return format_time(TimeOfDay{value.integer()});
    // Only a text is cut to size; a number keeps all its digits, as losing some would change its
    // value.
    default: return size_ == 0 || !value.is_text() ? value.text() : std::string{clip(left(value.characters(), size_))};
    }
}

std::string Picture::format_number(double number) const
{
    // Rounding comes first, so that -0.004 with two decimals counts as zero: it can be blank and
    // shows no minus sign.
    number = rounded(number, places_);
    if (number == 0 && blank_when_zero_)
        return {};

    char buffer[400];
    const std::string digits{
        buffer, std::to_chars(buffer, std::end(buffer), std::abs(number), std::chars_format::fixed, places_).ptr};
    const std::string sign = number < 0 ? "-" : "";
    // The minus sign takes one of the positions.
    const int room = size_ - static_cast<int>(sign.size());
    if (zero_filled_)
        return sign + zero_filled(digits, room);

    // The separators of a whole number give way where that makes it fit, as in a year shown with n4.
    const std::string with_separators = grouped(digits);
    // With n4, 2026 would need five positions as "2,026" but fits bare. 12345 fits neither way and
    // keeps its comma.
    const bool fits_only_without = std::ssize(with_separators) > room && std::ssize(digits) <= room;
    return sign + (places_ == 0 && fits_only_without ? digits : with_separators);
}

std::string Picture::format_date(Date date) const
{
    // The upper limit keeps the year at four digits, on which the short form's `substr(2)` relies.
    if (date.number() <= 0 || date > Date::from(9999, 12, 31))
        return {};
    const std::string day = two_digits(date.day()), month = two_digits(date.month());
    const std::string year = std::to_string(date.year());
    switch (size_) {
    case short_year: return day + separator_ + month + separator_ + year.substr(2);
    case long_year: return day + separator_ + month + separator_ + year;
    case named_month: return day + separator_ + month_name(date.month()) + separator_ + year;
    case year_first: return year + separator_ + month + separator_ + day;
    default: return year + month + day;
    }
}

std::string Picture::format_time(TimeOfDay time) const
{
    if (time.empty())
        return {};
    const std::string text = two_digits(time.hour()) + separator_ + two_digits(time.minute());
    return size_ == minutes ? text : text + separator_ + two_digits(time.second());
}

std::optional<Value> Picture::parse(std::string_view text) const
{
    // Any text is accepted; `format` cuts it to size.
    if (is_text())
        return format(clip(text));
    text = trim(text);
    switch (letter_) {
    case 'n': return parse_number(text);
    // An emptied field is a valid answer and means no date.
    case 'd': return text.empty() ? Date{} : parse_date(text);
    default: return text.empty() ? TimeOfDay{} : parse_time(text);
    }
}

std::optional<Value> Picture::parse_number(std::string_view text) const
{
    // Without room for a sign the minus stays in the text, and the digit check below refuses it.
    const bool negative = signed_ && take(text, '-');
    const std::string digits = replaced(text, ",", "");
    const auto point = std::min(digits.find('.'), digits.size());
    const std::string whole = digits.substr(0, point), fraction = digits.substr(std::min(point + 1, digits.size()));

    // A comma anywhere but between thousands may be meant as a decimal mark: "2,5" must not become 25.
    const bool commas_in_place = digits == text || grouped(digits) == text;
    // Empty input counts as 0, but a lone "-" or "." is refused.
    const bool has_digits = text.empty() ? !negative : !whole.empty() || !fraction.empty();
    if (!commas_in_place || !has_digits || !all_digits(whole) || !all_digits(fraction))
        return std::nullopt;

    const double number = rounded(to_number(digits), places_);
    // The point and the decimals take their positions from the whole digits, and all digits
    // together stay within the fifteen that a double holds. n5.2 leaves two, so 99.99 passes while
    // 99.999, already rounded to 100, is refused.
    const int whole_digits = std::min(size_ - (places_ > 0 ? places_ + 1 : 0), 15 - places_);
    if (number >= std::pow(10.0, whole_digits))
        return std::nullopt;
    // Subtracting from 0 turns "-0" into plain 0.
    return negative ? 0 - number : number;
}

} // namespace zolta
