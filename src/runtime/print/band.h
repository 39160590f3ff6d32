#pragma once

// A band is a strip of a page with its contents at their positions, in its layout's unit from the band's corner:
//
//     print::Band line(const CIE& closing)
//     {
//         return {188, {print::text(313, 21, closing.FORMAPAGO, "s2").size(7),
//                       print::text(3510, 21, closing.VLR_CR, "n-15.2").size(7).bold()}};
//     }

#include <optional>

#include "runtime/print/document.h"
#include "runtime/values/picture.h"

namespace zolta::print {

struct Item {
    enum class Kind { text, rule, box, logo, bar_code };

    Kind kind = Kind::text;
    double x = 0, y = 0, w = 0, h = 0;
    std::string content{};
    int positions = 0; // of an amount's picture
    Align align = Align::left;
    std::optional<Face> own_face{};
    double points = 0;
    bool is_bold = false, is_italic = false, is_underlined = false;
    std::optional<std::uint32_t> fill{};
    bool is_page_number = false, counts_pages = false;

    Item size(double value) const { return with(&Item::points, value); }
    Item face(Face value) const { return with(&Item::own_face, value); }
    Item bold(bool value = true) const { return with(&Item::is_bold, value); }
    Item italic() const { return with(&Item::is_italic, true); }
    Item underlined() const { return with(&Item::is_underlined, true); }

    /// The room of a text. Without one it has all the room up to its neighbour on the right.
    Item width(double value) const { return with(&Item::w, value); }
    Item centred(double room) const { return width(room).with(&Item::align, Align::centre); }
    Item right(double room) const { return width(room).with(&Item::align, Align::right); }
    Item left() const { return with(&Item::align, Align::left); }

    Item filled(std::uint32_t colour) const { return with(&Item::fill, colour); }

private:
    template <class T, class U>
    Item with(T Item::*property, U value) const
    {
        Item item = *this;
        item.*property = value;
        return item;
    }
};

/// A caption or a value. An amount stands to the right of the room that its picture's positions take.
Item text(double x, double y, const Value& value, const Picture& picture = {});

/// The number of the page that it is printed on.
Item page_number(double x, double y);

/// `wording` with the number of the page for its first "xxxxx" and the number of pages for its second.
Item page_of_pages(double x, double y, std::string wording);

/// A horizontal rule, or with a `drop` any other.
Item rule(double x, double y, double length, double drop = 0);

Item box(double x, double y, double width, double height);

/// The report's image, when it has one, as large as fits.
Item logo(double x, double y, double width, double height);

/// Code 39 bars over their text. The asterisks around `code` may be given or left out.
Item bar_code(double x, double y, double width, double height, std::string_view code);

struct Band {
    double height = 0;
    std::vector<Item> items{};

    /// For a band that is put together from parts.
    Band& add(const std::vector<Item>& more)
    {
        items.insert(items.end(), more.begin(), more.end());
        return *this;
    }
};

} // namespace zolta::print
