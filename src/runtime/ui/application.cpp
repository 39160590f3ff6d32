/*
 * Gives the module a window system, lets worker threads use it and runs dialogs that wait for an
 * answer. Application makes a QApplication, once a display is known to answer, or borrows the
 * host's and restores its look at the end. Workers reach widgets through on_gui_thread, which
 * blocks them until the GUI thread has run their action, and run_dialog builds on that. Owner
 * keeps, for each thread, the parent of the next dialog. An Application must exist before a dialog
 * is run, or is_gui_thread throws.
 */
#include "runtime/ui/application.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdlib>
#include <future>
#include <optional>
#include <ranges>
#include <utility>

#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QLibraryInfo>
#include <QPalette>
#include <QPointer>
#include <QStyle>
#include <QThread>
#include <QTranslator>
#include <QWindow>

#include "runtime/db/transaction.h"
#include "runtime/os/thread.h"
#include "runtime/ui/look.h"
#include "runtime/ui/qt.h"
#include "runtime/ui/server_wait.h"
#include "runtime/values/values.h"

namespace zolta::ui {
namespace {

/// Some window managers give the keyboard to a window that is waiting for another, where every key would be lost.
void pass_focus_to_modal_window(const QWindow* focused)
{
    // `focused` must not be null here: it would equal the handle of a parent that has no native
    // window.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (focused && window->isVisible() && window->isModal() && window->parentWidget() &&
            window->parentWidget()->windowHandle() == focused)
            window->activateWindow();
}

thread_local QWidget* owner = nullptr;

std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

/// Whether a stream socket at `address` takes a connection.
bool answers(const sockaddr* address, socklen_t length)
{
    const int connection = socket(address->sa_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool connected = connection >= 0 && connect(connection, address, length) == 0;
    if (connection >= 0)
        ::close(connection);
    return connected;
}

bool unix_socket_answers(const std::string& path, bool abstract)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() + abstract >= sizeof address.sun_path)
        return false;
    std::copy(path.begin(), path.end(), address.sun_path + abstract);
    // An abstract name follows a zero byte and has no terminator, while a file path counts its
    // closing zero. For the 17 characters of "/tmp/.X11-unix/X0" both add 18 to the offset: 1 + 17
    // + 0 and 0 + 17 + 1.
    return answers(reinterpret_cast<sockaddr*>(&address),
                   static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + abstract + path.size() + !abstract));
}

/// Whether the X server of DISPLAY ("[host]:number[.screen]") takes a connection; one that cannot be read is left to
/// Qt.
bool x_server_answers()
{
    const std::string display = variable("DISPLAY");
    const auto colon = display.rfind(':');
    if (colon == std::string::npos)
        return !display.empty();
    const std::string host = display.substr(0, colon);
    // ":0.1" gives "0". Without a dot, find returns npos and the huge count makes substr run to
    // the end.
    const std::string number = display.substr(colon + 1, display.find('.', colon) - colon - 1);
    if (number.empty() || number.size() > 5 ||
        !std::ranges::all_of(number, [](char digit) { return std::isdigit(digit & 0xFF); }))
        return true;
    if (host.empty() || host == "unix") {
        const std::string path = "/tmp/.X11-unix/X" + number;
        return unix_socket_answers(path, true) || unix_socket_answers(path, false);
    }
    addrinfo* found = nullptr;
    // A named host is reached over TCP: "localhost:10.0" tries port 6010. The limit of five digits
    // keeps stoi from overflowing.
    const std::string port = std::to_string(6000 + std::stoi(number));
    if (getaddrinfo(host.c_str(), port.c_str(), nullptr, &found) != 0)
        return false;
    bool answered = false;
    for (const addrinfo* each = found; each && !answered; each = each->ai_next)
        answered = each->ai_socktype == SOCK_STREAM && answers(each->ai_addr, each->ai_addrlen);
    freeaddrinfo(found);
    return answered;
}

bool wayland_answers()
{
    const std::string name = variable("WAYLAND_DISPLAY").empty() ? "wayland-0" : variable("WAYLAND_DISPLAY");
    return unix_socket_answers(name.starts_with('/') ? name : variable("XDG_RUNTIME_DIR") + "/" + name, false);
}

/// Whether one of the platforms that Qt would try can start: where none can, Qt ends the process instead.
bool window_system_can_start()
{
    std::string platforms = variable("QT_QPA_PLATFORM");
    if (platforms.empty())
        platforms = variable("XDG_SESSION_TYPE") == "wayland" ? "wayland;xcb" : "xcb";
    for (const auto& part : std::views::split(platforms, ';')) {
        const std::string platform{part.begin(), part.end()};
        const std::string name = platform.substr(0, platform.find(':'));
        // Arguments after a colon are cut off before the test. A platform other than xcb and
        // wayland, such as offscreen, is accepted untested, and an empty entry is skipped.
        if (name == "xcb" ? x_server_answers() : name == "wayland" ? wayland_answers() : !name.empty())
            return true;
    }
    return false;
}

} // namespace

