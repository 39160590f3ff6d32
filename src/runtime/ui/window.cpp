/*
 * Shows a tree of elements as a dialog and runs the program's handlers around what the user does.
 * Window is the handle that the program holds, State the data behind it, and View the dialog,
 * which exists only while the window is open. User actions and the timer go through
 * View::handle(), which runs the handler, reports its exceptions, refreshes the widgets and closes
 * the dialog once `completed` is set. A field being typed into is remembered in `editing_`, and
 * settle() accepts it before Tab, a pick or a click elsewhere takes effect.
 */
#include "runtime/ui/window.h"

#include <chrono>
#include <utility>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

#include "runtime/ui/application.h"
#include "runtime/ui/layout.h"
#include "runtime/ui/list.h"
#include "runtime/ui/message.h"
#include "runtime/ui/mnemonics.h"
#include "runtime/ui/qt.h"
#include "runtime/ui/server_wait.h"

namespace zolta::ui {
namespace {

using Kind = Element::Kind;

class View;

// Lists a control before its prompt, its lookup button and its children. Prompts and lookup
// buttons are not children, so without this step they could not be found by name.
void collect(const Control& control, Controls& all)
{
    all.push_back(control);
    for (const auto& part : {control.element().prompt, control.element().lookup_button})
        if (part)
            all.emplace_back(part);
    for (const Control& child : control.element().children)
        collect(child, all);
}

/// Works out what is visible and enabled, from the outside in.
void resolve(Element& element, bool visible, bool enabled)
{
    // A condition is not asked when something further out has already ruled the element out.
    visible = visible && (!element.visible_when || element.visible_when());
    enabled = enabled && (!element.enabled_when || element.enabled_when());
    element.visible = visible && !element.hidden && !element.hidden_for_good;
    element.enabled = enabled && !element.disabled && !element.disabled_for_good;

    // The prompt gets the state from before the element's own flags: visible_when takes both away,
    // while `hidden` removes the field and leaves its prompt standing. Children get the final
    // state.
    if (element.prompt)
        resolve(*element.prompt, visible, enabled);
    // A field that is merely `disabled` keeps its lookup button enabled; a read-only one does not.
    if (element.lookup_button)
        resolve(*element.lookup_button, visible,
                enabled && !element.read_only && !element.disabled_for_good && !element.hidden_for_good);
    for (const Control& child : element.children)
        resolve(child.element(), element.visible, element.enabled);
}

/// True some twenty times a second, however often it is asked.
bool is_time_to_paint()
{
    using clock = std::chrono::steady_clock;
    // One clock for each thread, shared by attend() and show_progress(): a paint by one postpones
    // the next by the other.
    thread_local clock::time_point last;
    const bool due = clock::now() - last > std::chrono::milliseconds{50};
    if (due)
        last = clock::now();
    return due;
}

} // namespace

// View holds a reference to this, so it lives on the heap, where moving the Window does not change
// its address.
struct Window::State {
    std::string title;
    Control content;
    Action on_open{}, on_timer{};
    Condition may_cancel{};
    std::vector<std::pair<std::string, Action>> keys{};
    // 50 becomes 500 milliseconds for QTimer; zero starts no timer.
    int timer_hundredths = 0;
    std::function<void(const std::exception&)> on_failure = [](const std::exception& error) { stop(error.what()); };

