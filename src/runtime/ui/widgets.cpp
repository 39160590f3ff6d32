/*
 * Wraps each element in a Qt widget and carries its value both ways. refresh() copies from the
 * element to the screen. What the user does comes back through pick() where one click decides, or
 * through accept() where text is typed: such a widget first reports itself with set_editing(), and
 * the host accepts it later. pick() and press() run inside Host::handle(), whose refresh
 * afterwards brings the controls back in line with the variables. make_widget() selects the
 * wrapper by kind and then adds the name, tip and styles that the kinds share.
 */
#include "runtime/ui/widgets.h"

#include <algorithm>

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>

#include "runtime/ui/qt.h"

namespace zolta::ui {
namespace {

using Kind = Element::Kind;

// Keeps the widget under its real type as `view`, next to the plain `widget` pointer of the base.
// Both point to one object, which this class does not delete.
template <class Q>
class WidgetOf : public Widget {
public:
    // The initializer of `view` has already run when this body starts, so the pointer copied here
    // is the finished widget.
    WidgetOf(Element& element, Host& host) : Widget{element, host} { widget = view; }

protected:
    /// Stores what the user picked and runs the handlers; a refusal puts the old value back.
    void pick(const Value& value)
    {
        // Text half typed elsewhere is settled first, so the handlers see it stored. If that field
        // holds the user back, the pick is dropped, and the refresh at the end of handle() returns
        // a check box, list, radio row or tab to the stored value.
        host.handle([&] {
            if (!host.settle())
                return;
            const Value before = element.variable.get();
            // Stored before accept_if is asked, because the condition judges the variable and is
            // not given the new value.
            element.variable.set(value);
            if (element.accept_if && !element.accept_if())
                element.variable.set(before);
            else if (element.on_accept)
                element.on_accept();
        });
    }

    /// The option that the variable holds, or -1.
    int chosen_option() const
    {
        const std::string stored = element.variable.get().text();
        // Options are cut to the variable's width before comparing: with width 2, the option "ABC"
        // is compared as "AB". A width of 0 means no cut.
        const std::size_t width = element.variable.width() ? element.variable.width() : std::string::npos;
        auto found = std::ranges::find_if(
            element.options, [&](const Option& option) { return alike(left(option.value.text(), width), stored); });
        // A stored value that matches no option falls to the first option marked as standing for
        // others. Without one the result is -1, which leaves a drop list blank and a radio row
        // unticked.
        if (found == element.options.end())
            found = std::ranges::find_if(element.options, &Option::stands_for_others);
        return found == element.options.end() ? -1 : static_cast<int>(found - element.options.begin());
    }

    /// The room that the element asks for, in characters, but no more than `most` unless it says so itself.
    int characters(int most) const { return element.width ? element.width : std::min(element.picture.width(), most); }

    Q* view = new Q;
};

struct LabelWidget : WidgetOf<QLabel> {
    using WidgetOf::WidgetOf;
    void refresh() override { view->setText(qt(element.text)); }
};

struct DisplayWidget : WidgetOf<QLabel> {
    DisplayWidget(Element& element, Host& host) : WidgetOf{element, host}
    {
        // Otherwise QLabel guesses the format, and data that looks like markup would be rendered
        // instead of shown.
        view->setTextFormat(Qt::PlainText);
        view->setAlignment(Qt::AlignVCenter | (element.picture.is_amount() ? Qt::AlignRight : Qt::AlignLeft));
    }

