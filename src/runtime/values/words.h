#pragma once

#include <cstdint>
#include <string>

namespace zolta {

/// A whole number in Spanish words: "menos veintiún mil quinientos".
std::string in_words(std::int64_t number);

} // namespace zolta
