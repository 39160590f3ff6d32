#pragma once

#include <functional>
#include <memory>

namespace zolta::ui {

/// The window system, for as long as this lives: the QApplication that the process has already, or one of its own.
/// The thread that makes it is the GUI thread.
class Application {
public:
    Application();
    /// Closes the windows that other threads still have open, and waits for those threads.
    ~Application();

private:
    struct Toolkit;
    std::unique_ptr<Toolkit> toolkit_;
};

/// Whether the process has the window system, which every window and message needs.
bool has_application();

/// Runs `action` on the GUI thread and waits for it. What it throws is thrown here.
void on_gui_thread(const std::function<void()>& action);

/// Closes every window and message, whatever they would ask first.
void dismiss_all_windows();

} // namespace zolta::ui
