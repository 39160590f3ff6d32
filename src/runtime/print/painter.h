#pragma once

#include <QFont>
#include <QImage>
#include <QRectF>

#include "runtime/print/document.h"

class QPainter;

namespace zolta::print {

inline constexpr int rule_width = 8;

/// A text as it is drawn, in thousandths of an inch: made to fit its room, and placed by its alignment.
struct SetText {
    QString text;
    QFont font;
    QPointF baseline;
};

SetText set_text(const Document& document, const Mark& mark);

/// The bars of a mark of bars, as wide as fits, on a device whose pixel is `pixel` thousandths of an inch wide: a
/// narrow bar is a whole number of pixels, so that every bar keeps its width however the device rounds. Where not
/// even one pixel fits, as on a page shown small, they keep their room and are not read.
std::vector<QRectF> bars_of(const Mark& mark, double pixel);

/// Null when the document has none.
QImage logo_of(const Document& document);

/// The largest place inside `mark` with the proportions of `logo`.
QRectF place_of(const QImage& logo, const Mark& mark);

/// Draws a page with a painter whose unit is the thousandth of an inch.
void paint(QPainter& painter, const Document& document, const Page& page, const QImage& logo);

} // namespace zolta::print