    // True means accepted and false cancelled; handle() passes it to done().
    std::optional<bool> completed{}; // set once the window is to close
    View* view = nullptr;
    std::optional<Owner> owner{}; // while it is open beside its caller's work
};

namespace {

// The dialog itself and the host of its widgets. handle() can be nested, as when a pick happens
// inside another handler, and `depth_` counts the levels so that only the outermost one closes the
// window.
class View final : public QDialog, public Host {
public:
    View(Window::State& state, QWidget* parent) : QDialog{parent}, state_{state}
    {
        setWindowTitle(qt(state.title));
        setAttribute(Qt::WA_KeyboardFocusChange); // the focus shows from the start, not only after the first Tab
        widgets_ = lay_out(state.content.element(), *this, *this);
        set_tab_order();
        share_out_mnemonics(widgets_);
        // Set before start(), because handlers that run there may already ask the window for its
        // focused field or required fields.
        state_.view = this;

        // Queued, so that the event which moved the focus is finished before the old field's
        // handlers run.
        connect(
            qApp, &QApplication::focusChanged, this, [this] { settle_when_left(); }, Qt::QueuedConnection);
        connect(&timer_, &QTimer::timeout, [this] {
            // A tick that falls into a running handler or a wait for the server is dropped, not
            // made up for.
            if (depth_ == 0 && isVisible() && !is_waiting_for_server())
                handle(state_.on_timer);
        });
        // Runs through handle() so that a failure while opening is reported. fit_to_screen() comes
        // after it because the refresh has by then set the texts to be measured.
        handle([this] { start(); });
        fit_to_screen();
    }

    ~View() override
    {
        state_.view = nullptr;
        for (const auto& each : widgets_)
            each->widget->blockSignals(true); // Qt destroys them after the objects that they would call
    }

    void handle(const Action& handler) override
    {
        // Windows opened by the handler take the current owner as their parent. Until this one is
        // visible, that is its own parent.
        const Owner owner{isVisible() ? this : parentWidget()};
        ++depth_;
        attempt(handler);
        // Refreshing calls the program's conditions and sources, which can throw as well, so it
        // gets an attempt of its own.
        if (!state_.completed)
            attempt([this] { refresh(); });
        // Inner calls leave the closing to the outermost one, whose handler is still using the
        // window. If the window is not visible yet, setVisible() finishes the job.
        if (--depth_ == 0 && state_.completed && isVisible())
            done(*state_.completed);
    }

    bool settle() override
    {
        Widget* editing = editing_;
        if (!editing)
            return true;
        // A refused field stays in `editing_`, so it is tried again the next time.
        if (!editing->accept())
            return false;
        editing_ = nullptr;
        // Has to be read before refresh(), which clears the request.
        const bool sent_back = editing->element.wants_focus;
        refresh();
        // Even accepted text holds the caller back if a handler sent the user to the same field
        // again or completed the window.
        return !sent_back && !state_.completed;
    }

    void set_editing(Widget* widget) override { editing_ = widget; }

    Widget* find(std::string_view name) const override
    {
        // Many elements may have no name, so an empty one finds nothing.
        for (const auto& widget : widgets_)
            if (!name.empty() && alike(widget->element.name, name))
                return widget.get();
        return nullptr;
    }

    void cancel_by_user() override
    {
        // Only records the decision, and does not override one already made; handle() then closes
        // the dialog.
        if (!state_.completed && (!state_.may_cancel || state_.may_cancel()))
            state_.completed = false;
    }

    void focus_next() override
    {
        const QWidget* before = focusWidget();
        refresh();
        // If the refresh has moved the focus, as when a handler asked for another field, that
        // choice stands. The base method is called directly because the override would settle
        // first.
        if (focusWidget() == before) {
            QDialog::focusNextPrevChild(true);
            select_focused_text();
        }
    }

    void refresh()
    {
        // Comes first, since the widgets read the visible and enabled flags in their own refresh.
        resolve(state_.content.element(), true, true);
        for (const auto& each : widgets_) {
            each->refresh();
            each->widget->setEnabled(each->element.enabled);
            // The tab widget itself shows and hides its pages; showing one here could bring up a
            // page that is not current.
            if (each->element.kind != Kind::tab)
                each->widget->setVisible(each->element.visible);
        }
        // A field that has just been hidden or disabled can no longer be corrected, so its pending
        // text is given up.
        if (editing_ && !editing_->element.usable())
            editing_ = nullptr;
        // A loop of its own, because a widget can take the focus only after it has been shown and
        // enabled. If several ask, the last one gets it.
        for (const auto& each : widgets_)
            if (std::exchange(each->element.wants_focus, false))
                bring_into_focus(*each->widget);
    }