    void refresh() override
    {
        view->setText(qt(element.picture.format(element.source())));
        // The longer of the text and the nominal room wins, so a long value is not cut off. An
        // amount with a picture 20 wide gets room for 12 characters, unless the element's own
        // width says otherwise.
        view->setMinimumWidth(std::max(view->fontMetrics().horizontalAdvance(view->text()) + 2,
                                       width_of(*view, characters(element.picture.is_amount() ? 12 : 16))));
    }
};

// A one-line field. `shown_` holds the value last put on the screen, so refresh() can tell a
// change made by the program from text that the user is still typing. accept() stores the text,
// offers the lookup for an unknown code, then runs the handlers.
class EntryWidget : public WidgetOf<QLineEdit> {
public:
    EntryWidget(Element& element, Host& host) : WidgetOf{element, host}
    {
        // Only texts get a length limit here; the input for other pictures is judged by parse() in
        // store().
        if (element.picture.is_text() && element.picture.width() > 0)
            view->setMaxLength(element.picture.width());
        view->setAlignment(Qt::AlignVCenter | (element.picture.is_amount() ? Qt::AlignRight : Qt::AlignLeft));
        view->setEchoMode(element.masked ? QLineEdit::Password : QLineEdit::Normal);
        // The hint is cut to the picture: a width of 8 shows "dd.mm.aa", a width of 5 shows
        // "dd.mm".
        if (takes_dates())
            view->setPlaceholderText(QString{"dd.mm.aaaa"}.left(element.picture.width()));
        // textEdited is not emitted by setText(), so showing a value does not count as typing.
        QObject::connect(view, &QLineEdit::textEdited, [this] {
            set_refused(false);
            this->host.set_editing(this);
        });
    }

    /// What is being typed stays, unless the program has changed the variable meanwhile.
    void refresh() override
    {
        // Sized once, on the first refresh, while nothing has been shown. A text picture 50 wide
        // gets 34 characters, and one of width 1 gets 3. An element that stretches takes this as
        // its minimum instead of a fixed width.
        if (!shown_) {
            const int pixels = width_of(*view, std::max(characters(element.picture.is_amount() ? 14 : 34), 3)) + 22;
            element.stretch > 0 ? view->setMinimumWidth(pixels) : view->setFixedWidth(pixels);
        }
        view->setReadOnly(element.read_only);
        // A read-only field can still be clicked, to select and copy, but Tab passes it by.
        view->setFocusPolicy(element.read_only ? Qt::ClickFocus : Qt::StrongFocus);
        if (shown_ != element.variable.get())
            show_value();
    }

    bool accept() override
    {
        // The order matters: needs_choice() looks at the variable that store() has just filled,
        // and the handlers run only on a value that is known or was chosen. A lookup that ends
        // without a choice refuses the field.
        const bool accepted = store() && (!needs_choice() || element.choose()) && run_handlers();
        if (!accepted)
            mark_refused();
        return accepted;
    }

    void press() override
    {
        if (!element.lookup_button || !element.lookup_button->usable() || element.read_only)
            return;
        host.handle([this] {
            store(); // the choice starts from what was typed
            if (!element.choose())
                return;
            // Cleared before run_handlers(), which registers the field again if accept_if refuses
            // the chosen value.
            host.set_editing(nullptr);
            view->setFocus();
            // The focus moves on only if the handlers left the field usable and did not ask for it
            // to keep the focus.
            if (!run_handlers())
                mark_refused();
            else if (element.usable() && !element.wants_focus)
                host.focus_next();
        });
    }

    void mark_refused() override
    {
        set_refused(true);
        // The window's next refresh acts on this request and clears it.
        element.wants_focus = true;
    }

private:
    // Probes the picture with a sample date: one that is not a text and can parse it is taken for
    // a date.
    bool takes_dates() const { return !element.picture.is_text() && element.picture.parse("31.12.2000"); }

    bool store()
    {
        const std::string text = view->text().toStdString();
        const auto value = element.picture.parse(text);
        // Text that cannot be parsed stays on the screen, and the variable keeps its old value.
        if (!value)
            return false;
        // An untouched field is not written back, so a value is not altered merely by being
        // formatted and parsed again.
        if (view->isModified())
            element.variable.set(element.variable.is_text() ? as_text(*value, text) : *value);
        // Puts the text into the picture's form. setText() also clears the modified flag, so
        // accepting again without typing stores nothing.
        show_value();
        return true;
    }

