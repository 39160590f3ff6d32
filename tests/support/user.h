#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "runtime/print/document.h"
#include "runtime/ui/message.h"

namespace zolta::support {

using Texts = std::vector<std::string>;

struct Message {
    std::string text, caption;
    ui::Icon icon = ui::Icon::none;

    friend bool operator==(const Message&, const Message&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Message& message);
};

/// A report as the user read it in the preview.
struct Printout {
    print::Document document;
    /// For each page its lines from the top, the texts of a line joined by one blank.
    std::vector<Texts> pages;

    Texts lines() const;
    std::string text() const;
};

/// Somebody at the real windows. Each action returns when the program waits for him again: it has finished, or it has
/// opened another window.
///
/// He works on the window that opened last. A control is named by its name ("?GLO:CAJA"), or by its text or prompt
/// without the "&". He cannot use what is hidden or disabled, nor anything while a message is showing: trying throws,
/// which fails the test.
///
/// With ZOLTA_SCREENSHOTS set to a folder, every window that he sees and every report that he reads is saved there.
class User {
public:
    /// Starts a procedure on the GUI thread. The record buffers and the request code that it sees are that thread's, so
    /// set them inside `procedure`. It may also be one without a window.
    void opens(std::function<void()> procedure);

    /// Runs something on the GUI thread that ends without waiting for him, and gives its result.
    template <class Function>
    auto gets(Function function)
    {
        std::remove_cvref_t<std::invoke_result_t<Function>> result{};
        finishes([&] { result = function(); });
        return result;
    }

    void clicks(const std::string& control);
    /// Replaces the text of an entry, and leaves it with Tab.
    void types(const std::string& control, const std::string& text);
    /// The same, with Enter.
    void enters(const std::string& control, const std::string& text);
    /// Types wherever the focus is.
    void types(const std::string& text);
    /// "Tab", "Return", "Esc", "Ins", "Del", "Down", "F4", "Alt+F11" ...
    void presses(const std::string& key);
    void goes_to(const std::string& control);
    /// An option of a drop list or of radio buttons.
    void chooses(const std::string& control, const std::string& option);
    void opens_tab(const std::string& title);
    /// The first row of a list with a cell that reads `cell`.
    void highlights(const std::string& list, const std::string& cell);
    void highlights(const std::string& list, std::size_t row);
    /// Highlights the row of that cell and presses the space bar.
    void marks(const std::string& list, const std::string& cell);

    /// Works on the open window of that title, waiting for it if another thread is opening it, until another opens.
    void turns_to(const std::string& title);

    /// The title of the window or message at hand; empty when nothing is open.
    std::string title();
    /// A control's text as shown; "1" or "0" for a check box, the option for a choice.
    std::string reads(const std::string& control);
    bool sees(const std::string& control);
    bool can_use(const std::string& control);
    bool sees_tab(const std::string& title);
    /// The name of the control that has the focus.
    std::string focus();
    /// The rows that a list has read, or one of its columns.
    std::vector<Texts> rows(const std::string& list);
    Texts column(const std::string& list, const std::string& heading);
    /// The row that he sees highlighted: chosen, and whole on the screen. Empty when none is.
    Texts highlighted(const std::string& list);

    bool sees_message();
    Message reads_message();
    /// Presses the default button of the message, and gives its text.
    std::string dismisses_message();
    /// Answers a question, and gives its text.
    std::string answers(ui::Answer answer);
    /// Says yes or OK to any message, and gives it.
    Message agrees();

    /// The lines of the operation log that is showing, which he then closes.
    Texts reads_log();

    /// Takes the device dialog as it is proposed, or with a destination such as "Archivo".
    void accepts_device(const std::string& destination = {});
    /// Reads the preview and closes it.
    Printout reads_preview();
    /// Both of the above.
    Printout prints(const std::string& destination = {});

    /// From code running on the GUI thread, such as a statement observer: presses a button at once.
    void interrupts_with(const std::string& button);

    /// Closes whatever is still open, and gives the texts of the messages that he had not read.
    Texts leaves();

private:
    void finishes(const std::function<void()>& procedure);
    void replaces(const std::string& control, const std::string& text);

    int chosen_window_ = 0, newest_when_chosen_ = 0;
    friend class Screen;
};

/// Runs `body` on a second thread while this one, as the GUI thread, serves the windows without a display.
int run_beside_windows(const std::function<int()>& body);

} // namespace zolta::support
