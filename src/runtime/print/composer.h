#pragma once

#include "runtime/print/band.h"

namespace zolta::print {

enum class Unit { thousandths, millimetres };

inline constexpr Size letter{8500, 11000};

struct Point {
    double x = 0, y = 0;
};

struct Area {
    double x = 0, y = 0, width = 0, height = 0;
};

/// The frame of a report's pages. The paper is in thousandths of an inch; everything else in `unit`.
struct Layout {
    Size paper = letter;
    Unit unit = Unit::thousandths;
    Font font{};
    Point header_at{};
    Area body{};
    Point footer_at{};
    std::string_view default_logo{}; // the bytes of an image, for when the user has none
};

/// What the user may lay over any layout.
struct Appearance {
    std::string logo{}; // the bytes of an image
    bool landscape = false;
    std::string typeface{};
    std::optional<Font> font{}; // with `typeface` and `colour`, for every text
    std::uint32_t colour = 0;
};

/// Sets bands down the body of one page after another.
class Composer {
public:
    Composer(const Layout& layout, Appearance appearance = {});

    /// For the pages that begin from now on.
    void header(Band band) { header_ = std::move(band); }
    /// For the pages that end from now on. One with running totals is given again after each line is printed.
    void footer(Band band) { footer_ = std::move(band); }

    void print(const Band& band);

    /// Ends the page, if one was begun: the next band begins another.
    void new_page();

    /// Ends the page unless `height` is left on it, to keep a heading with what follows.
    void keep_together(double height);

    /// Ends the last page and gives the pages up.
    Document finish();

private:
    void draw(const Band& band, Point corner);
    void draw_text(const Item& item, const Band& band, Point corner);
    void draw_bar_code(const Item& item, Point corner);
    Mark mark_for(Mark::Kind kind, const Item& item, Point corner) const;
    Font font_of(const Item& item) const;
    double room_of(const Item& item, const Band& band, Point corner) const;

    Layout layout_;
    Appearance appearance_;
    double scale_; // thousandths of an inch in a unit
    Band header_, footer_;
    Document document_;
    std::optional<double> used_;                                   // of the body of the page that is open
    std::vector<std::pair<std::size_t, std::size_t>> page_counts_; // page and mark of the texts that await the total
};

} // namespace zolta::print