/// What the module changes in the host's application, as the host had it, to be put back at the end.
struct HostLook {
    // These initialisers run at emplace(), which must therefore come before any change to the
    // look. `style` is filled in afterwards and turns null if that style is deleted.
    QFont font = QApplication::font();
    QPalette palette = QApplication::palette();
    QString style_sheet = qApp->styleSheet();
    QPointer<QStyle> style; // beneath the style sheet
    bool quits_on_last_window = QApplication::quitOnLastWindowClosed();
};

// QApplication keeps references to the argument count and array, so they live on the heap,
// declared before `own` and destroyed after it. `locale` holds the default from before the
// constructor changes it.
struct Application::Toolkit {
    char name[6] = "zolta";
    char* arguments[2] = {name, nullptr};
    int argument_count = 1;
    std::optional<QApplication> own;
    std::optional<HostLook> host;
    QLocale locale;
    QTranslator spanish;
    QMetaObject::Connection focus_passing;
};

Application::Application() : toolkit_{std::make_unique<Toolkit>()}
{
    // Both checks throw before anything global is changed, because the destructor does not run for
    // a constructor that throws.
    if (!QCoreApplication::instance()) {
        if (!window_system_can_start())
            throw std::runtime_error{concat("no hay una pantalla donde abrir las ventanas: ",
                                            variable("DISPLAY").empty()
                                                ? "DISPLAY no está definida"
                                                : "DISPLAY " + variable("DISPLAY") + " no responde")};
        toolkit_->own.emplace(toolkit_->argument_count, toolkit_->arguments);
    } else if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        throw std::runtime_error{"las ventanas necesitan una QApplication, y el anfitrión tiene otra clase de "
                                 "aplicación"};
    } else {
        HostLook& host = toolkit_->host.emplace();
        // While a sheet is set, QApplication::style() returns Qt's wrapper for it and not the
        // host's style.
        qApp->setStyleSheet({});
        host.style = QApplication::style();
        if (host.style->parent() == qApp)
            host.style->setParent(nullptr); // so that the module's style does not take it away
    }
    QLocale::setDefault(QLocale{QLocale::Spanish, QLocale::Colombia});
    if (toolkit_->spanish.load("qtbase_es", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&toolkit_->spanish);

    apply_look();
    QApplication::setQuitOnLastWindowClosed(false);
    toolkit_->focus_passing = QObject::connect(qApp, &QApplication::focusWindowChanged, pass_focus_to_modal_window);
    db::on_waiting(wait_for_server);
}

Application::~Application()
{
    db::on_waiting({});
    // A worker may be blocked in run_dialog, which a rejected dialog releases, or in
    // on_gui_thread, which needs events processed. It repeats because a released worker can open
    // another window.
    while (os::threads_running()) {
        dismiss_all_windows();
        QApplication::processEvents();
        QThread::msleep(1);
    }
    QObject::disconnect(toolkit_->focus_passing);
    QApplication::removeTranslator(&toolkit_->spanish);
    QLocale::setDefault(toolkit_->locale);
    if (const auto& host = toolkit_->host) {
        // The module's sheet goes first, then the host's style returns with its sheet on top.
        // setStyle also takes back the ownership that the constructor removed.
        qApp->setStyleSheet({});
        if (host->style)
            QApplication::setStyle(host->style);
        qApp->setStyleSheet(host->style_sheet);
        QApplication::setPalette(host->palette);
        QApplication::setFont(host->font);
        QApplication::setQuitOnLastWindowClosed(host->quits_on_last_window);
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
    // The task holds what the action throws, so no exception crosses Qt's event loop, and get()
    // throws it again on the calling thread. A reference suffices since the call blocks. On the
    // GUI thread it would deadlock, hence the direct call above.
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
    // A title 200 pixels wide gives 200 * 5 / 4 + 90 = 340.
    return window.fontMetrics().horizontalAdvance(window.windowTitle()) * 5 / 4 + title_bar_buttons;
}

// Owners nest, each restoring the one before, so they must end in reverse order on the thread that
// made them.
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

    // A busy cursor would cover the dialog too, so an arrow is pushed over it until the dialog is
    // destroyed, not merely closed.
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

    // Read before changing threads, as `owner` is thread-local and the GUI thread has its own.
    QWidget* parent = Owner::current();
    if (is_gui_thread()) {
        const std::unique_ptr<QDialog> dialog{make(parent)};
        QEventLoop loop;
        QObject::connect(dialog.get(), &QDialog::finished, &loop, &QEventLoop::quit);
        show_dialog(*dialog);
        // If the dialog finished while being shown, quit() came too early and exec() would wait
        // for ever.
        if (dialog->isVisible())
            loop.exec();
        return dialog->result();
    }

    // The GUI thread goes on with its own windows meanwhile.
    std::promise<void> finished;
    QDialog* dialog = nullptr;
    on_gui_thread([&] {
        dialog = make(parent);
        // Connected before the dialog is shown, so that an immediate finish counts. Single shot,
        // because a second set_value would throw.
        QObject::connect(
            dialog, &QDialog::finished, dialog, [&] { finished.set_value(); }, Qt::SingleShotConnection);
        show_dialog(*dialog);
    });
    finished.get_future().wait();
    int result = 0;
    // Widgets must be destroyed on the GUI thread, so the result is read and the dialog deleted
    // there.
    on_gui_thread([&] {
        result = std::unique_ptr<QDialog> { dialog } -> result();
    });
    return result;
}

} // namespace zolta::ui
