/*
 * Drives the program's Qt windows from a test's thread and reads back what they show. Most actions
 * make two trips to the GUI thread: look finds the control through a fresh Screen, then step
 * queues the action there and waits until that thread goes idle. Between calls a User keeps just
 * the serial numbers set by turns_to, so the window at hand is worked out anew each time. The
 * event loop that all this depends on is started by run_beside_windows, which runs the test body
 * on a second thread.
 */
#include "support/user.h"

#include <algorithm>
#include <future>
#include <sstream>
#include <thread>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTreeView>

#include <gtest/gtest.h>

#include "runtime/print/output.h"
#include "runtime/print/preview.h"
#include "runtime/ui/application.h"
#include "runtime/ui/qt.h"
#include "runtime/ui/server_wait.h"
#include "runtime/values/picture.h"

namespace zolta::support {
namespace {

using ui::qt;

// Being noreturn, it lets a lambda that must give a value end with this call, and lets callers
// dereference a pointer right after the check.
[[noreturn]] void give_up(const std::string& why) { throw std::runtime_error{why}; }

/// Tells `idle` when the GUI thread next has nothing to do. While it waits for the server, before it tells the user,
/// it is still at work.
void when_idle(const std::shared_ptr<std::promise<void>>& idle)
{
    // Must run on the GUI thread, because instance() gives the dispatcher of the calling thread.
    // The connection fires once, as a promise can be set only once; while a server wait is still
    // unnoted it arms itself again instead of reporting idle.
    QObject::connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, qApp,
        [idle] { ui::is_waiting_for_server_unnoted() ? when_idle(idle) : idle->set_value(); },
        Qt::SingleShotConnection);
}

/// Runs `action` on the GUI thread, and returns when that thread next has nothing to do.
void step(std::function<void()> action)
{
    // Call it from the test's thread: on the GUI thread the wait at the end would block the very
    // loop that has to run the action.
    const auto idle = std::make_shared<std::promise<void>>();
    const auto run = [idle, action = std::move(action)] {
        // Armed before the action, which may open a window and stay in a nested event loop. That
        // loop going idle then ends the step, although the action itself has not returned yet.
        when_idle(idle);
        try {
            // An exception must not pass through Qt's event loop, so it becomes a test failure
            // here and the step still ends normally.
            action();
        } catch (const std::exception& error) {
            ADD_FAILURE() << "an exception left the procedure: " << error.what();
        }
    };
    auto done = idle->get_future();
    QMetaObject::invokeMethod(qApp, run, Qt::QueuedConnection);
    done.wait();
}

template <class Function>
auto look(Function function)
{
    // The result is made empty first and filled on the GUI thread, so the function must return a
    // type that can be default constructed; widgets are therefore handed over as pointers, not
    // references.
    std::invoke_result_t<Function> result{};
    ui::on_gui_thread([&] { result = function(); });
    return result;
}

// Gives 0 for no window and for one without the "opened" property, so 0 can stand for "none"
// wherever serials are compared.
int serial_of(const QWidget* window) { return window ? window->property("opened").toInt() : 0; }

/// The open windows, the newest first.
std::vector<QWidget*> open_windows()
{
    std::vector<QWidget*> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && serial_of(window) > 0)
            windows.push_back(window);
    // A higher serial means a later window: serials 2, 5 and 3 come out as 5, 3, 2, and callers
    // take front() as the newest.
    std::ranges::sort(windows, std::greater{}, serial_of);
    return windows;
}

QString plain(QString text) { return text.remove('&').trimmed(); }

/// Where to save the picture of something that the running test shows; empty when none is wanted.
std::string picture_file(const QWidget& window, const char* extension)
{
    const char* folder = std::getenv("ZOLTA_SCREENSHOTS");
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    if (!folder || !test)
        return {};
    const QString name =
        qt(concat(test->test_suite_name(), "-", test->name(), "-", format(serial_of(&window), "n03"))) + "-" +
        window.windowTitle();
    // Each run of other characters becomes one underscore, so the title "Vista Previa" ends up as
    // "Vista_Previa". A window looked at again under the same title gets the same name, and the
    // later picture replaces the earlier.
    return concat(folder, "/", QString{name}.replace(QRegularExpression{"[^A-Za-z0-9-]+"}, "_").toStdString(),
                  extension);
}

