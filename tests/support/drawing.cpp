/*
 * Paints one page of a print document into an in-memory image and turns its pixels into text that
 * a test can compare.
 */
#include "support/drawing.h"

#include <QImage>
#include <QPainter>

#include "runtime/print/painter.h"
#include "runtime/ui/application.h"

namespace zolta::support {

std::vector<std::string> drawn(const print::Document& document, std::size_t page, int dots)
{
    // Paper is measured in thousandths of an inch: a width of 8500 at 100 dots makes 850 pixels.
    QImage image{qRound(document.paper.width * dots / 1000), qRound(document.paper.height * dots / 1000),
                 QImage::Format_RGB32};
    image.fill(Qt::white);
    ui::on_gui_thread([&] {
        QPainter painter{&image};
        painter.scale(dots / 1000.0, dots / 1000.0);
        print::paint(painter, document, document.pages.at(page), print::logo_of(document));
    });

    std::vector<std::string> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::string& row = rows.emplace_back();
        for (int x = 0; x < image.width(); ++x)
            row += qGray(image.pixel(x, y)) < 128 ? '#' : ' ';
    }
    return rows;
}

} // namespace zolta::support