    bool has_required_fields()
    {
        // The running handler may have changed what the conditions depend on, and no refresh has
        // happened since.
        resolve(state_.content.element(), true, true);
        for (const auto& each : widgets_) {
            Element& field = each->element;
            if (field.required && field.usable() && field.variable && field.variable.get().empty()) {
                // Set here as well, because mark_refused() does nothing in widgets that do not
                // override it.
                field.wants_focus = true;
                each->mark_refused();
                return false;
            }
        }
        return true;
    }

    Widget* focused() const
    {
        // Compares outer widgets only: while a button inside a radio row has the focus, the result
        // is null.
        for (const auto& each : widgets_)
            if (each->widget == focusWidget())
                return each.get();
        return nullptr;
    }

protected:
    void setVisible(bool visible) override
    {
        if (visible && state_.completed) // it closed itself while opening
            done(*state_.completed);
        else
            QDialog::setVisible(visible);
    }

    /// Esc and the close box.
    void reject() override
    {
        // Ignored while a handler is running. QDialog::reject() is not called, so may_cancel can
        // keep the window open.
        if (depth_ == 0)
            handle([this] { cancel_by_user(); });
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        // Without this, keys on the numeric pad would not equal the same keys in a sequence. The
        // window's own keys are tried first, then those of the elements, then Esc, F4 and Enter.
        const QKeySequence pressed{QKeyCombination{event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key())}};
        for (const auto& [key, action] : state_.keys)
            if (QKeySequence{qt(key)} == pressed)
                return handle(action);
        for (const auto& each : widgets_)
            if (!each->element.key.empty() && QKeySequence{qt(each->element.key)} == pressed)
                return each->press();

        Widget* widget = focused();
        if (event->key() == Qt::Key_Escape)
            reject();
        else if (event->key() == Qt::Key_F4 && widget)
            look_up(*widget);
        else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            take_enter(widget);
    }

    /// Tab accepts the field first, since its handlers decide which field comes next.
    bool focusNextPrevChild(bool next) override
    {
        if (!editing_ || depth_ > 0)
            return QDialog::focusNextPrevChild(next);
        handle([&] {
            const QWidget* before = focusWidget();
            // The focus moves on only if the text was accepted and the handlers have not already
            // moved it.
            if (settle() && focusWidget() == before)
                QDialog::focusNextPrevChild(next);
        });
        // True even when the field was refused, so that Qt takes the key as handled and looks no
        // further.
        return true;
    }

private:
    void start()
    {
        // Each list gets its own attempt, so one that fails to open stops neither the others nor
        // on_open.
        for (const auto& each : widgets_)
            if (each->element.list)
                attempt([&] { each->element.list->open(); });
        if (state_.timer_hundredths > 0)
            timer_.start(state_.timer_hundredths * 10);
        if (state_.on_open)
            state_.on_open();
        // focus_first() needs the resolved flags, and a focus that on_open asked for takes
        // precedence over it.
        refresh();
        if (!focusWidget())
            focus_first();
    }

    void attempt(const Action& action)
    {
        try {
            action();
        } catch (const std::exception& error) {
            state_.on_failure(error);
        }
    }

    /// Enter presses the focused button. In a field that has something to work out it moves on, so that the user sees
    /// the result; anywhere else it presses the default button.
    void take_enter(Widget* widget)
    {
        if (widget && (widget->element.kind == Kind::button || widget->element.kind == Kind::close_button))
            return widget->press();

        // Only a pending edit counts. Once the field has been accepted, Enter goes to the default
        // button.
        const bool has_handlers =
            editing_ && (editing_->element.on_accept || editing_->element.accept_if || editing_->element.known);
        for (const auto& each : widgets_)
            if (!has_handlers && each->element.is_default && each->element.usable())
                return each->press();
        focusNextPrevChild(true);
    }

