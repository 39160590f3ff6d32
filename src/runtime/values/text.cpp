/*
 * Measures, cuts, compares and replaces UTF-8 texts. Lengths count characters, not bytes, so a cut
 * does not split a character; `padded` and `AnyText::assign` both rely on `left` for this.
 */
#include "runtime/values/text.h"

#include <algorithm>
#include <ostream>

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace zolta {

namespace {

// Continuation bytes have the top bits 10, so "ñ", two bytes long, counts once.
bool starts_character(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

bool is_ascii(char byte) { return static_cast<unsigned char>(byte) < 0x80; }

} // namespace

std::string_view trim(std::string_view text)
{
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    return clip(text);
}

std::string_view left(std::string_view text, std::size_t characters)
{
    // A text never has more characters than bytes, so this one needs no scan.
    if (text.size() <= characters)
        return text;
    // The count falls at each character's first byte, and the cut comes before the first one too
    // many: 2 of "año" stops at "o".
    for (std::size_t at = 0; at < text.size(); ++at)
        if (starts_character(text[at]) && characters-- == 0)
            return text.substr(0, at);
    return text;
}

std::size_t length(std::string_view text) { return std::ranges::count_if(text, starts_character); }

std::string padded(std::string_view text, std::size_t characters)
{
    std::string result{left(text, characters)};
    // `left` has already limited the length, so the unsigned difference cannot wrap.
    return result.append(characters - length(result), ' ');
}

std::string upper(std::string_view text)
{
    std::string result;
    // The root locale makes the result independent of the machine's language settings.
    if (!std::ranges::all_of(text, is_ascii))
        return icu::UnicodeString::fromUTF8(text).toUpper(icu::Locale::getRoot()).toUTF8String(result);

    result = text;
    for (char& letter : result)
        if (letter >= 'a' && letter <= 'z')
            letter -= 'a' - 'A';
    return result;
}

bool alike(std::string_view one, std::string_view other) { return upper(clip(one)) == upper(clip(other)); }

std::string replaced(std::string_view text, std::string_view from, std::string_view to)
{
    std::string result;
    // `from` must not be empty, or it would be found at 0 forever. Inserted text is not searched
    // again.
    for (auto at = text.find(from); at != text.npos; at = text.find(from)) {
        result.append(text.substr(0, at)).append(to);
        text.remove_prefix(at + from.size());
    }
    return result.append(text);
}

// Clipping follows the cut, which can expose a blank: "ab cd" at width 3 becomes "ab".
void AnyText::assign(std::string_view text, std::size_t width) { text_ = clip(left(text, width)); }

std::ostream& operator<<(std::ostream& out, const AnyText& text) { return out << '"' << text.text_ << '"'; }

} // namespace zolta
