#include "documents/receipts/default_logo.h"

#include <algorithm>
#include <cmath>

#include "runtime/values/values.h"

namespace zolta::documents {
namespace {

constexpr int side = 240;

/// How much of a pixel is inked at this distance inside a shape's edge.
double ink(double depth) { return std::clamp(depth + 0.5, 0.0, 1.0); }

/// A grey map of a rim around a disc, from which a diamond is cut.
std::string draw_coin()
{
    std::string image = concat("P5 ", side, " ", side, " 255\n");
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            const double x = std::abs(column + 0.5 - side / 2), y = std::abs(row + 0.5 - side / 2);
            const double radius = std::hypot(x, y);
            const double inked = ink(116 - radius) - ink(106 - radius) + ink(94 - radius) - ink(56 - x - y);
            image += static_cast<char>(std::lround(255 - 120 * inked));
        }
    }
    return image;
}

} // namespace

std::string_view default_logo()
{
    static const std::string image = draw_coin();
    return image;
}

} // namespace zolta::documents
