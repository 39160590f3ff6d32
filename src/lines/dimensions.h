// The accounting dimensions of an item. Everything here throws `db::Error`.
#pragma once

#include <array>

#include "platform/dicta.h"

namespace zolta::lines {

struct Dimension {
    const char* name;
    const char* structure_code; // what names it in a desk's administrative structure
    Text<20> FAIJ::*value;
    Text<20> CPJ::*by_default;
    const char *entry, *prompt, *tip, *button;

    /// Whether its values are the company's own (DTX) rather than shared (DTS).
    bool is_per_company() const;

    /// What the value `code` stands for; nothing when the dimension has no such value.
    std::optional<Text<35>> describe(std::string_view code) const;
};

extern const std::array<Dimension, 9> dimensions;

/// The dimensions that an item must carry. A name or a code that is none of the nine stands as a null.
using NeededDimensions = std::vector<const Dimension*>;

/// Those that the concept lists, as far as they are in use.
NeededDimensions dimensions_of(const CPJ& cash_concept);

/// Those of the working desk's administrative structure, if the article takes it.
NeededDimensions dimensions_of(const ART& article);

} // namespace zolta::lines
