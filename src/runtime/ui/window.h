#pragma once

#include "runtime/ui/controls.h"

namespace zolta::ui {

/// A window: `ui::Window{"Title", ui::Column{...}}.run()`.
///
/// Its widgets and its handlers live on the GUI thread, whichever thread opens it. It is modal to the window that it
/// was opened from and to no other. After each handler it shows its variables again.
class Window {
public:
    Window(std::string title, Control content);
    Window(Window&&) noexcept;
    ~Window();

    /// The control of that name, in any letter case. There must be one.
    Control operator[](std::string_view name) const;
    Controls controls() const;

    /// Runs once the lists are read, before the user gets the window.
    void on_open(Action action);
    /// Asked when the user cancels the window in any way. False keeps it open.
    void on_cancel(Condition may_cancel);
    /// `key` as in "Alt+F11" or "Ctrl+'".
    void on_key(std::string key, Action action);
    /// The timer rests while a handler runs, and so while a window opened from this one is showing. 0 sets none.
    void every(int hundredths, Action action);
    /// Who tells the user of an exception that left a handler. Without one it is a stop message.
    void on_failure(std::function<void(const std::exception&)> handler);

    /// Shows the window until it is closed, and tells whether it was completed.
    bool run();

    /// For a window that shows the progress of its caller's work: `open` returns at once, and `attend` lets the
    /// window paint and the user cancel it, which makes it false. `attend` may be called as often as one likes.
    void open();
    bool attend();

    /// Both close the window when the running handler returns.
    void complete();
    void cancel();

    /// Whether every required field is filled. If not, the user is sent to the first that is not.
    bool has_required_fields();

    /// The variable of the entry that has the focus, if any.
    Variable focused_variable() const;

    /// Puts `value` into that entry or drop list as if the user had given it.
    void type_into_focused(const Value& value);

    struct State;

private:
    std::unique_ptr<State> state_;
};

/// From a handler's long work, lets its window show its progress bars. It may be called as often as one likes.
void show_progress();

} // namespace zolta::ui
