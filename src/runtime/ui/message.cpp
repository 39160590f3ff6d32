/*
 * Puts messages, questions and long texts before the user and holds the calling thread until a
 * question is answered. The boxes are built by make_box inside run_dialog, which supplies the
 * parent and returns the button pressed. Both message and stop go through db::after_transaction,
 * while ask and confirm show their box at once.
 */
#include "runtime/ui/message.h"

#include <algorithm>
#include <cstdlib>

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>

#include "runtime/db/transaction.h"
#include "runtime/ui/application.h"
#include "runtime/ui/qt.h"
#include "runtime/ui/window.h"

namespace zolta::ui {
namespace {

QMessageBox::StandardButton button_for(Answer answer)
{
    // Indexed by the enumerator's value, so the order must stay that of Answer in message.h:
    // Answer::no is 2 and gives QMessageBox::No. The icons below depend on Icon in the same way.
    constexpr QMessageBox::StandardButton buttons[] = {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No,
                                                       QMessageBox::Cancel};
    return buttons[static_cast<int>(answer)];
}

QMessageBox* make_box(QWidget* parent, const std::string& text, const std::string& caption, Icon icon)
{
    constexpr QMessageBox::Icon icons[] = {QMessageBox::NoIcon, QMessageBox::Information, QMessageBox::Question,
                                           QMessageBox::Warning, QMessageBox::Critical};
    auto* box = new QMessageBox{
        icons[static_cast<int>(icon)], qt(caption.empty() ? "ZOLTA" : caption), {}, QMessageBox::NoButton, parent};
    box->setTextFormat(Qt::PlainText);
    box->setText(qt(text));

    // A caption often carries the desk or the error's number, so the title bar must have room for it.
    constexpr int widest = 480;
    const int room = std::min(room_for_title(*box), widest);
    // The label is widened only if the title needs more than the text: with room for 600, cut to
    // 480, a text 300 wide gets a label of 480, and one 500 wide is left alone.
    if (room > box->fontMetrics().size(0, box->text()).width())
        box->setStyleSheet(qt(concat("#qt_msgbox_label { min-width: ", room, "px }")));
    return box;
}

} // namespace

void message(const std::string& text, const std::string& caption, Icon icon)
{
    // Captures copies, because the box may open after this call has returned.
    db::after_transaction([=] { ask(text, caption, icon, {Answer::ok}, Answer::ok); });
}

Answer ask(const std::string& text, const std::string& caption, Icon icon, const std::vector<Answer>& buttons,
           Answer by_default)
{
    // Relies on the order of Answer: {yes, no} gives no, and adding cancel gives cancel. The list
    // must not be empty.
    const Answer on_escape = std::ranges::max(buttons);
    const int pressed = run_dialog([&](QWidget* parent) {
        QMessageBox* box = make_box(parent, replaced(text, "|", "\n"), caption, icon);
        for (const Answer answer : buttons)
            box->addButton(button_for(answer));
        // The default and the escape button are looked up among those already added, so the loop
        // must come first.
        box->setDefaultButton(button_for(by_default));
        box->setEscapeButton(button_for(on_escape));
        return box;
    });
    // Compares the pressed button with each answer's own button; a result that matches none counts
    // as Esc.
    const auto answer = std::ranges::find(buttons, pressed, button_for);
    return answer == buttons.end() ? on_escape : *answer;
}

bool confirm(const std::string& text, const std::string& caption, Icon icon)
{
    return ask(text, caption, icon, {Answer::yes, Answer::no}, Answer::no) == Answer::yes;
}

void stop(const std::string& text)
{
    db::after_transaction([=] {
        const int pressed = run_dialog([&](QWidget* parent) {
            QMessageBox* box = make_box(parent, text, "Alto", Icon::error);
            box->addButton(QMessageBox::Ok)->setText("&Continuar");
            // A standard button keeps its code under the new text, which is what the test for
            // Abort below needs.
            QPushButton* end = box->addButton(QMessageBox::Abort);
            end->setText("&Terminar el programa");
            end->setStyleSheet(qt(concat("min-width: ", end->fontMetrics().horizontalAdvance(end->text()), "px")));
            box->setDefaultButton(QMessageBox::Ok);
            box->setEscapeButton(QMessageBox::Ok);
            return box;
        });
        // quick_exit skips the destructors of static objects and the atexit handlers.
        if (pressed == QMessageBox::Abort)
            std::quick_exit(EXIT_FAILURE); // no transaction is open, and all that was committed is on disk
    });
}

void show_text(const std::string& title, std::string text)
{
    Window{title, Column{TextBox{"?Text", "", text}.read_only().large(),
                         Row{Spacer{}, CloseButton{"?Close", "&Cerrar"}.as_default()}}}
        .run();
}

void copy_to_clipboard(const std::string& text)
{
    on_gui_thread([&] { QApplication::clipboard()->setText(qt(text)); });
}

WaitCursor::WaitCursor()
{
    // Qt stacks override cursors, so nested objects work as long as each one pops exactly once,
    // which is why copying is deleted.
    on_gui_thread([] { QApplication::setOverrideCursor(Qt::WaitCursor); });
}

WaitCursor::~WaitCursor() { on_gui_thread(QApplication::restoreOverrideCursor); }

} // namespace zolta::ui