    /// The year of a period has no lookup of its own, but shares the one that follows under the same prompt.
    void look_up(Widget& field)
    {
        // Walks on from the field through the entries after it: a year without a lookup leads to
        // the month beside it, whose lookup opens. Any other kind of element ends the search.
        for (auto each = std::ranges::find(widgets_, &field, &std::unique_ptr<Widget>::get); each != widgets_.end();
             ++each) {
            const Element& element = (*each)->element;
            if (element.lookup_button || (element.kind == Kind::button && element.text == "..."))
                return (*each)->press();
            if (element.kind != Kind::entry)
                return;
        }
    }

    /// The user has clicked somewhere else.
    void settle_when_left()
    {
        // The window remembers its focus widget while another window is active, so switching
        // windows does not accept the field.
        if (editing_ && depth_ == 0 && isVisible() && focusWidget() != editing_->widget)
            handle([this] { settle(); });
    }

    void bring_into_focus(QWidget& widget)
    {
        // A page that is not current cannot give its widgets the focus, so each tab widget around
        // the target is turned to the right page first. This also works for tabs within tabs.
        for (const auto& each : widgets_)
            if (auto* tabs = qobject_cast<QTabWidget*>(each->widget))
                for (int at = 0; at < tabs->count(); ++at)
                    if (tabs->widget(at)->isAncestorOf(&widget))
                        tabs->setCurrentIndex(at);
        if (focusWidget() != &widget) {
            widget.setFocus(Qt::TabFocusReason);
            select_focused_text();
        }
    }

    /// Typing replaces it. The toolkit sees to that only in the active window, which this one is not yet when a lookup
    /// or a message has just closed.
    void select_focused_text()
    {
        if (auto* entry = qobject_cast<QLineEdit*>(focusWidget()))
            entry->selectAll();
    }

    /// The first field or list; failing that the default button, or any.
    void focus_first()
    {
        // Lower is better: 0 for fields and lists, 1 for the default button, 2 for other buttons,
        // 3 for tab bars and read-only fields. Among equals the first one stays.
        const auto rank = [](const Element& element) {
            const bool is_button = element.kind == Kind::button || element.kind == Kind::close_button;
            return element.kind == Kind::tabs || element.read_only ? 3 : !is_button ? 0 : element.is_default ? 1 : 2;
        };
        Widget* best = nullptr;
        // The window is usually still hidden here, so visibility is judged relative to it.
        for (const auto& each : widgets_)
            if (each->element.usable() && (each->widget->focusPolicy() & Qt::TabFocus) &&
                each->widget->isVisibleTo(this) && (!best || rank(each->element) < rank(best->element)))
                best = each.get();
        if (best)
            bring_into_focus(*best->widget);
    }

    void set_tab_order()
    {
        QWidget* previous = nullptr;
        for (const auto& each : widgets_) {
            const bool is_several = each->element.kind == Kind::radio_buttons;
            // A radio row takes part through its buttons, since the row itself is not a Tab stop.
            for (QWidget* widget : is_several ? each->widget->findChildren<QWidget*>() : QList{each->widget}) {
                // Widgets that take only clicks stay in the chain, so a radio button is in its
                // place when refresh() makes it the Tab stop.
                if (widget->focusPolicy() == Qt::NoFocus)
                    continue;
                if (previous)
                    setTabOrder(previous, widget);
                previous = widget;
            }
        }
    }

    void fit_to_screen()
    {
        const QSize smallest{std::max(340, room_for_title(*this)), 0}, largest{1340, 700};
        // Until the window is shown, its layouts keep the sizes that they measured before the texts were set.
        for (QLayout* each : findChildren<QLayout*>())
            each->invalidate();
        for (const auto& each : widgets_)
            each->widget->updateGeometry();
        // The upper bound is applied last and wins. A hint of 200 by 900 becomes 340 by 700 when
        // the title needs no more than 340.
        QSize size = sizeHint().expandedTo(smallest).boundedTo(largest);
        if (QGuiApplication::platformName() != "offscreen")
            size = size.boundedTo(screen()->availableSize() - QSize{16, 48});
        resize(size);
        // With a parent, Qt places the dialog over it.
        if (!parentWidget())
            move(screen()->availableGeometry().center() - rect().center());
    }

