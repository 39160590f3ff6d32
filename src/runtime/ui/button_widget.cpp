/*
 * Draws push buttons and turns a press into the action of their element. PushButton adds to Qt's
 * button the key label, instant mnemonics and arrow keys between menu items; ButtonWidget sets it
 * up from an Element and refreshes its text. A click ends in press(), which hands a lookup
 * button's press to its entry and runs the others inside host.handle().
 */
#include <limits>

#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include "runtime/ui/qt.h"
#include "runtime/ui/widgets.h"

namespace zolta::ui {
namespace {

class PushButton : public QPushButton {
public:
    /// Writes the key that presses it at its right end.
    void show_key(const QString& key)
    {
        key_ = key;
        setProperty("keyed", !key.isEmpty());
    }

protected:
    /// Its mnemonic presses it at once. The toolkit waits a moment, in which the next keys would reach the wrong
    /// window.
    bool event(QEvent* event) override
    {
        // An ambiguous mnemonic, shared by several controls, is left to Qt, which moves the focus
        // and presses nothing.
        if (event->type() != QEvent::Shortcut || static_cast<QShortcutEvent*>(event)->isAmbiguous())
            return QPushButton::event(event);
        click();
        return true;
    }

    void paintEvent(QPaintEvent* event) override
    {
        QPushButton::paintEvent(event);
        // A menu item takes the light pen while it has the focus, another button while it is
        // primary.
        const bool on_dark = isEnabled() && (is_in_menu() ? hasFocus() : property("primary").toBool());
        QPainter painter{this};
        painter.setFont(QFont{font().family(), 8});
        painter.setPen(on_dark ? QColor{0xd6e6f8} : isEnabled() ? QColor{0x55606e} : QColor{0x9aa3ae});
        painter.drawText(rect().adjusted(0, 0, -9, 0), Qt::AlignRight | Qt::AlignVCenter, key_);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (!is_in_menu() || (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right))
            return QPushButton::keyPressEvent(event);
        // With no neighbour on that side the focus stays where it is.
        if (QWidget* next = menu_item_beside(event->key() == Qt::Key_Right ? 1 : -1))
            next->setFocus(Qt::TabFocusReason);
    }

private:
    bool is_in_menu() const { return property("menu").toBool(); }
    QPoint corner() const { return mapTo(window(), QPoint{}); }

    /// The nearest one to the right (1) or to the left (-1), if any.
    QWidget* menu_item_beside(int side) const
    {
        QWidget* nearest = nullptr;
        int least = std::numeric_limits<int>::max();
        for (QPushButton* each : window()->findChildren<QPushButton*>()) {
            auto* item = dynamic_cast<PushButton*>(each);
            if (!item || !item->is_in_menu() || !item->isEnabled())
                continue;
            const QPoint way = item->corner() - corner();
            // From (200, 100) going right, an item at (400, 100) is 200 away and wins over one at
            // (400, 140), 240 away. Items straight above or below, and the button itself, have x =
            // 0 and never qualify.
            if (way.x() * side > 0 && way.manhattanLength() < least) {
                nearest = item;
                least = way.manhattanLength();
            }
        }
        return nearest;
    }

    QString key_;
};

class ButtonWidget : public Widget {
public:
    ButtonWidget(Element& element, Host& host, Widget* entry) : Widget{element, host}, entry_{entry}
    {
        widget = view_;
        // In a dialog, Qt would otherwise let Enter press whichever button has the focus.
        view_->setAutoDefault(false);
        view_->setProperty("menu", element.in_menu);
        view_->setProperty("primary", !element.in_menu && (element.is_default || element.large));
        view_->show_key(qt(element.key));
        view_->setProperty("small", entry || element.text == "...");
        if (!view_->property("small").toBool())
            view_->setMinimumWidth(width_of(*view_, element.width ? element.width : 8) + 24);
        if (element.has_accept_icon)
            view_->setIcon(view_->style()->standardIcon(QStyle::SP_DialogApplyButton));
        QObject::connect(view_, &QPushButton::clicked, [this] { press(); });
    }

    void refresh() override
    {
        view_->setText(qt(element.text));
        // The minimum only grows, so a longer text fits and a shorter one later does not shrink
        // the button.
        view_->setMinimumWidth(std::max(view_->minimumWidth(), view_->sizeHint().width()));
        // A click leaves the focus in the entry being typed, and Tab skips a lookup that F4 reaches.
        view_->setFocusPolicy(entry_ && entry_->element.usable() ? Qt::NoFocus : Qt::TabFocus);
    }

    void press() override
    {
        if (!element.usable())
            return;
        if (entry_)
            return entry_->press();
        host.handle([this] {
            const bool closes = element.kind == Element::Kind::close_button;
            // A close button skips settle(), so text that an entry refuses cannot keep the window
            // open.
            if (!closes && !host.settle())
                return;
            // Asked again, since settling may have run code that disabled or hid this button.
            if (element.usable() && element.on_accept)
                element.on_accept();
            if (closes)
                host.cancel_by_user();
        });
    }

private:
    PushButton* view_ = new PushButton;
    Widget* entry_;
};

} // namespace

std::unique_ptr<Widget> make_button_widget(Element& element, Host& host, Widget* entry)
{
    return std::make_unique<ButtonWidget>(element, host, entry);
}

} // namespace zolta::ui