    /// A number typed into a text keeps its leading zeros, as a month does, but takes no separators.
    std::string as_text(const Value& value, std::string_view typed) const
    {
        // Blank input is stored as the empty text, whatever the picture would make of it.
        return trim(typed).empty() ? "" : element.picture.is_amount() ? value.text() : element.picture.format(value);
    }

    // An empty field needs no choice, nor does one whose element has no `known` check.
    bool needs_choice() const { return element.known && !element.variable.get().empty() && !element.known(); }

    bool run_handlers()
    {
        set_refused(false);
        // Unlike pick(), this leaves the refused value in place for the user to correct. The field
        // counts as being edited again, so the next settle() repeats the check.
        if (element.accept_if && !element.accept_if()) {
            host.set_editing(this);
            return false;
        }
        if (element.on_accept)
            element.on_accept();
        return true;
    }

    void show_value()
    {
        shown_ = element.variable.get();
        view->setText(shown_->is_text() && shown_->empty() ? "" : qt(element.picture.format(*shown_)));
        // Asks the window for its focus widget, which is set even while the window is inactive.
        // The focused field is selected so that typing replaces it; the others show their
        // beginning.
        view->window()->focusWidget() == view ? view->selectAll() : view->setCursorPosition(0);
    }

    void set_refused(bool refused)
    {
        // This runs at each keystroke, and polishing the style again is worth doing only on a
        // change.
        if (view->property("refused").toBool() == refused)
            return;
        view->setProperty("refused", refused);
        // Qt does not reapply style sheet rules by itself when a dynamic property changes.
        view->style()->polish(view);
    }

    std::optional<Value> shown_;
};

// A field of several lines. It differs from the one-line entry in that accept() stores the text as
// it stands and does not refuse it.
class TextBoxWidget : public WidgetOf<QPlainTextEdit> {
public:
    TextBoxWidget(Element& element, Host& host) : WidgetOf{element, host}
    {
        view->setTabChangesFocus(true);
        view->setMinimumSize(element.large ? QSize{820, 420} : QSize{320, 64});
        // With the vertical hint ignored, the box takes whatever height the layout has left, down
        // to its minimum.
        if (!element.large)
            view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
        QObject::connect(view, &QPlainTextEdit::textChanged, [this] { this->host.set_editing(this); });
    }

    void refresh() override
    {
        view->setReadOnly(element.read_only);
        if (shown_ == element.variable.get())
            return;
        shown_ = element.variable.get();
        // setPlainText() emits textChanged, which would report the program's own text as the
        // user's typing.
        const QSignalBlocker quiet{view};
        view->setPlainText(qt(shown_->text()));
    }

    bool accept() override
    {
        element.variable.set(view->toPlainText().toStdString());
        // Forgetting what was shown makes the next refresh read the variable again, in case
        // storing or on_accept changed the text.
        shown_.reset();
        if (element.on_accept)
            element.on_accept();
        return true;
    }

private:
    std::optional<Value> shown_;
};

struct CheckBoxWidget : WidgetOf<QCheckBox> {
    CheckBoxWidget(Element& element, Host& host) : WidgetOf{element, host}
    {
        // clicked comes from the user and not from setChecked(), so refresh() does not run the
        // handlers.
        QObject::connect(view, &QCheckBox::clicked, [this](bool ticked) { pick(ticked); });
    }

    void refresh() override
    {
        view->setText(qt(element.text));
        view->setChecked(element.variable.get().number() != 0);
    }
};

struct DropListWidget : WidgetOf<QComboBox> {
    DropListWidget(Element& element, Host& host) : WidgetOf{element, host}
    {
        for (const Option& option : element.options)
            view->addItem(qt(option.text));
        view->setMinimumHeight(26);
        // Items were added in the order of the options, so the item's index is the option's index.
        // setCurrentIndex() in refresh() does not emit activated.
        QObject::connect(view, &QComboBox::activated, [this](int at) { pick(this->element.options[at].value); });
    }

