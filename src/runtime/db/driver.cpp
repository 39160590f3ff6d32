/*
 * Keeps the process's traffic counters and turns values to and from text. `iso_date` writes a date
 * in fixed places, which `store` reads back by position, so the two must change together.
 * `spelled_out` uses the same date text to show a statement to a person.
 */
#include "runtime/db/driver.h"

#include <algorithm>
#include <atomic>
#include <charconv>

namespace zolta::db {

namespace {

std::atomic<long> statements_sent = 0, trips_made = 0;

} // namespace

void count_traffic(long statements, long trips)
{
    // The two additions are not one step: a reading between them counts statements whose trips are
    // yet to be added.
    statements_sent.fetch_add(statements, std::memory_order_relaxed);
    trips_made.fetch_add(trips, std::memory_order_relaxed);
}

Traffic traffic() { return {statements_sent.load(), trips_made.load()}; }

/// Spelt out by hand, as it goes with nearly every statement: a picture would read the same, only slower.
std::string iso_date(Date date)
{
    static const Date last = Date::from(9999, 12, 31);
    if (date.number() <= 0)
        return "1800-12-28";
    // Four places hold the year; without this bound 10000 would come out as "0000".
    date = std::min(date, last);
    char text[10];
    const auto put = [&](int at, int width, int number) {
        // Fills from the right, padding with zeros: month 3 puts '3' at 6, then '0' at 5.
        for (int place = at + width - 1; place >= at; --place, number /= 10)
            text[place] = static_cast<char>('0' + number % 10);
    };
    put(0, 4, date.year());
    text[4] = '-';
    put(5, 2, date.month());
    text[7] = '-';
    put(8, 2, date.day());
    return {text, sizeof text};
}

std::string spelled_out(const Sql& statement)
{
    const auto literal = [](const Value& value) {
        if (value.kind() == Value::Kind::date)
            return concat("'", iso_date(Date{value.integer()}), "'");
        return value.is_text() ? concat("'", replaced(clip(value.characters()), "'", "''"), "'") : value.text();
    };

    std::string text;
    auto value = statement.values.begin();
    for (bool quoted = false; const char character : statement.text) {
        // A doubled quote flips this twice, so a `?` inside `'it''s ?'` stays as it is.
        quoted ^= character == '\'';
        if (character == '?' && !quoted && value != statement.values.end())
            text += literal(*value++);
        else
            text += character;
    }
    return text;
}

void store(const Variable& field, std::string_view text)
{
    const auto number_in = [](std::string_view digits) {
        double number = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), number);
        return number;
    };

    if (field.is_text())
        field.set_text(text);
    else if (field.type() == Variable::Type::date && text.size() >= 10)
        field.set(Date::from(number_in(text.substr(0, 4)), number_in(text.substr(5, 2)), number_in(text.substr(8, 2))));
    else
        field.set_number(text == "t" ? 1 : number_in(text));
}

} // namespace zolta::db
