#pragma once

#include <compare>
#include <concepts>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace zolta {

/// `text` without its trailing blanks.
constexpr std::string_view clip(std::string_view text) { return text.substr(0, text.find_last_not_of(' ') + 1); }

/// `text` without leading and trailing blanks.
std::string_view trim(std::string_view text);

/// The first `characters` characters (not bytes) of a UTF-8 text.
std::string_view left(std::string_view text, std::size_t characters);

/// The number of characters of a UTF-8 text.
std::size_t length(std::string_view text);

/// `text` cut or filled with blanks to exactly `characters` characters.
std::string padded(std::string_view text, std::size_t characters);

std::string upper(std::string_view text);

/// Whether two texts are the same but for letter case and trailing blanks.
bool alike(std::string_view one, std::string_view other);

/// `text` with every `from` replaced by `to`.
std::string replaced(std::string_view text, std::string_view from, std::string_view to);

/// What all `Text<N>` share: everything but assignment.
class AnyText {
public:
    const std::string& str() const { return text_; }
    operator const std::string&() const { return text_; }
    operator std::string_view() const { return text_; }

    bool empty() const { return text_.empty(); }
    void clear() { text_.clear(); }

    friend bool operator==(const AnyText& a, const AnyText& b) = default;
    friend auto operator<=>(const AnyText& a, const AnyText& b) = default;
    friend bool operator==(const AnyText& a, std::string_view b) { return a.text_ == clip(b); }
    friend auto operator<=>(const AnyText& a, std::string_view b) { return std::string_view{a.text_} <=> clip(b); }

    friend std::string operator+(const AnyText& a, const AnyText& b) { return a.text_ + b.text_; }
    friend std::string operator+(const AnyText& a, std::string_view b) { return std::string{a.text_}.append(b); }
    friend std::string operator+(std::string_view a, const AnyText& b) { return std::string{a}.append(b.text_); }
    friend std::ostream& operator<<(std::ostream& out, const AnyText& text);

protected:
    void assign(std::string_view text, std::size_t width);

private:
    friend class Variable;
    std::string text_;
};

/// A UTF-8 text of at most N characters. Assignment cuts it and strips its trailing blanks, so blank and empty are one.
template <std::size_t N>
class Text : public AnyText {
public:
    Text() = default;

    template <std::convertible_to<std::string_view> Source>
    Text(const Source& text)
    {
        assign(text, N);
    }
};

} // namespace zolta