    void refresh() override { view->setCurrentIndex(chosen_option()); }
};

/// The focus that its prompt's mnemonic gives it goes on to the chosen button.
class RadioRow : public QWidget {
public:
    RadioRow() { setFocusPolicy(Qt::ClickFocus); }

protected:
    void focusInEvent(QFocusEvent*) override
    {
        // refresh() gives Tab focus to one button, the chosen one or else the first, and that is
        // the one found here.
        for (QRadioButton* button : findChildren<QRadioButton*>())
            if (button->focusPolicy() & Qt::TabFocus)
                button->setFocus(Qt::TabFocusReason);
    }
};

class RadioButtonsWidget : public WidgetOf<RadioRow> {
public:
    RadioButtonsWidget(Element& element, Host& host) : WidgetOf{element, host}
    {
        auto* row = new QHBoxLayout{view};
        row->setContentsMargins(0, 3, 0, 3);
        row->setSpacing(14);
        for (const Option& option : element.options) {
            auto* button = new QRadioButton{qt(option.text)};
            // The count is taken before the button is added, so ids run 0, 1, 2 and equal the
            // option indexes that pick() and refresh() use.
            buttons_->addButton(button, row->count());
            row->addWidget(button);
        }
        QObject::connect(buttons_, &QButtonGroup::idClicked, [this](int at) { pick(this->element.options[at].value); });
    }

    void refresh() override
    {
        const int chosen = chosen_option();
        // An exclusive group does not let its ticked button be unticked, which is needed when no
        // option matches.
        buttons_->setExclusive(false);
        for (QAbstractButton* button : buttons_->buttons()) {
            // With no match `chosen` is -1: no button is ticked, and button 0 becomes the Tab
            // stop.
            button->setChecked(buttons_->id(button) == chosen);
            // Tab stops at the chosen one, and the arrows go on from there.
            button->setFocusPolicy(buttons_->id(button) == std::max(chosen, 0) ? Qt::StrongFocus : Qt::ClickFocus);
        }
        buttons_->setExclusive(true);
    }

private:
    QButtonGroup* buttons_ = new QButtonGroup{view};
};

struct CalendarWidget : WidgetOf<QCalendarWidget> {
    CalendarWidget(Element& element, Host& host) : WidgetOf{element, host}
    {
        const Date date{element.variable.get().integer()};
        view->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        view->setMinimumDate({1801, 1, 1});
        view->setSelectedDate({date.year(), date.month(), date.day()});
        // Connected after the initial selection, so opening the calendar does not write to the
        // variable. Moving the selection stores the date at once; only activating a day runs the
        // handlers.
        QObject::connect(view, &QCalendarWidget::selectionChanged, [this] { this->element.variable.set(selected()); });
        QObject::connect(view, &QCalendarWidget::activated, [this] { pick(selected()); });
    }

    Date selected() const
    {
        const QDate date = view->selectedDate();
        return Date::from(date.year(), date.month(), date.day());
    }
};

struct ProgressWidget : WidgetOf<QProgressBar> {
    ProgressWidget(Element& element, Host& host) : WidgetOf{element, host}
    {
        view->setTextVisible(false);
        view->setMinimumWidth(element.width ? width_of(*view, element.width) : 120);
    }

    // QProgressBar ignores a value outside its range, so 120 has to become 100 to be shown.
    void refresh() override { view->setValue(std::clamp(element.source().integer(), 0, 100)); }
};

struct GroupWidget : WidgetOf<QGroupBox> {
    GroupWidget(Element& element, Host& host) : WidgetOf{element, host}
    {
        view->setProperty("titled", !element.text.empty());
    }

    void refresh() override { view->setTitle(qt(element.text)); }
};

struct TabsWidget : WidgetOf<QTabWidget> {
    TabsWidget(Element& element, Host& host) : WidgetOf{element, host}
    {
        view->setUsesScrollButtons(false);
        QObject::connect(view, &QTabWidget::currentChanged, [this](int at) {
            // Pages added while the window is being built also change the current tab; the
            // visibility test keeps those changes out of the variable.
            if (this->element.variable && view->isVisible() && at != this->element.variable.get().integer())
                pick(at);
        });
    }

