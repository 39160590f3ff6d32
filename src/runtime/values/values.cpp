/*
 * Reads and writes variables of different types through an untyped address, with `Value` as the
 * common form. The type tag picks the cast. `set` goes by the value's kind to `set_text` or
 * `set_number`, and each passes a variable of the other sort on to its counterpart after
 * converting, so a handover happens at most once.
 */
#include "runtime/values/values.h"

#include <algorithm>
#include <limits>

namespace zolta {

namespace {

int to_integer(double number)
{
    using limits = std::numeric_limits<int>;
    // Converting a double beyond the int range is undefined, so it is clamped first: 3e9 gives
    // 2147483647. A fraction is dropped.
    return static_cast<int>(std::clamp<double>(number, limits::min(), limits::max()));
}

// `T` must be the very type whose address the constructor stored, because nothing checks a cast
// from `void*`.
template <class T>
T& at(void* address)
{
    return *static_cast<T*>(address);
}

} // namespace

int Value::integer() const { return to_integer(number()); }

// The variable must be bound: a default one has a null address.
Value Variable::get() const
{
    switch (type_) {
    case Type::text: return at<AnyText>(address_);
    case Type::string: return at<std::string>(address_);
    case Type::integer: return at<int>(address_);
    case Type::flag: return at<bool>(address_);
    case Type::real: return at<double>(address_);
    case Type::decimal: return at<Decimal>(address_);
    case Type::date: return at<Date>(address_);
    case Type::time: return at<TimeOfDay>(address_);
    }
    return {};
}

void Variable::set(const Value& value) const
{
    // A date or time travels as its number, so day 4 put into a string reads "4".
    value.is_text() ? set_text(value.characters()) : set_number(value.number());
}

void Variable::set_text(std::string_view text) const
{
    // The address leads only to the `AnyText` base, which does not know its N; `width_` supplies
    // the limit.
    if (type_ == Type::text)
        at<AnyText>(address_).assign(text, width_);
    else if (type_ == Type::string)
        at<std::string>(address_) = text;
    else
        set_number(to_number(text));
}

void Variable::set_number(double number) const
{
    switch (type_) {
    case Type::text:
    case Type::string: set_text(shortest(number)); break;
    case Type::integer: at<int>(address_) = to_integer(number); break;
    case Type::flag: at<bool>(address_) = number != 0; break;
    case Type::real: at<double>(address_) = number; break;
    case Type::decimal: at<Decimal>(address_) = number; break;
    case Type::date: at<Date>(address_) = Date{to_integer(number)}; break;
    case Type::time: at<TimeOfDay>(address_) = TimeOfDay{to_integer(number)}; break;
    }
}

Variable Variable::moved(const void* record, const void* other) const
{
    // This variable must lie inside `record`, and `other` must have the same layout: a field 16
    // bytes into one is 16 bytes into the other.
    const auto offset = static_cast<const char*>(address_) - static_cast<const char*>(record);
    Variable field = *this;
    // The result can write, so `other` must be a modifiable object if the field is to be set.
    field.address_ = const_cast<char*>(static_cast<const char*>(other)) + offset;
    return field;
}

std::string concat(std::initializer_list<Value> parts)
{
    std::string text;
    for (const Value& part : parts)
        text += part.text();
    return text;
}

} // namespace zolta
