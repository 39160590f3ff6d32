/*
 * Builds a key from a text and the clock, and counts the clock up until the key is free.
 */
#include "frame/clock_key.h"

#include "runtime/values/values.h"

namespace zolta::frame {

std::string clock_key(std::string_view front, std::size_t width,
                      const std::function<bool(const std::string&)>& is_taken)
{
    int clock = now().number();
    return clock_key(front, width, is_taken, clock);
}

std::string clock_key(std::string_view front, std::size_t width,
                      const std::function<bool(const std::string&)>& is_taken, int& clock)
{
    for (;; ++clock) {
        const std::string digits = std::to_string(clock);
        // With width 10, "ABCDEFGH" and 4512345 give "ABC4512345". The minimum keeps the unsigned
        // difference from wrapping.
        const std::string key = concat(left(front, width - std::min(width, digits.size())), digits);
        if (!is_taken(key))
            return key;
    }
}

} // namespace zolta::frame