    void refresh() override
    {
        // Hiding a tab or setting the index can change the current tab, which must not look like
        // the user's pick.
        const QSignalBlocker quiet{view};
        for (int at = 0; at < view->count(); ++at) {
            // Page `at` has to belong to child `at`; the tabs must be added in the order of the
            // children.
            const Element& tab = element.children[at].element();
            if (view->tabText(at) != qt(tab.text))
                view->setTabText(at, qt(tab.text));
            if (view->isTabVisible(at) != tab.visible)
                view->setTabVisible(at, tab.visible);
        }
        if (element.variable)
            view->setCurrentIndex(element.variable.get().integer());
        // A lone tab is a mere heading, where the Tab key need not stop.
        const auto shown = std::ranges::count_if(element.children, [](auto& tab) { return tab.element().visible; });
        view->setFocusPolicy(shown > 1 ? Qt::TabFocus : Qt::NoFocus);
        view->tabBar()->setFocusPolicy(view->focusPolicy());
    }
};

struct CustomWidget : Widget {
    CustomWidget(Element& element, Host& host) : Widget{element, host} { widget = element.make_custom(); }
    void refresh() override { element.update_custom(widget); }
};

std::unique_ptr<Widget> make_plain_widget(Element& element, Host& host, Widget* entry)
{
    switch (element.kind) {
    case Kind::label: return std::make_unique<LabelWidget>(element, host);
    case Kind::display: return std::make_unique<DisplayWidget>(element, host);
    case Kind::entry: return std::make_unique<EntryWidget>(element, host);
    case Kind::text_box: return std::make_unique<TextBoxWidget>(element, host);
    case Kind::check_box: return std::make_unique<CheckBoxWidget>(element, host);
    case Kind::drop_list: return std::make_unique<DropListWidget>(element, host);
    case Kind::radio_buttons: return std::make_unique<RadioButtonsWidget>(element, host);
    case Kind::calendar: return std::make_unique<CalendarWidget>(element, host);
    case Kind::progress: return std::make_unique<ProgressWidget>(element, host);
    case Kind::button:
    case Kind::close_button: return make_button_widget(element, host, entry);
    case Kind::group: return std::make_unique<GroupWidget>(element, host);
    case Kind::tabs: return std::make_unique<TabsWidget>(element, host);
    case Kind::list: return make_list_widget(element, host);
    case Kind::custom: return std::make_unique<CustomWidget>(element, host);
    // Kinds without a case of their own get a bare QWidget with nothing to refresh.
    default: return std::make_unique<WidgetOf<QWidget>>(element, host);
    }
}

} // namespace

std::unique_ptr<Widget> make_widget(Element& element, Host& host, Widget* entry)
{
    auto made = make_plain_widget(element, host, entry);
    QWidget& widget = *made->widget;
    widget.setObjectName(qt(element.name));
    // Only a lookup button is made with an entry; without a tip of its own it names the key that
    // opens the lookup.
    widget.setToolTip(entry && element.tip.empty() ? "F4" : qt(element.tip));
    widget.setProperty("alarming", element.alarming);
    // For a text box `large` means a bigger box in a fixed-width font, not a bold heading, and
    // `strong` has no effect.
    if (element.kind == Kind::text_box) {
        if (element.large)
            widget.setStyleSheet("font-family: 'Liberation Mono'");
    } else if (element.strong || element.large) {
        widget.setStyleSheet(element.large ? "font-weight: 600; font-size: 14pt" : "font-weight: 600");
    }
    return made;
}

int width_of(const QWidget& widget, int characters)
{
    // Applies the style sheet's font first; otherwise the default font would be measured. With
    // digits 8 pixels wide, 3 characters give 24 + 6 = 30 and 20 give 160 + 10 = 170.
    widget.ensurePolished();
    // Short codes tend to be capitals, which are wider than digits.
    return widget.fontMetrics().horizontalAdvance('0') * characters + std::min(characters, 5) * 2;
}

} // namespace zolta::ui
