#include "runtime/ui/application.h"

#include <future>
#include <optional>
#include <utility>

#include <QApplication>
#include <QDialog>
#include <QLibraryInfo>
#include <QThread>
#include <QTranslator>
#include <QWindow>

#include "runtime/db/transaction.h"
#include "runtime/os/thread.h"
#include "runtime/ui/look.h"
#include "runtime/ui/qt.h"
#include "runtime/ui/server_wait.h"

namespace zolta::ui {
namespace {

/// Some window managers give the keyboard to a window that is waiting for another, where every key would be lost.
void pass_focus_to_modal_window(const QWindow* focused)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (focused && window->isVisible() && window->isModal() && window->parentWidget() &&
            window->parentWidget()->windowHandle() == focused)
            window->activateWindow();
}

thread_local QWidget* owner = nullptr;

} // namespace

struct Application::Toolkit {
    char name[6] = "zolta";
    char* arguments[2] = {name, nullptr};
    int argument_count = 1;
    std::optional<QApplication> own;
    QTranslator spanish;
};

Application::Application() : toolkit_{std::make_unique<Toolkit>()}
{
    if (!QCoreApplication::instance())
        toolkit_->own.emplace(toolkit_->argument_count, toolkit_->arguments);
    else if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        throw std::logic_error{"the windows need a QApplication, and the process has another kind"};
    QLocale::setDefault(QLocale{QLocale::Spanish, QLocale::Colombia});
    if (toolkit_->spanish.load("qtbase_es", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&toolkit_->spanish);

    apply_look();
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(qApp, &QApplication::focusWindowChanged, pass_focus_to_modal_window);
    db::on_waiting(wait_for_server);
}

Application::~Application()
{
    db::on_waiting({});
    while (os::threads_running()) {
        dismiss_all_windows();
        QApplication::processEvents();
        QThread::msleep(1);
    }
}

bool has_application() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

bool is_gui_thread()
{
    if (!qApp)
        throw std::logic_error{"a window needs a ui::Application"};
    return QThread::currentThread() == qApp->thread();
}

void on_gui_thread(const std::function<void()>& action)
{
    if (is_gui_thread())
        return action();
    std::packaged_task<void()> task{action};
    QMetaObject::invokeMethod(qApp, std::ref(task), Qt::BlockingQueuedConnection);
    task.get_future().get();
}

void dismiss_all_windows()
{
    on_gui_thread([] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible())
                dialog->done(QDialog::Rejected);
    });
}

int room_for_title(const QWidget& window)
{
    constexpr int title_bar_buttons = 90;
    return window.fontMetrics().horizontalAdvance(window.windowTitle()) * 5 / 4 + title_bar_buttons;
}

Owner::Owner(QWidget* window) : previous_{std::exchange(owner, window)} {}

Owner::~Owner() { owner = previous_; }

QWidget* Owner::current() { return owner; }

void show_dialog(QDialog& dialog)
{
    static int opened = 0;
    dialog.setProperty("opened", ++opened);
    if (dialog.windowModality() != Qt::ApplicationModal)
        dialog.setWindowModality(dialog.parentWidget() ? Qt::WindowModal : Qt::NonModal);
    dialog.show();
    dialog.activateWindow();

    if (QApplication::overrideCursor()) {
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        QObject::connect(&dialog, &QObject::destroyed, &QApplication::restoreOverrideCursor);
    }
    if (QWidget* parent = dialog.parentWidget())
        QObject::connect(&dialog, &QDialog::finished, parent, &QWidget::activateWindow);
}

int run_dialog(const std::function<QDialog*(QWidget*)>& make)
{
    if (db::in_transaction())
        throw std::logic_error{"no window may wait for the user inside a transaction"};

    QWidget* parent = Owner::current();
    if (is_gui_thread()) {
        const std::unique_ptr<QDialog> dialog{make(parent)};
        QEventLoop loop;
        QObject::connect(dialog.get(), &QDialog::finished, &loop, &QEventLoop::quit);
        show_dialog(*dialog);
        if (dialog->isVisible())
            loop.exec();
        return dialog->result();
    }

    // The GUI thread goes on with its own windows meanwhile.
    std::promise<void> finished;
    QDialog* dialog = nullptr;
    on_gui_thread([&] {
        dialog = make(parent);
        QObject::connect(
            dialog, &QDialog::finished, dialog, [&] { finished.set_value(); }, Qt::SingleShotConnection);
        show_dialog(*dialog);
    });
    finished.get_future().wait();
    int result = 0;
    on_gui_thread([&] {
        result = std::unique_ptr<QDialog> { dialog } -> result();
    });
    return result;
}

} // namespace zolta::ui