void send_key(QWidget& window, int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {})
{
    QKeyEvent press{QEvent::KeyPress, key, modifiers, text};
    // The key goes to the window's own focus widget, which is known even when the window is not
    // active. sendEvent returns after the event is handled, so the event can live on the stack.
    QApplication::sendEvent(window.focusWidget() ? window.focusWidget() : &window, &press);
}

Texts row_of(const QTreeView& list, int row)
{
    Texts cells;
    for (int column = 0; column < list.model()->columnCount(); ++column)
        cells.push_back(list.model()->index(row, column).data().toString().toStdString());
    return cells;
}

Texts lines_of(const print::Page& page)
{
    std::vector<const print::Mark*> texts;
    for (const print::Mark& mark : page)
        if (mark.kind == print::Mark::Kind::text)
            texts.push_back(&mark);
    // Sorting by height on the page comes first, because the search for the end of a line below
    // stops at the first mark that lies too low.
    std::ranges::stable_sort(texts, {}, &print::Mark::y);

    Texts lines;
    for (auto first = texts.begin(); first != texts.end();) {
        // A line reaches down to the middle of its topmost text. With y 100 and height 10 the
        // limit is 105: a text at 104 joins the line and one at 106 starts the next. Within the
        // line the texts are then put in order from left to right.
        const float bottom = (*first)->y + (*first)->height / 2;
        const auto end = std::find_if(first, texts.end(), [&](const print::Mark* mark) { return mark->y > bottom; });
        std::ranges::stable_sort(first, end, {}, &print::Mark::x);
        for (lines.emplace_back(); first != end; ++first)
            lines.back().append(lines.back().empty() ? "" : " ").append(trim((*first)->text));
    }
    return lines;
}

/// A window that the test's own thread opens would wait for a user who is waiting for it.
class DeadlockGuard : public QWidget {
    void childEvent(QChildEvent* event) override
    {
        // Child events also report removals, which are of no interest here.
        if (!event->added())
            return;
        const auto fail = [] {
            const auto* box = qobject_cast<QMessageBox*>(open_windows().front());
            ADD_FAILURE() << "run it with user.opens, since it shows: "
                          << (box ? box->text() : open_windows().front()->windowTitle()).toStdString();
            ui::dismiss_all_windows();
        };
        // The event arrives while the child is still being constructed, so the report is queued
        // until the window has its text and can be seen. Dismissing the windows afterwards ends
        // the wait of the test's thread.
        QMetaObject::invokeMethod(this, fail, Qt::QueuedConnection);
    }
};

} // namespace

/// What the user has before him. Only for the GUI thread.
class Screen {
public:
    explicit Screen(const User& user)
    {
        const auto windows = open_windows();
        const auto chosen = std::ranges::find(windows, user.chosen_window_, serial_of);
        // The chosen window stays in front until a newer one opens. If window 3 was chosen while 5
        // was the newest, 3 is used; once 6 opens, 6 is used, and when 6 closes it is 3 again.
        // With chosen_window_ at 0 nothing matches, since open windows have serials above 0.
        const bool keeps_to_chosen = chosen != windows.end() && serial_of(windows.front()) <= user.newest_when_chosen_;
        front = keeps_to_chosen ? *chosen : windows.empty() ? nullptr : windows.front();
        if (const std::string file = front ? picture_file(*front, ".png") : ""; !file.empty())
            front->grab().save(qt(file));
    }

    QMessageBox& message() const
    {
        auto* box = qobject_cast<QMessageBox*>(front);
        if (!box)
            give_up("no message is showing, but " + (front ? front->windowTitle().toStdString() : "nothing"));
        return *box;
    }

    // Every lookup of a control or tab passes through here, and so a message in front stops the
    // user from reaching the window behind it.
    QWidget& window(const std::string& title = {}) const
    {
        if (const auto* box = qobject_cast<QMessageBox*>(front))
            give_up("unexpected message: " + box->text().toStdString());
        if (!front)
            give_up("no window is open");
        if (!title.empty() && front->windowTitle() != qt(title))
            give_up(concat("expected the window ", title, ", not ", front->windowTitle().toStdString()));
        return *front;
    }

