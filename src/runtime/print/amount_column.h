#pragma once

#include "runtime/print/band.h"

namespace zolta::print {

/// A column of figures, so that its heading, its lines and its total end at one edge.
struct AmountColumn {
    double edge, width;
    const char* picture = "n-21.2";

    Item text(double y, std::string_view words) const { return print::text(edge - width, y, words).right(width); }
    Item amount(double y, const Value& value) const { return text(y, format(value, picture)); }
};

} // namespace zolta::print
