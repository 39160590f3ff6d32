/*
 * Shows a document page by page in a window and returns the user's answer about printing. The
 * variables page and zoom are the shared state: buttons, keys and the number field change page
 * through turn_to, and update_custom passes both to PageView::show_page. PageView sizes a plain
 * child widget as the sheet and paints the page on it from an event filter, using the same paint
 * as the printer.
 */
#include "runtime/print/preview.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include "runtime/print/output.h"
#include "runtime/print/painter.h"
#include "runtime/ui/element.h"
#include "runtime/ui/window.h"

namespace zolta::print {

PageView::PageView(const Document& document) : document_{document}, logo_{logo_of(document)}
{
    setStyleSheet("QScrollArea { background: #8a929d; border: 0; }");
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // A bar that came and went would change the viewport's width, and with it the fitted sheet
    // that decides whether the bar is needed.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The scroll area owns this widget and installs itself as its event filter, which is how its
    // paint events reach eventFilter.
    setWidget(new QWidget);
}

void PageView::show_page(int page, int zoom)
{
    // Only a change of page scrolls back to the top; a new zoom alone does not reset it. The page
    // counts from 0 and must exist in the document, as painting uses it as an index.
    if (std::exchange(page_, page) != page)
        verticalScrollBar()->setValue(0);
    zoom_ = zoom;
    fit_sheet();
}

void PageView::fit_sheet()
{
    constexpr double screen_dots = 96, largest_fit = 1.6;
    // Letter paper is 816 pixels wide at 100%, and 1224 at 150%. With zoom 0 a viewport of 1000
    // gives 976, and a very wide one stops at about 1306.
    const double natural = document_.paper.width / 1000 * screen_dots;
    const double width =
        zoom_ > 0 ? natural * zoom_ / 100 : std::min(viewport()->width() - 24.0, natural * largest_fit);
    widget()->resize(qRound(width), qRound(width * document_.paper.height / document_.paper.width));
    // A resize to the same size paints nothing, so turning the page at an unchanged zoom needs
    // this.
    widget()->update();
}

void PageView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // At zoom 0 the sheet's width follows the viewport, so it is worked out again here.
    fit_sheet();
}

/// The page keys are the window's: they turn the pages.
void PageView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown)
        event->ignore();
    else
        QScrollArea::keyPressEvent(event);
}

bool PageView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != widget() || event->type() != QEvent::Paint)
        return QScrollArea::eventFilter(watched, event);
    QPainter painter{widget()};
    painter.fillRect(widget()->rect(), Qt::white);
    // Pixels for a thousandth of an inch: 816 over 8500 is 0.096.
    const double scale = widget()->width() / document_.paper.width;
    painter.scale(scale, scale);
    paint(painter, document_, document_.pages[page_], logo_);
    // Ends the event here, so the plain widget does not handle the paint as well.
    return true;
}

bool preview(const Document& document, int& zoom, const std::vector<PreviewButton>& buttons)
{
    const int pages = static_cast<int>(document.pages.size());
    int page = 1;
    // Out-of-range wishes stop at the ends: with 12 pages, 0 becomes 1 and 99 becomes 12.
    const auto turn_to = [&](int wanted) { page = std::clamp(wanted, 1, pages); };

    const auto sheet = ui::make_element(ui::Element::Kind::custom, "?Page");
    sheet->make_custom = [&] { return new PageView{document}; };
    // The user's page counts from 1 and the view's from 0.
    sheet->update_custom = [&](QWidget* view) { static_cast<PageView*>(view)->show_page(page - 1, zoom); };

    ui::Controls own_buttons;
    for (const auto& [text, action] : buttons)
        own_buttons.push_back(ui::Button{"", text, action});

    // The Print action refers to window inside its own initializer, which works because it runs
    // only once the window exists.
    ui::Window window{
        "Vista Previa",
        ui::Column{
            ui::Row{
                ui::Button{"?Previous", "&Anterior", [&] { turn_to(page - 1); }}.enabled_when([&] { return page > 1; }),
                ui::Button{"?Next", "Si&guiente", [&] { turn_to(page + 1); }}.enabled_when(
                    [&] { return page < pages; }),
                ui::Entry{"?Number", "&Página", page, "n5"}.on_accept([&] { turn_to(page); }),
                ui::Label{concat("de ", pages)},
                ui::DropList{"?Zoom",
                             "&Zoom",
                             zoom,
                             {{"Al ancho", 0}, {"50%", 50}, {"75%", 75}, {"100%", 100}, {"150%", 150}, {"200%", 200}}},
                ui::Spacer{}, ui::Row{own_buttons},
                ui::Button{"?Print", "&Imprimir", [&] { window.complete(); }}.as_default(),
                ui::CloseButton{"?Close", "&Cerrar"}},
            ui::Control{sheet}}};
    // The keys have no enabled state as the buttons do, so at the first or last page the clamp in
    // turn_to keeps them in place.
    window.on_key("PgUp", [&] { turn_to(page - 1); });
    window.on_key("PgDown", [&] { turn_to(page + 1); });
    window["?Page"].focus();
    return window.run();
}

} // namespace zolta::print