    /// Of several with the same text, one that is showing.
    QWidget& control(const std::string& name) const
    {
        QWidget* found = nullptr;
        for (QWidget* each : window().findChildren<QWidget*>()) {
            const auto* button = qobject_cast<QAbstractButton*>(each);
            const auto* prompt = qobject_cast<QLabel*>(each);
            // The object name is tried first, without regard to case, then a button's text, then a
            // label's. A label with a buddy stands for that buddy, so a prompt leads to its entry
            // field; one without stands for itself.
            QWidget* match = each->objectName().compare(qt(name), Qt::CaseInsensitive) == 0 ? each
                             : button && plain(button->text()) == plain(qt(name))           ? each
                             : prompt && plain(prompt->text()) == plain(qt(name))
                                 ? (prompt->buddy() ? prompt->buddy() : each)
                                 : nullptr;
            // findChildren also descends into windows owned by this one, hence the check of
            // window(). A hidden match is kept until a visible one replaces it, and among equals
            // the first stays.
            if (match && match->window() == front && (!found || (!found->isVisible() && match->isVisible())))
                found = match;
        }
        if (!found)
            give_up(concat("the window ", front->windowTitle().toStdString(), " has no control ", name));
        return *found;
    }

    template <class Kind = QWidget>
    Kind& showing(const std::string& name) const
    {
        auto* found = qobject_cast<Kind*>(&control(name));
        // A control that exists but fails the cast leaves found null, which is how the two
        // messages are told apart.
        if (!found || !found->isVisible())
            give_up(name + (found ? " is hidden" : " is another kind of control"));
        return *found;
    }

    template <class Kind = QWidget>
    Kind* usable(const std::string& name) const
    {
        Kind& found = showing<Kind>(name);
        // A widget without a readOnly property gives an invalid variant, which counts as false, so
        // buttons pass this test.
        if (!found.isEnabled() || found.property("readOnly").toBool())
            give_up(name + " is disabled");
        return &found;
    }

    std::pair<QTabWidget*, int> tab(const std::string& title) const
    {
        for (QTabWidget* tabs : window().findChildren<QTabWidget*>())
            for (int at = 0; at < tabs->count(); ++at)
                if (plain(tabs->tabText(at)) == plain(qt(title)) && tabs->isVisible() && tabs->isTabVisible(at))
                    return {tabs, at};
        // No match gives a null tab widget, which callers test instead of catching an exception.
        return {};
    }

    QWidget* front = nullptr;
};

std::ostream& operator<<(std::ostream& out, const Message& message)
{
    return out << '"' << message.text << "\" under \"" << message.caption << "\", icon "
               << static_cast<int>(message.icon);
}

Texts Printout::lines() const
{
    Texts all;
    for (const Texts& page : pages)
        all.insert(all.end(), page.begin(), page.end());
    return all;
}

std::string Printout::text() const
{
    std::string all;
    for (const std::string& line : lines())
        all += line + "\n";
    return all;
}

void User::opens(std::function<void()> procedure)
{
    // A message left from an earlier step has to be dealt with before another procedure starts.
    if (sees_message())
        give_up("unexpected message: " + reads_message().text);
    step(std::move(procedure));
}

void User::finishes(const std::function<void()>& procedure)
{
    // Shared with the queued action, which may still be on the GUI thread's stack when step
    // returns. It stays false when the procedure is waiting in a window and also when it threw.
    const auto ended = std::make_shared<bool>();
    step([=] { procedure(), *ended = true; });
    if (!*ended) {
        const std::string shown = sees_message() ? reads_message().text : title();
        // Closing the windows lets the procedure unwind before the exception leaves here; what
        // gets passes in refers to locals of its caller. The text shown is read beforehand, while
        // it is still there.
        leaves();
        give_up("it did not end by itself, but showed: " + shown);
    }
}

void User::clicks(const std::string& control)
{
    // Finding the button apart from pressing it makes a missing or disabled one throw to the test
    // before anything is queued. The click itself needs a step, since it may open a window and not
    // return.
    auto* button = look([&] { return Screen{*this}.usable<QAbstractButton>(control); });
    step([=] { button->click(); });
}

