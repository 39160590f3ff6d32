#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "runtime/values/date.h"
#include "runtime/values/number.h"
#include "runtime/values/text.h"

namespace zolta {

/// A value of any of the system's types, on its way to a statement, a picture or a message.
class Value {
public:
    enum class Kind : std::uint8_t { text, integer, real, date, time };

    Value() = default;
    Value(std::string text) : text_{std::move(text)} {}
    Value(std::string_view text) : text_{text} {}
    Value(const char* text) : text_{text} {}
    Value(const AnyText& text) : text_{text.str()} {}
    Value(std::integral auto number) : kind_{Kind::integer}, number_{static_cast<double>(number)} {}
    Value(double number) : kind_{Kind::real}, number_{number} {}
    Value(Decimal amount) : Value{amount.to_double()} {}
    Value(Date date) : kind_{Kind::date}, number_{static_cast<double>(date.number())} {}
    Value(TimeOfDay time) : kind_{Kind::time}, number_{static_cast<double>(time.number())} {}

    Kind kind() const { return kind_; }
    bool is_text() const { return kind_ == Kind::text; }

    /// A number reads in its shortest form; a date or a time as its number.
    std::string text() const { return is_text() ? text_ : shortest(number_); }
    double number() const { return is_text() ? to_number(text_) : number_; }
    int integer() const;

    /// The characters of a text, without a copy.
    std::string_view characters() const { return text_; }

    /// Whether it is blank or 0.
    bool empty() const { return is_text() ? clip(text_).empty() : number_ == 0; }

    friend bool operator==(const Value& a, const Value& b) = default;

private:
    Kind kind_ = Kind::text;
    double number_ = 0;
    std::string text_;
};

/// A reference to a variable of any of the system's types: what a control is bound to and a column is read into.
class Variable {
public:
    enum class Type : std::uint8_t { text, string, integer, flag, real, decimal, date, time };

    Variable() = default;
    template <std::size_t N>
    Variable(Text<N>& text) : address_{static_cast<AnyText*>(&text)}, width_{N}
    {}
    Variable(std::string& text) : address_{&text}, type_{Type::string} {}
    Variable(int& number) : address_{&number}, type_{Type::integer} {}
    Variable(bool& flag) : address_{&flag}, type_{Type::flag} {}
    Variable(double& number) : address_{&number}, type_{Type::real} {}
    Variable(Decimal& amount) : address_{&amount}, type_{Type::decimal} {}
    Variable(Date& date) : address_{&date}, type_{Type::date} {}
    Variable(TimeOfDay& time) : address_{&time}, type_{Type::time} {}

    explicit operator bool() const { return address_ != nullptr; }
    Type type() const { return type_; }
    bool is_text() const { return type_ == Type::text || type_ == Type::string; }
    const void* address() const { return address_; }

    /// The most characters that a `Text` holds; 0 for any other type.
    std::size_t width() const { return width_; }

    Value get() const;
    void set(const Value& value) const;
    void set_text(std::string_view text) const;
    void set_number(double number) const;

    /// Taking this variable as a field of the record at `record`, the same field of the record at `other`.
    Variable moved(const void* record, const void* other) const;

private:
    void* address_ = nullptr;
    std::uint32_t width_ = 0;
    Type type_ = Type::text;
};

std::string concat(std::initializer_list<Value> parts);

/// The parts as one text, each number in its shortest form: `concat("Valor ", 300.0)` is "Valor 300".
template <class... Parts>
std::string concat(const Parts&... parts)
{
    return concat({Value{parts}...});
}

} // namespace zolta
