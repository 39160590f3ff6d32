/*
 * Settles the Alt letters of a window by editing the texts of its elements in place. One Letters
 * set is shared by all steps, and existing marks are claimed before free letters are offered, so a
 * chosen letter never displaces a written one.
 */
#include "runtime/ui/mnemonics.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace zolta::ui {
namespace {

using Kind = Element::Kind;

class Letters {
public:
    /// The text keeps its mark if the letter is still free.
    void claim(std::string& text)
    {
        const std::size_t mark = text.find('&');
        // A mark at the very end is followed by the string's terminating zero, which is no letter,
        // so it stays and takes nothing.
        if (mark != text.npos && is_letter(text[mark + 1]) && !take(text[mark + 1]))
            text.erase(mark, 1);
    }

    /// Marks a free letter in a word that has none, an initial if possible.
    void offer(std::string& text)
    {
        if (text.size() < 2 || text.find('&') != text.npos)
            return;
        // With G and C taken, "Guardar como" finds no free initial, and the second pass makes it
        // "G&uardar como". Since take reserves the letter, it must remain the last test.
        for (const bool initials_only : {true, false})
            for (std::size_t at = 0; at < text.size(); ++at)
                if ((!initials_only || at == 0 || text[at - 1] == ' ') && is_letter(text[at]) && take(text[at]))
                    return void(text.insert(at, "&"));
    }

private:
    // Where char is signed, the bytes of accented UTF-8 letters are negative, which isalpha must
    // not be given.
    static bool is_letter(char byte) { return byte > 0 && std::isalpha(byte); }
    bool take(char letter) { return taken_.insert(std::toupper(letter)).second; }

    std::set<int> taken_;
};

bool is_way_out(const Element* element) { return element->is_default || element->kind == Kind::close_button; }

} // namespace

void share_out_mnemonics(const std::vector<std::unique_ptr<Widget>>& widgets)
{
    std::vector<Element*> elements;
    for (const auto& each : widgets)
        if (!each->element.hidden_for_good)
            elements.push_back(&each->element);
    // Stable, so that the remaining elements still claim in window order.
    std::ranges::stable_partition(elements, is_way_out);

    Letters letters;
    for (Element* element : elements)
        for (Option& option : element->options)
            letters.claim(option.text);
    for (Element* element : elements)
        letters.claim(element->text);

    for (Element* element : elements)
        if ((element->kind == Kind::button || element->kind == Kind::close_button) && element->key.empty())
            letters.offer(element->text);
    for (Element* element : elements)
        if (element->kind == Kind::tabs && element->children.size() > 1)
            for (const Control& tab : element->children)
                letters.offer(tab.element().text);
}

} // namespace zolta::ui
