#pragma once

#include <optional>

#include "runtime/values/values.h"

namespace zolta {

/// How a value is shown and typed:
///
///     s20       a text of at most 20 characters
///     n-15.2    a number in 15 positions with thousands separators, two decimals and room for a minus sign
///     n015.2    the same filled with leading zeros, without separators
///     n-13.2b   blank when zero
///     d6.  d5.  26.12.2026 and 26.12.26; d8. is 26.DIC.2026, d10- is 2026-12-26 and d12 is 20261226
///     t4.  t1   14.05.09 and 14:05
///
/// A picture rounds; it never drops a digit or a minus sign to fit. The empty picture shows any value as it is.
class Picture {
public:
    Picture() = default;
    Picture(std::string_view picture);
    Picture(const char* picture) : Picture{std::string_view{picture}} {}
    Picture(const std::string& picture) : Picture{std::string_view{picture}} {}

    bool is_text() const { return letter_ == 's'; }
    bool is_number() const { return letter_ == 'n'; }

    /// Whether it shows a quantity or an amount, which stands to the right, rather than a code with leading zeros.
    bool is_amount() const { return is_number() && !zero_filled_; }

    /// The positions that it takes; 0 when it sets no limit.
    int width() const;

    std::string format(const Value& value) const;

    /// What the user meant by `text`; nothing when it is no value of this picture.
    std::optional<Value> parse(std::string_view text) const;

private:
    std::string format_number(double number) const;
    std::string format_date(Date date) const;
    std::string format_time(TimeOfDay time) const;
    std::optional<Value> parse_number(std::string_view text) const;

    char letter_ = 's';
    int size_ = 0; // the positions of a text or a number; the style of a date or a time
    int places_ = 0;
    char separator_ = 0;
    bool signed_ = false;
    bool zero_filled_ = false;
    bool blank_when_zero_ = false;
};

inline std::string format(const Value& value, const Picture& picture) { return picture.format(value); }

} // namespace zolta
