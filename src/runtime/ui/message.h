#pragma once

#include <string>
#include <vector>

namespace zolta::ui {

enum class Icon { none, information, question, warning, error };
enum class Answer { ok, yes, no, cancel };

/// A message with an OK button; "|" breaks its line. Raised inside a transaction, it waits until that has ended.
void message(const std::string& text, const std::string& caption = {}, Icon icon = Icon::none);

/// A question, which may not be asked inside a transaction. Esc answers Cancel, or else No.
Answer ask(const std::string& text, const std::string& caption, Icon icon, const std::vector<Answer>& buttons,
           Answer by_default);

/// A question with the buttons Yes and No, No being the default.
bool confirm(const std::string& text, const std::string& caption, Icon icon = Icon::question);

/// A stop message, after which the user either continues or ends the program. It too waits for a transaction's end.
void stop(const std::string& text);

/// A long text in a window of its own, to be read only.
void show_text(const std::string& title, std::string text);

void copy_to_clipboard(const std::string& text);

/// Shows the wait cursor while it lives.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
};

} // namespace zolta::ui
