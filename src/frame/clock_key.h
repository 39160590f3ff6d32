#pragma once

#include <functional>
#include <string>

namespace zolta::frame {

/// A key of at most `width` characters: `front`, then the time of day as its number. While `is_taken` says so the
/// clock part is raised; where the key is too long it is `front` that loses its end.
std::string clock_key(std::string_view front, std::size_t width,
                      const std::function<bool(const std::string&)>& is_taken);

/// The same from the clock part `clock`, which is left at the one that the key got: for many keys in a row.
std::string clock_key(std::string_view front, std::size_t width,
                      const std::function<bool(const std::string&)>& is_taken, int& clock);

} // namespace zolta::frame
