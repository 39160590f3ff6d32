#pragma once

// What the runtime's own sources share of Qt. Nothing outside the runtime includes this.

#include <functional>
#include <string_view>

#include <QString>

class QDialog;
class QWidget;

namespace zolta::ui {

inline QString qt(std::string_view text) { return QString::fromUtf8(text.data(), std::ssize(text)); }

bool is_gui_thread();

/// The width at which the title bar of `window` can be expected to show all of its title.
int room_for_title(const QWidget& window);

/// While it lives, the windows that this thread opens belong to `window`.
class Owner {
public:
    explicit Owner(QWidget* window);
    ~Owner();
    Owner(const Owner&) = delete;

    static QWidget* current();

private:
    QWidget* previous_;
};

/// Shows `dialog`, modal to its parent. On the GUI thread.
void show_dialog(QDialog& dialog);

/// Makes a dialog for the current owner, shows it, holds the calling thread until it is done, and returns its result.
int run_dialog(const std::function<QDialog*(QWidget* parent)>& make);

} // namespace zolta::ui
