/*
 * Spares tests the cost of drawing windows by clearing the application's style sheet and
 * swallowing its paint events until the object is destroyed.
 */
#include "support/bare_windows.h"

#include <QApplication>

#include "runtime/ui/application.h"

namespace zolta::support {

class BareWindows::Blinds : public QObject {
public:
    Blinds()
    {
        qApp->setStyleSheet({});
        // A filter on the application sees the events of its objects before they do; returning
        // true from it drops the event.
        qApp->installEventFilter(this);
    }

    ~Blinds() override { qApp->setStyleSheet(style_sheet_); }

private:
    bool eventFilter(QObject*, QEvent* event) override
    {
        return event->type() == QEvent::Paint || event->type() == QEvent::Expose ||
               event->type() == QEvent::UpdateRequest;
    }

    // Initialised before the constructor body clears the style sheet, so it holds the original for
    // the destructor to put back.
    const QString style_sheet_ = qApp->styleSheet();
};

BareWindows::BareWindows()
{
    ui::on_gui_thread([this] { blinds_ = std::make_unique<Blinds>(); });
}

BareWindows::~BareWindows()
{
    // Destroyed here explicitly, because the member's own destructor would run on the thread of
    // the test, and Qt objects belong to the thread that made them.
    ui::on_gui_thread([this] { blinds_.reset(); });
}

} // namespace zolta::support