    Window::State& state_;
    std::vector<std::unique_ptr<Widget>> widgets_;
    Widget* editing_ = nullptr;
    int depth_ = 0; // of the handlers that are running
    QTimer timer_;
};

} // namespace

Window::Window(std::string title, Control content)
    : state_{new State{.title = std::move(title), .content = std::move(content)}}
{}

Window::Window(Window&&) noexcept = default;

Window::~Window()
{
    // The state is gone after a move, and the view is null when no dialog is open.
    if (state_ && state_->view)
        on_gui_thread([this] {
            state_->view->done(QDialog::Rejected);
            delete state_->view;
        });
}

Control Window::operator[](std::string_view name) const
{
    // The sizes are compared too, so a name that alike() accepts in spite of a different length is
    // not taken.
    for (const Control& control : controls())
        if (control.name().size() == name.size() && alike(control.name(), name))
            return control;
    throw std::logic_error{concat("the window ", state_->title, " has no control ", name)};
}

Controls Window::controls() const
{
    Controls all;
    collect(state_->content, all);
    return all;
}

void Window::on_open(Action action) { state_->on_open = std::move(action); }

void Window::on_cancel(Condition may_cancel) { state_->may_cancel = std::move(may_cancel); }

void Window::on_key(std::string key, Action action) { state_->keys.emplace_back(std::move(key), std::move(action)); }

void Window::on_failure(std::function<void(const std::exception&)> handler) { state_->on_failure = std::move(handler); }

void Window::every(int hundredths, Action action)
{
    state_->timer_hundredths = hundredths;
    state_->on_timer = std::move(action);
}

bool Window::run()
{
    // done() receives `completed` as an int, and true equals QDialog::Accepted.
    return run_dialog([this](QWidget* parent) { return new View{*state_, parent}; }) == QDialog::Accepted;
}

void Window::open()
{
    // The owner is read on the calling thread before the switch. The next line needs `view`, which
    // the constructor sets, so on_gui_thread() must not return before the call is done.
    on_gui_thread([this, parent = Owner::current()] { show_dialog(*new View{*state_, parent}); });
    state_->owner.emplace(state_->view);
}

bool Window::attend()
{
    // Meant to be called over and over from the caller's own work, so painting is rationed. User
    // input is processed as well, which lets the user cancel; the result is then false.
    if (is_time_to_paint()) {
        on_gui_thread([this] { state_->view->refresh(); });
        QApplication::processEvents();
    }
    return !state_->completed;
}

// Closes nothing by itself: handle() does that when the outermost handler returns. The later of
// complete() and cancel() counts.
void Window::complete() { state_->completed = true; }

void Window::cancel() { state_->completed = false; }

bool Window::has_required_fields() { return state_->view->has_required_fields(); }

Variable Window::focused_variable() const
{
    const Widget* focused = state_->view ? state_->view->focused() : nullptr;
    // A read-only field yields an empty Variable, as does having no focused widget.
    return focused && !focused->element.read_only ? focused->element.variable : Variable{};
}

void Window::type_into_focused(const Value& value)
{
    const Widget* focused = state_->view->focused();
    if (auto* entry = focused ? qobject_cast<QLineEdit*>(focused->widget) : nullptr) {
        // Replaces the text as typing would. setText() would clear the modified flag, and store()
        // would then ignore the value.
        entry->selectAll();
        entry->insert(qt(focused->element.picture.format(value)));
    } else if (focused && focused->element.kind == Kind::drop_list) {
        // There is no text to type over, so the value goes straight to the variable, and the next
        // refresh shows it.
        focused->element.variable.set(value);
        if (focused->element.on_accept)
            focused->element.on_accept();
    }
}

void show_progress()
{
    auto* view = dynamic_cast<View*>(Owner::current());
    // The clock is asked last, because a positive answer restarts it.
    if (view && is_gui_thread() && is_time_to_paint()) {
        view->refresh();
        // Clicks and keys stay queued, so the user cannot start another handler in the middle of
        // this work.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

} // namespace zolta::ui
