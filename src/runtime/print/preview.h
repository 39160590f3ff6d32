#pragma once

#include <QScrollArea>

#include "runtime/print/document.h"

namespace zolta::print {

/// The part of the preview that shows one page of a document.
class PageView : public QScrollArea {
public:
    explicit PageView(const Document& document);

    const Document& document() const { return document_; }

    /// `page` from 0; `zoom` as a percentage, or 0 to fit the width.
    void show_page(int page, int zoom);

    QSize sizeHint() const override { return {900, 640}; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fit_sheet();

    const Document& document_;
    QImage logo_;
    int page_ = 0, zoom_ = 0;
};

} // namespace zolta::print
