#include "runtime/ui/server_wait.h"

#include <functional>
#include <memory>

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSocketNotifier>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "runtime/ui/application.h"
#include "runtime/ui/qt.h"
#include "runtime/values/values.h"

namespace zolta::ui {
namespace {

using namespace std::chrono_literals;

/// How long an answer is waited for before the user is told.
constexpr auto patience = 2s;
/// How long the GUI thread may block for an answer that is about to come, so that a quick one costs no event loop.
constexpr auto unnoticed = 30ms;

thread_local bool serving = false; // the windows, while this thread waits
thread_local bool noted = false;   // the note is showing

bool is_input(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::InputMethod:
    case QEvent::Drop: return true;
    default: return false;
    }
}

/// The note that the program waits for the server, with the button that stops waiting.
class Note final : public QDialog {
public:
    Note(const std::string& server, QWidget* parent) : QDialog{parent}, server_{server}
    {
        setWindowTitle("Esperando al servidor");
        setWindowModality(Qt::ApplicationModal);
        setWindowFlag(Qt::WindowCloseButtonHint, false);

        auto* icon = new QLabel;
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(size, size));
        icon->setAlignment(Qt::AlignTop);
        text_ = new QLabel;
        text_->setObjectName("?Text");
        text_->setWordWrap(true);
        text_->setMinimumWidth(fontMetrics().averageCharWidth() * 64);
        auto* progress = new QProgressBar;
        progress->setRange(0, 0); // it moves while the window paints
        progress->setTextVisible(false);
        progress->setMaximumHeight(fontMetrics().height() / 2 + 4);
        stop_ = new QPushButton{"&Dejar de esperar"};
        stop_->setObjectName("?Stop");
        stop_->setAutoDefault(false); // Enter pressed again and again at a frozen window must not stop a commit
        connect(stop_, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

        auto* words = new QVBoxLayout;
        words->addWidget(text_);
        words->addWidget(progress);
        auto* top = new QHBoxLayout;
        top->addWidget(icon);
        top->addSpacing(fontMetrics().averageCharWidth() * 2);
        top->addLayout(words, 1);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(stop_);
        auto* all = new QVBoxLayout{this};
        all->addLayout(top);
        all->addSpacing(fontMetrics().height() / 2);
        all->addLayout(buttons);
        all->setSizeConstraint(QLayout::SetFixedSize);
        tell(patience);
    }

    void tell(std::chrono::seconds waited)
    {
        text_->setText(
            qt(concat("El servidor de la base de datos, ", server_, ", no responde desde hace ", waited.count(),
                      " segundos.\n\nSi deja de esperar, se cierra la conexión con el servidor.")));
    }

    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        stop_->setFocus();
    }

    /// Only the button, by its mnemonic, a click or the space bar, or the answer ends it: an Esc meant for the window
    /// behind it must not give up a commit.
    void reject() override {}

private:
    std::string server_;
    QLabel* text_ = nullptr;
    QPushButton* stop_ = nullptr;
};

/// Keeps every input event but the note's from the windows while the program waits: what is typed meanwhile is lost
/// rather than played back once the answer comes.
class InputGuard final : public QObject {
public:
    InputGuard() { qApp->installEventFilter(this); }
    ~InputGuard() override { qApp->removeEventFilter(this); }

    void allow(const QWidget* note) { note_ = note; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::Close && event->spontaneous())
            return !is_note(receiver);
        if (!is_input(event->type()) || !receiver->isWidgetType())
            return false; // a window of the system hands its events on to its widgets
        return !is_note(receiver);
    }

private:
    bool is_note(const QObject* receiver) const
    {
        const auto* widget = qobject_cast<const QWidget*>(receiver);
        return note_ && widget && (widget == note_ || note_->isAncestorOf(widget));
    }

    const QWidget* note_ = nullptr;
};

/// Serves the windows until the wait is over: their events, but for input, and after a while the note.
db::Waited serve_windows(const db::Waiting& waiting)
{
    InputGuard guard;
    std::unique_ptr<Note> note;
    std::unique_ptr<QSocketNotifier> notifier;
    std::pair<int, bool> watched{-1, false};
    std::optional<db::Waited> outcome;
    QEventLoop loop;

    const auto finish = [&](db::Waited waited) {
        outcome = waited;
        loop.quit();
    };
    std::function<void()> watch = [&] {
        const auto socket = waiting.socket();
        if (notifier && socket == watched)
            return notifier->setEnabled(true);
        watched = socket;
        if (notifier)
            notifier.release()->deleteLater(); // it may be the one whose signal runs this
        notifier = std::make_unique<QSocketNotifier>(socket.first,
                                                     socket.second ? QSocketNotifier::Write : QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, &loop, [&] {
            notifier->setEnabled(false);
            if (waiting.progress())
                return finish(db::Waited::over);
            watch(); // the socket may be another now
        });
    };
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, &loop, [&] {
        const auto now = db::Waiting::Clock::now();
        if (waiting.until && now >= *waiting.until)
            return finish(db::Waited::timed_out);
        const auto waited = std::chrono::floor<std::chrono::seconds>(now - waiting.since);
        if (!note && waited >= patience) {
            note = std::make_unique<Note>(waiting.server,
                                          Owner::current() ? Owner::current() : QApplication::activeWindow());
            QObject::connect(note.get(), &QDialog::finished, &loop, [&] { finish(db::Waited::abandoned); });
            guard.allow(note.get());
            show_dialog(*note);
            noted = true;
        }
        if (note)
            note->tell(waited);
    });
    clock.start(100);
    watch();
    while (!outcome)
        loop.exec();
    if (note && note->isVisible()) { // the answer came: the window behind it takes the keyboard back
        QObject::disconnect(note.get(), &QDialog::finished, &loop, nullptr);
        note->done(QDialog::Accepted);
    }
    return *outcome;
}

} // namespace

db::Waited wait_for_server(const db::Waiting& waiting)
{
    if (!has_application() || !is_gui_thread() || serving)
        return *db::wait_blocking(waiting);
    if (const auto quick = db::wait_blocking(waiting, unnoticed))
        return *quick;
    serving = true;
    try {
        const db::Waited waited = serve_windows(waiting);
        serving = noted = false;
        return waited;
    } catch (...) {
        serving = noted = false;
        throw;
    }
}

bool is_waiting_for_server() { return serving; }

bool is_waiting_for_server_unnoted() { return serving && !noted; }

} // namespace zolta::ui
