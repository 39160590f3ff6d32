#include "runtime/print/composer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include <zint.h>

namespace zolta::print {
namespace {

constexpr double point = 1000.0 / 72;
constexpr double gap = 30; // kept clear between neighbours

double line_height(const Font& font) { return font.size * point * 1.15; }

/// The widths of the bars and spaces of `code`, in turn, in narrow ones: a wide one is three, which still tells them
/// apart when a printer's dots make each a little wider or narrower. None when Code 39 lacks one of its characters.
std::string code_39(const std::string& code)
{
    const std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol{ZBarcode_Create(), ZBarcode_Delete};
    symbol->symbology = BARCODE_CODE39;
    symbol->show_hrt = false;
    if (ZBarcode_Encode_and_Buffer_Vector(symbol.get(), reinterpret_cast<const unsigned char*>(code.c_str()), 0, 0) >=
        ZINT_ERROR)
        return {};
    // The library draws a wide element as two modules.
    const float module = symbol->vector->width / static_cast<float>(symbol->width);
    const auto width_of = [module](float length) { return std::lround(length / module) > 1 ? '3' : '1'; };
    std::string widths;
    for (const zint_vector_rect* bar = symbol->vector->rectangles; bar; bar = bar->next) {
        widths += width_of(bar->width);
        if (bar->next)
            widths += width_of(bar->next->x - bar->x - bar->width);
    }
    return widths;
}

} // namespace

Composer::Composer(const Layout& layout, Appearance appearance)
    : layout_{layout}, appearance_{std::move(appearance)}, scale_{layout.unit == Unit::millimetres ? 1000 / 25.4 : 1}
{
    if (Size& paper = layout_.paper; appearance_.landscape && paper.width < paper.height) {
        const double lost = (paper.height - paper.width) / scale_;
        std::swap(paper.width, paper.height);
        layout_.body.height = std::min(layout_.body.height, paper.height / scale_ - layout_.body.y);
        if (layout_.footer_at.y > 0) {
            layout_.footer_at.y -= lost;
            layout_.body.height = std::min(layout_.body.height, layout_.footer_at.y - layout_.body.y);
        }
    }
    document_.paper = layout_.paper;
    document_.logo = appearance_.logo.empty() ? layout_.default_logo : appearance_.logo;
    document_.typeface = appearance_.typeface;
}

void Composer::print(const Band& band)
{
    keep_together(band.height);
    if (!used_) {
        document_.pages.emplace_back();
        used_ = 0;
        draw(header_, layout_.header_at);
    }
    draw(band, {layout_.body.x, layout_.body.y + *used_});
    *used_ += band.height;
}

void Composer::keep_together(double height)
{
    if (used_ && *used_ + height > layout_.body.height)
        new_page();
}

void Composer::new_page()
{
    if (!std::exchange(used_, std::nullopt))
        return;
    draw(footer_, layout_.footer_at);
    document_.pages.back().shrink_to_fit();
}

Document Composer::finish()
{
    new_page();
    constexpr std::string_view blank = "xxxxx";
    for (const auto& [page, mark] : std::exchange(page_counts_, {})) {
        std::string& text = document_.pages[page][mark].text;
        for (const std::size_t number : {page + 1, document_.pages.size()})
            if (const auto at = text.find(blank); at != std::string::npos)
                text.replace(at, blank.size(), std::to_string(number));
    }
    return std::move(document_);
}

void Composer::draw(const Band& band, Point corner)
{
    Page& page = document_.pages.back();
    for (const Item& item : band.items) // first, so that no text is painted over
        if (item.fill)
            page.emplace_back(mark_for(Mark::Kind::fill, item, corner)).colour = *item.fill;

    for (const Item& item : band.items) {
        switch (item.kind) {
        case Item::Kind::text: draw_text(item, band, corner); break;
        case Item::Kind::rule: page.push_back(mark_for(Mark::Kind::rule, item, corner)); break;
        case Item::Kind::box: page.push_back(mark_for(Mark::Kind::box, item, corner)); break;
        case Item::Kind::logo: page.push_back(mark_for(Mark::Kind::logo, item, corner)); break;
        case Item::Kind::bar_code: draw_bar_code(item, corner); break;
        }
    }
}

void Composer::draw_text(const Item& item, const Band& band, Point corner)
{
    if (item.content.empty())
        return;
    if (item.counts_pages)
        page_counts_.emplace_back(document_.pages.size() - 1, document_.pages.back().size());
    Mark& mark = document_.pages.back().emplace_back(mark_for(Mark::Kind::text, item, corner));
    mark.text = item.is_page_number ? std::to_string(document_.pages.size()) : item.content;
    mark.align = item.align;
    mark.font = font_of(item);
    mark.colour = appearance_.colour;
    mark.width = static_cast<float>(room_of(item, band, corner));
    mark.height = static_cast<float>(line_height(mark.font));
}

void Composer::draw_bar_code(const Item& item, Point corner)
{
    if (item.content.empty())
        return;
    Mark caption = mark_for(Mark::Kind::text, item, corner);
    caption.text = "*" + item.content + "*";
    caption.align = Align::centre;
    caption.font.size = 7;
    const auto bars_height = static_cast<float>(caption.height - line_height(caption.font));
    caption.y += bars_height;
    caption.height -= bars_height;

    // A code with characters that Code 39 lacks prints as its text alone.
    if (std::string widths = code_39(item.content); !widths.empty()) {
        constexpr float widest_narrow = 15;
        const auto narrows = static_cast<float>(narrows_of(widths));
        caption.width = std::min(caption.width, narrows * widest_narrow);
        document_.pages.back().push_back({.kind = Mark::Kind::bars,
                                          .x = caption.x,
                                          .y = caption.y - bars_height,
                                          .width = caption.width,
                                          .height = bars_height,
                                          .text = std::move(widths)});
    }
    document_.pages.back().push_back(std::move(caption));
}

Mark Composer::mark_for(Mark::Kind kind, const Item& item, Point corner) const
{
    const auto scaled = [this](double length) { return static_cast<float>(length * scale_); };
    return {.kind = kind,
            .x = scaled(corner.x + item.x),
            .y = scaled(corner.y + item.y),
            .width = scaled(item.w),
            .height = scaled(item.h)};
}

Font Composer::font_of(const Item& item) const
{
    const Font& usual = layout_.font;
    return appearance_.font.value_or(Font{item.own_face.value_or(usual.face),
                                          item.points > 0 ? static_cast<float>(item.points) : usual.size,
                                          item.is_bold || usual.bold, item.is_italic, item.is_underlined});
}

/// A text may not reach the next text or image on its line, nor the edge of the paper.
double Composer::room_of(const Item& item, const Band& band, Point corner) const
{
    const Font font = font_of(item);
    const double top = item.y * scale_, bottom = top + line_height(font);

    double room = document_.paper.width - (corner.x + item.x) * scale_ - gap;
    for (const Item& other : band.items) {
        const bool is_text = other.kind == Item::Kind::text;
        const bool takes_room = other.kind == Item::Kind::logo ? !document_.logo.empty() : !other.content.empty();
        const double other_top = other.y * scale_;
        const double other_bottom = other_top + (is_text ? line_height(font_of(other)) : other.h * scale_);
        const double overlap = std::min(bottom, other_bottom) - std::max(top, other_top);
        if (takes_room && other.x > item.x && overlap > 0.4 * line_height(font))
            room = std::min(room, (other.x - item.x) * scale_ - gap);
    }

    if (item.w > 0)
        return std::min(room, item.w * scale_);
    const double position = font.size * point * (font.face == Face::fixed ? 0.6 : 0.5);
    return item.positions > 0 ? std::min(room, item.positions * position) : room;
}

} // namespace zolta::print
