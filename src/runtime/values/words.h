#pragma once

#include <cstdint>
#include <string>

/// A whole number in Spanish words: "menos veintiún mil quinientos".
std::string in_words(std::int64_t number);
