#include "runtime/print/band.h"

namespace zolta::print {

Item text(double x, double y, const Value& value, const Picture& picture)
{
    return {.x = x,
            .y = y,
            .content = picture.format(value),
            .positions = picture.is_amount() ? picture.width() : 0,
            .align = picture.is_amount() ? Align::right : Align::left};
}

Item page_number(double x, double y) { return {.x = x, .y = y, .content = "#", .is_page_number = true}; }

Item page_of_pages(double x, double y, std::string wording)
{
    return {.x = x, .y = y, .content = std::move(wording), .counts_pages = true};
}

Item rule(double x, double y, double length, double drop) { return {Item::Kind::rule, x, y, length, drop}; }

Item box(double x, double y, double width, double height) { return {Item::Kind::box, x, y, width, height}; }

Item logo(double x, double y, double width, double height) { return {Item::Kind::logo, x, y, width, height}; }

Item bar_code(double x, double y, double width, double height, std::string_view code)
{
    return {Item::Kind::bar_code, x, y, width, height, replaced(clip(code), "*", "")};
}

} // namespace zolta::print
