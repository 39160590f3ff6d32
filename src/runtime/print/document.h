#pragma once

#include <cstdint>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

namespace zolta::print {

/// The nearest installed kin of Arial and Tahoma, of Times and Garamond, and of a tape printer's own font.
enum class Face : std::uint8_t { sans, serif, fixed };

enum class Align : std::uint8_t { left, centre, right };

struct Font {
    Face face = Face::sans;
    float size = 10; // points
    bool bold = false, italic = false, underlined = false;
};

/// One drawing operation, in thousandths of an inch from the page's top left corner.
struct Mark {
    enum class Kind : std::uint8_t { text, rule, box, fill, logo, bars };

    Kind kind = Kind::text;
    Align align = Align::left;
    Font font{};
    float x = 0, y = 0, width = 0, height = 0;
    std::uint32_t colour = 0; // 0xRRGGBB
    std::string text{};       // set smaller when it is wider than `width`; of bars, see `narrows_of`
};

/// The width of a mark of bars in narrow bars. Its `text` holds the widths of a bar, a space, a bar and so on, each
/// a digit that counts narrow ones.
inline int narrows_of(std::string_view widths)
{
    return std::accumulate(widths.begin(), widths.end(), 0, [](int sum, char width) { return sum + width - '0'; });
}

using Page = std::vector<Mark>;

struct Size {
    double width = 0, height = 0;
};

/// A finished report. The preview, the printers, PDF and page images all draw these pages.
struct Document {
    std::string title;
    Size paper;
    std::string logo;     // the bytes of an image file
    std::string typeface; // when not empty, it replaces every face
    std::vector<Page> pages;
};

} // namespace zolta::print
