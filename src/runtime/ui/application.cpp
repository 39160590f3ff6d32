#include "runtime/ui/application.h"

#include <future>
#include <utility>

#include <QApplication>
#include <QDialog>
#include <QLibraryInfo>
#include <QStyleFactory>
#include <QThread>
#include <QTranslator>
#include <QWindow>

#include "runtime/db/transaction.h"
#include "runtime/os/thread.h"
#include "runtime/ui/qt.h"

namespace ui {
namespace {

constexpr auto style_sheet = R"(
    QGroupBox, QTabWidget::pane { background: white; border: 1px solid #d5dae1; border-radius: 5px; }
    QGroupBox[titled=true] { padding-top: 21px; font-weight: 600; }
    QGroupBox::title { subcontrol-origin: padding; left: 10px; top: 7px; color: #1d5b9e; }
    QTabWidget::pane { top: -1px; border-top-left-radius: 0; }
    QTabBar::tab { padding: 5px 14px; color: #55606e; border: 1px solid transparent;
                   border-top-left-radius: 5px; border-top-right-radius: 5px; }
    QTabBar::tab:selected { background: white; color: #1d5b9e; border-color: #d5dae1; border-bottom-color: white; }
    QLabel[prompt=true] { color: #55606e; }
    QLabel[prompt=true]:disabled { color: #9aa3ae; }
    QLabel[alarming=true] { color: #b3261e; }
    QLineEdit, QPlainTextEdit { background: white; border: 1px solid #b9c1cc; border-radius: 4px; padding: 3px 4px; }
    QLineEdit:focus, QPlainTextEdit:focus, QTreeView:focus { border-color: #1d6fc4; }
    QLineEdit:disabled, QLineEdit:read-only { background: #f1f3f6; color: #55606e; border-color: #d5dae1; }
    QLineEdit[refused=true] { background: #fdf0ef; border-color: #b3261e; }
    QPushButton { background: #fbfcfd; border: 1px solid #b9c1cc; border-radius: 4px; padding: 5px 12px; outline: 0; }
    QPushButton[small=true] { padding: 4px 7px; }
    QPushButton:hover { background: #eaf2fb; }
    QPushButton:focus { background: #dceafa; border-color: #1d6fc4; }
    QPushButton:pressed { background: #c6dcf5; }
    QPushButton[primary=true] { background: #1d6fc4; border-color: #1d5b9e; color: white; }
    QPushButton[primary=true]:hover, QPushButton[primary=true]:focus { background: #164e8a; }
    QPushButton:disabled { background: #f1f3f6; border-color: #dde1e7; color: #9aa3ae; }
    QPushButton[keyed=true] { text-align: left; }
    QPushButton[menu=true] { background: transparent; border: 0; padding: 6px 10px; text-align: left; }
    QPushButton[menu=true]:hover { background: #eaf2fb; }
    QPushButton[menu=true]:focus { background: #1d6fc4; color: white; }
    QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 0; }
    QMessageBox QPushButton { min-width: 64px; }
    QTreeView { border: 1px solid #d5dae1; outline: 0; }
    QTreeView::item { padding: 3px; border: 0; }
    QTreeView::item:selected { background: #d6e6f8; color: #14202e; }
    QTreeView::item:selected:active { background: #1d6fc4; color: white; }
    QHeaderView::section { background: #f1f3f6; color: #55606e; padding: 4px 6px; border: 0;
                           border-right: 1px solid #dde1e7; border-bottom: 1px solid #d5dae1; }
    QProgressBar { background: #e3e7ec; border: 0; border-radius: 4px; min-height: 8px; max-height: 8px; }
    QProgressBar::chunk { background: #1d6fc4; border-radius: 4px; }
)";

QPalette light_palette()
{
    QPalette palette{QColor{0xfbfcfd}, QColor{0xf1f3f6}};
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(role, QColor{0x14202e});
        palette.setColor(QPalette::Disabled, role, QColor{0x7d8794});
    }
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor{0xf7f9fb});
    palette.setColor(QPalette::Highlight, QColor{0x1d6fc4});
    palette.setColor(QPalette::HighlightedText, Qt::white);
    return palette;
}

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
    QApplication application{argument_count, arguments};
    QTranslator spanish;
};

Application::Application() : toolkit_{std::make_unique<Toolkit>()}
{
    QLocale::setDefault(QLocale{QLocale::Spanish, QLocale::Colombia});
    if (toolkit_->spanish.load("qtbase_es", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&toolkit_->spanish);

    QFont font{"Liberation Sans"};
    font.setPointSize(10);
    QApplication::setFont(font);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setPalette(light_palette());
    QApplication::setQuitOnLastWindowClosed(false);
    toolkit_->application.setStyleSheet(style_sheet);
    QObject::connect(qApp, &QApplication::focusWindowChanged, pass_focus_to_modal_window);
}

Application::~Application()
{
    while (os::threads_running()) {
        dismiss_all_windows();
        QApplication::processEvents();
        QThread::msleep(1);
    }
}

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

Owner::Owner(QWidget* window) : previous_{std::exchange(owner, window)} {}

Owner::~Owner() { owner = previous_; }

QWidget* Owner::current() { return owner; }

void show_dialog(QDialog& dialog)
{
    static int opened = 0;
    dialog.setProperty("opened", ++opened);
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

} // namespace ui