void User::goes_to(const std::string& control)
{
    QWidget* widget = look([&] { return Screen{*this}.usable(control); });
    // The Tab reason makes a line edit select its contents, as when the user arrives by keyboard.
    step([=] { widget->setFocus(Qt::TabFocusReason); });
}

void User::types(const std::string& text)
{
    QWidget* window = look([&] { return &Screen{*this}.window(); });
    step([=] {
        // Qt's codes for letters are those of the capitals, so "a" is sent as key 65 with the text
        // "a". The focus is looked up again for each character, so typing follows it if it moves.
        for (const QChar character : qt(text))
            send_key(*window, character.toUpper().unicode(), {}, character);
    });
}

void User::types(const std::string& control, const std::string& text)
{
    replaces(control, text);
    presses("Tab");
}

void User::enters(const std::string& control, const std::string& text)
{
    replaces(control, text);
    presses("Return");
}

void User::replaces(const std::string& control, const std::string& text)
{
    goes_to(control);
    // The program may refuse to let go of the previous field and take the focus back, in which
    // case the text would land in the wrong entry.
    if (!look(
            [&] { return Screen{*this}.control(control).window()->focusWidget() == &Screen{*this}.control(control); }))
        give_up(concat("cannot reach ", control, ": the focus stays on ", focus()));
    // Typing replaces the selection, but an empty text would send no key at all and leave the old
    // contents, hence Del.
    presses("Ctrl+A");
    text.empty() ? presses("Del") : types(text);
}

void User::presses(const std::string& key)
{
    // Takes the first combination of the sequence: "Alt+F11" gives F11 with Alt held. No text
    // accompanies the key, so characters meant for an entry go through types.
    const QKeyCombination keys = QKeySequence{qt(key)}[0];
    QWidget* window = look([&] { return &Screen{*this}.window(); });
    step([=] { send_key(*window, keys.key(), keys.keyboardModifiers()); });
}

void User::chooses(const std::string& control, const std::string& option)
{
    // The lookup gives back the selection as a function, which step then runs, so an unknown
    // option throws before anything changes.
    step(look([&]() -> std::function<void()> {
        QWidget* choice = Screen{*this}.usable(control);
        // A drop list matches by the start of the text, so "Arch" finds "Archivo", while a radio
        // button needs its whole text. setCurrentIndex does not emit activated, which Qt keeps for
        // choices by the user, so it is emitted here.
        if (auto* list = qobject_cast<QComboBox*>(choice))
            if (const int at = list->findText(qt(option), Qt::MatchStartsWith); at >= 0)
                return [=] { list->setCurrentIndex(at), emit list->activated(at); };
        for (QRadioButton* button : choice->findChildren<QRadioButton*>())
            if (plain(button->text()) == plain(qt(option)))
                return [=] { button->click(); };
        give_up(control + " does not offer " + option);
    }));
}

void User::opens_tab(const std::string& title)
{
    const auto tab = look([&] { return Screen{*this}.tab(title); });
    if (!tab.first)
        give_up("there is no tab " + title);
    step([=] { tab.first->setCurrentIndex(tab.second); });
}

void User::highlights(const std::string& list, const std::string& cell)
{
    const auto all = rows(list);
    const auto row = std::ranges::find_if(all, [&](const Texts& cells) { return std::ranges::count(cells, cell) > 0; });
    if (row == all.end())
        give_up(list + " has no row with " + cell);
    highlights(list, row - all.begin());
}

void User::highlights(const std::string& list, std::size_t row)
{
    goes_to(list);
    auto* view = look([&] { return Screen{*this}.usable<QTreeView>(list); });
    step([=] { view->setCurrentIndex(view->model()->index(row, 0)); });
}

void User::marks(const std::string& list, const std::string& cell)
{
    highlights(list, cell);
    presses("Space");
}

void User::turns_to(const std::string& title)
{
    // Each of the 10,000 attempts sleeps for at least a millisecond, so a window has ten seconds
    // or more to appear. Of several with the same title the newest is taken.
    for (int attempts = 0; attempts < 10'000; ++attempts, std::this_thread::sleep_for(std::chrono::milliseconds{1})) {
        chosen_window_ = look([&] {
            const auto windows = open_windows();
            const auto found = std::ranges::find(windows, qt(title), &QWidget::windowTitle);
            // Read in the same visit as the chosen window, so that anything opened afterwards has
            // a higher serial and takes over.
            newest_when_chosen_ = windows.empty() ? 0 : serial_of(windows.front());
            return found == windows.end() ? 0 : serial_of(*found);
        });
        if (chosen_window_ != 0)
            return;
    }
    give_up("no window is titled " + title);
}

