/*
 * Turns marks into drawing calls, and holds the fitting of text, bars and logos that other outputs
 * reuse. For a text, paint calls set_text, which picks the font, shrinks or shortens the text to
 * its room and finds the baseline, and draw_text then puts it on the page. All measures are in
 * thousandths of an inch, with the painter scaled beforehand by its caller.
 */
#include "runtime/print/painter.h"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

namespace zolta::print {
namespace {

QFont font_of(const Document& document, const Font& font)
{
    // Indexed by the value of Face, so the order must follow that enum.
    static const char* const families[] = {"Liberation Sans", "Liberation Serif", "Liberation Mono"};
    QFont result{document.typeface.empty() ? families[static_cast<int>(font.face)] : document.typeface.c_str()};
    // Points become thousandths of an inch, which are the painter's pixels: 10 points give 138.9,
    // rounded to 139.
    result.setPixelSize(qRound(font.size * 1000 / 72));
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setUnderline(font.underlined);
    result.setHintingPreference(QFont::PreferNoHinting);
    result.setKerning(false);
    return result;
}

/// A font's own underline runs through the tails of the commas, and "1,500" then reads as "1.500".
void draw_text(QPainter& painter, SetText set)
{
    if (set.font.underline()) {
        // At 139 units of size the line lies 36 below the baseline. It is drawn with the pen that
        // paint has set for the mark, and trailing spaces are not underlined.
        const QPointF start = set.baseline + QPointF{0, 0.26 * set.font.pixelSize()};
        painter.drawLine(start, start + QPointF{QFontMetricsF{set.font}.horizontalAdvance(set.text.trimmed()), 0});
        set.font.setUnderline(false);
    }
    painter.setFont(set.font);
    painter.drawText(set.baseline, set.text);
}

} // namespace

SetText set_text(const Document& document, const Mark& mark)
{
    SetText set{QString::fromStdString(mark.text).replace('\n', ' '), font_of(document, mark.font), {}};
    // Taken before any shrinking, so a text set smaller still stands on the same baseline as its
    // neighbours of the original size.
    const double ascent = QFontMetricsF{set.font}.ascent();
    double width = QFontMetricsF{set.font}.horizontalAdvance(set.text);

    if (width > mark.width) {
        // Words are cut short rather than set too small to read; a figure keeps every digit.
        const bool is_wording =
            std::ranges::count_if(set.text, [](QChar c) { return c.isLetter(); }) > set.text.size() / 2;
        // For a text twice as wide as its room, a figure gets the factor 0.5 and goes from 139 to
        // 69, while wording stops at 0.7, or 97, and loses its end to an ellipsis.
        const double factor = std::max(mark.width / width, is_wording ? 0.7 : 0.0);
        set.font.setPixelSize(std::max(1, static_cast<int>(set.font.pixelSize() * factor)));
        const QFontMetricsF metrics{set.font};
        if (is_wording)
            set.text = metrics.elidedText(set.text, Qt::ElideRight, mark.width + 1);
        width = metrics.horizontalAdvance(set.text);
    }

    const double spare = mark.width - width;
    // A text 300 wide in a room of 1000 moves 700 to the right when right-aligned and 350 when
    // centred.
    const double indent = mark.align == Align::right ? spare : mark.align == Align::centre ? spare / 2 : 0;
    set.baseline = {mark.x + indent, mark.y + ascent};
    return set;
}

std::vector<QRectF> bars_of(const Mark& mark, double pixel)
{
    // With widths "2112", six narrow bars in all, a room of 1000 and a pixel of 10, a narrow bar
    // could have 166.7 and gets 16 pixels, or 160. The tiny addition keeps a quotient such as
    // 2.9999999 from being floored to 2.
    const double room = mark.width / narrows_of(mark.text), dots = std::floor(room / pixel + 1e-6);
    const double narrow = dots >= 1 ? dots * pixel : room;
    std::vector<QRectF> bars;
    // Starting on a pixel edge keeps the later edges on pixels too, as each step is a whole number
    // of them.
    double x = dots >= 1 ? std::round(mark.x / pixel) * pixel : mark.x;
    for (std::size_t at = 0; at < mark.text.size(); ++at) {
        const double width = (mark.text[at] - '0') * narrow;
        // Even positions are bars and odd ones are spaces, which only move x along.
        if (at % 2 == 0)
            bars.emplace_back(x, mark.y, width, mark.height);
        x += width;
    }
    return bars;
}

// Bytes that Qt cannot decode also give a null image, so callers test for that before drawing.
QImage logo_of(const Document& document) { return QImage::fromData(QByteArray::fromStdString(document.logo)); }

QRectF place_of(const QImage& logo, const Mark& mark)
{
    // A logo of 400 by 100 in a mark of 1000 by 500 takes 1000 by 250, at the top left corner.
    return {QPointF{mark.x, mark.y}, QSizeF{logo.size()}.scaled(mark.width, mark.height, Qt::KeepAspectRatio)};
}

void paint(QPainter& painter, const Document& document, const Page& page, const QImage& logo)
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Marks are drawn in their order on the page, so a later one covers an earlier one.
    for (const Mark& mark : page) {
        const QRectF place{mark.x, mark.y, mark.width, mark.height};
        // QColor ignores the top byte of such a number, so a colour without alpha is drawn opaque.
        painter.setPen(QPen{QColor{mark.colour}, rule_width});
        switch (mark.kind) {
        case Mark::Kind::text: draw_text(painter, set_text(document, mark)); break;
        case Mark::Kind::rule: painter.drawLine(place.topLeft(), place.bottomRight()); break;
        case Mark::Kind::box: painter.drawRect(place); break;
        case Mark::Kind::fill: painter.fillRect(place, QColor{mark.colour}); break;
        case Mark::Kind::bars:
            // The horizontal scale is in device pixels per unit, so its inverse is the pixel's
            // width: 0.3 at 300 dots per inch gives 3.33 units.
            for (const QRectF& bar : bars_of(mark, 1 / painter.deviceTransform().m11()))
                painter.fillRect(bar, QColor{mark.colour});
            break;
        case Mark::Kind::logo:
            if (!logo.isNull())
                painter.drawImage(place_of(logo, mark), logo);
        }
    }
}

} // namespace zolta::print