std::string User::title()
{
    return look([&] {
        // Uses front directly, because window() would throw for a message or when nothing is open.
        const QWidget* front = Screen{*this}.front;
        return front ? front->windowTitle().toStdString() : "";
    });
}

std::string User::reads(const std::string& control)
{
    return look([&] {
               QWidget* widget = &Screen{*this}.showing(control);
               // A group of radio buttons reads as the option that is checked; with none checked
               // the tests below still apply.
               for (const QRadioButton* button : widget->findChildren<QRadioButton*>())
                   if (button->isChecked())
                       return plain(button->text());
               if (const auto* box = qobject_cast<QCheckBox*>(widget))
                   return QString::number(box->isChecked());
               if (const auto* button = qobject_cast<QPushButton*>(widget))
                   return plain(button->text());
               // The order matters: displayText comes before text so that a line edit reads as it
               // looks on the screen, and value before text so that a progress bar at half reads
               // "50", not "50%".
               for (const char* property : {"displayText", "plainText", "currentText", "value", "text"})
                   if (const QVariant shown = widget->property(property); shown.isValid())
                       return shown.toString();
               return QString{};
           })
        .toStdString();
}

bool User::sees(const std::string& control)
{
    // A hidden control gives false, but a name that matches nothing still throws.
    return look([&] { return Screen{*this}.control(control).isVisible(); });
}

bool User::can_use(const std::string& control)
{
    return look([&] {
        // Applies the same conditions as Screen::usable, but answers false instead of throwing for
        // a control that exists.
        const QWidget& widget = Screen{*this}.control(control);
        return widget.isVisible() && widget.isEnabled() && !widget.property("readOnly").toBool();
    });
}

bool User::sees_tab(const std::string& title)
{
    return look([&] { return Screen{*this}.tab(title).first != nullptr; });
}

std::string User::focus()
{
    return look([&] {
        const QWidget* widget = Screen{*this}.window().focusWidget();
        // The focus lies on a single radio button, while the name asked for is that of the group
        // around it.
        while (qobject_cast<const QRadioButton*>(widget))
            widget = widget->parentWidget();
        return widget ? widget->objectName().toStdString() : "";
    });
}

std::vector<Texts> User::rows(const std::string& list)
{
    return look([&] {
        const auto& view = Screen{*this}.showing<QTreeView>(list);
        std::vector<Texts> all;
        for (int row = 0; row < view.model()->rowCount(); ++row)
            all.push_back(row_of(view, row));
        return all;
    });
}

Texts User::column(const std::string& list, const std::string& heading)
{
    const int at = look([&] {
        const QAbstractItemModel& model = *Screen{*this}.showing<QTreeView>(list).model();
        for (int column = 0; column < model.columnCount(); ++column)
            if (model.headerData(column, Qt::Horizontal).toString() == qt(heading))
                return column;
        give_up(list + " has no column " + heading);
    });
    Texts cells;
    for (const Texts& row : rows(list))
        cells.push_back(row[at]);
    return cells;
}

Texts User::highlighted(const std::string& list)
{
    return look([&] {
        const auto& view = Screen{*this}.showing<QTreeView>(list);
        const QModelIndex current = view.currentIndex();
        const QRect row = view.visualRect(current);
        // The last pixel row counts: in a viewport 200 high, bottom() is 199, so a row from 180 to
        // 199 is whole and one from 190 to 209 is not.
        const bool shown = current.isValid() && view.selectionModel()->isRowSelected(current.row()) && row.top() >= 0 &&
                           row.bottom() <= view.viewport()->rect().bottom();
        return shown ? row_of(view, current.row()) : Texts{};
    });
}

bool User::sees_message()
{
    return look([&] { return qobject_cast<QMessageBox*>(Screen{*this}.front) != nullptr; });
}

Message User::reads_message()
{
    return look([&] {
        // Indexed by QMessageBox::Icon, so the order has to stay that of Qt: none, information,
        // warning, critical, question.
        constexpr ui::Icon icons[] = {ui::Icon::none, ui::Icon::information, ui::Icon::warning, ui::Icon::error,
                                      ui::Icon::question};
        const QMessageBox& box = Screen{*this}.message();
        return Message{box.text().toStdString(), box.windowTitle().toStdString(), icons[box.icon()]};
    });
}

std::string User::dismisses_message()
{
    // Read before the click, as the message may be gone afterwards.
    const std::string text = reads_message().text;
    step([button = look([&] { return Screen{*this}.message().defaultButton(); })] { button->click(); });
    return text;
}

std::string User::answers(ui::Answer answer)
{
    // Indexed by the number of ui::Answer, so both orders must change together.
    constexpr QMessageBox::StandardButton buttons[] = {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No,
                                                       QMessageBox::Cancel};
    const std::string text = reads_message().text;
    auto* button = look([&] { return Screen{*this}.message().button(buttons[static_cast<int>(answer)]); });
    if (!button)
        give_up("that is no answer to: " + text);
    step([=] { button->click(); });
    return text;
}

Message User::agrees()
{
    const Message message = reads_message();
    // A message with Yes and No gets Yes, one with OK alone gets OK, and one that has neither
    // makes answers throw.
    const bool offers_yes = look([&] { return Screen{*this}.message().button(QMessageBox::Yes) != nullptr; });
    answers(offers_yes ? ui::Answer::yes : ui::Answer::ok);
    return message;
}

Texts User::reads_log()
{
    std::istringstream text{reads("?Text")};
    clicks("?Close");
    Texts lines;
    // Blank lines inside the log are kept, but a line break at the very end adds none: "a\n\nb\n"
    // gives three lines.
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

void User::accepts_device(const std::string& destination)
{
    // Called for its check alone: it throws unless the device dialog is the window in front.
    look([&] { return &Screen{*this}.window("Dispositivo de Salida"); });
    if (!destination.empty())
        chooses("?Destination", destination);
    clicks("?OK");
}

Printout User::reads_preview()
{
    Printout printout;
    ui::on_gui_thread([&] {
        const QWidget& preview = Screen{*this}.window("Vista Previa");
        // The document is stored in the printout before the preview closes, so its lines can be
        // worked out later on the test's thread. The cast requires the widget named "?Page" to be
        // a PageView.
        printout.document = static_cast<print::PageView*>(preview.findChild<QWidget*>("?Page"))->document();
        if (const std::string file = picture_file(preview, ".pdf"); !file.empty())
            print::write_pdf(printout.document, file);
    });
    for (const print::Page& page : printout.document.pages)
        printout.pages.push_back(lines_of(page));
    clicks("?Close");
    return printout;
}

Printout User::prints(const std::string& destination)
{
    accepts_device(destination);
    return reads_preview();
}

// Already on the GUI thread, so it clicks without step, which would wait for the thread it is
// running on.
void User::interrupts_with(const std::string& button) { Screen{*this}.usable<QAbstractButton>(button)->click(); }

Texts User::leaves()
{
    Texts unread;
    chosen_window_ = 0;
    if (sees_message())
        unread.push_back(reads_message().text);
    // Code behind a closed window resumes and may open another, so dismissing is repeated until no
    // title is left.
    while (!title().empty())
        step(ui::dismiss_all_windows);
    return unread;
}

int run_beside_windows(const std::function<int()>& body)
{
    // Qt reads these settings while the application object is being made, so they come before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_NO_GLIB", "1"); // Qt's own dispatcher reports being idle only when nothing is queued
    qputenv("QT_LOGGING_RULES", "default.warning=false");
    const ui::Application application;
    DeadlockGuard guard;

    int result = 0;
    QEventLoop loop;
    // Declared last so that it is joined first on the way out, while the loop, the guard and the
    // application that it uses still exist.
    const std::jthread thread{[&] {
        // Makes the guard the owner of windows opened from this thread, which is how they reach
        // its childEvent.
        const ui::Owner owner{&guard};
        result = body();
        // Queued, so that a body finishing before exec() starts still ends the loop; a direct quit
        // would be lost then.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    }};
    loop.exec();
    return result;
}

} // namespace zolta::support
