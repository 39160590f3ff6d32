/*
 * Checks the value types and the pictures that format and parse them, with no window or database.
 * Formatting is lenient and would sooner overrun the width than lose a digit, while parsing turns
 * down what does not fit the picture.
 */
#include <gtest/gtest.h>

#include "runtime/values/picture.h"

namespace zolta {

namespace {

// The length counts characters and not bytes: "Añoñ" is four characters but six bytes in UTF-8.
// Trailing blanks do not count, so "ab cd" cut to three reads "ab", while a leading blank stays.
TEST(Values, TextIsCutByCharactersAndBlankIsEmpty)
{
    EXPECT_EQ(Text<4>{"Añoñar"}, "Añoñ");
    EXPECT_EQ(Text<3>{"ab cd"}.str(), "ab");
    EXPECT_TRUE(Text<3>{"   "}.empty());
    EXPECT_EQ(Text<3>{}, " ");
    EXPECT_EQ(Text<9>{" a "}.str(), " a");
    EXPECT_TRUE(alike("ñandú ", "ÑANDÚ"));
}

TEST(Values, HalvesRoundAwayFromZeroAsTheyReadInDecimal)
{
    EXPECT_EQ(rounded(2.5), 3);
    EXPECT_EQ(rounded(-2.5), -3);
    // As a binary double 2.675 lies just below the half and would round down to 2.67; the decimal
    // reading gives 2.68.
    EXPECT_EQ(rounded(2.675, 2), 2.68);
    EXPECT_EQ(rounded(-1.005, 2), -1.01);
    EXPECT_EQ(rounded(2.674999, 2), 2.67);

    // Adding 0.1 a thousand times in doubles drifts away from 100, so the sum must be kept in
    // decimal.
    Decimal total;
    for (int times = 0; times < 1000; ++times)
        total += 0.1;
    EXPECT_EQ(total.to_double(), 100);
}

TEST(Values, NumbersAndTextsConvert)
{
    EXPECT_EQ(concat(300.0, " ", 0.1 + 0.2, " ", 1e15, " ", -0.0, " ", Decimal{12.5}),
              "300 0.3 1000000000000000 0 12.5");
    // A text that is not a number as a whole gives 0: "1x" does not count as 1.
    for (const auto& [text, number] : {std::pair{" 1", 1.0}, {"-2.5 ", -2.5}, {"", 0}, {"1x", 0}, {"nan", 0}})
        EXPECT_EQ(to_number(text), number) << text;
}

// Days and months out of range carry over: day 0 of March is the last of February, and month 13 is
// the next January. Times count hundredths of a second from 1 at midnight, so one second past is
// 100 + 1.
TEST(Values, DayFourIsTheFirstOf1801)
{
    EXPECT_EQ(Date::from(1801, 1, 1).number(), 4);
    EXPECT_EQ(Date::from(2024, 3, 0), Date::from(2024, 2, 29));
    EXPECT_EQ(Date::from(2026, 13, 1), Date::from(2026, 12, 31) + 1);
    EXPECT_EQ(TimeOfDay::from(0, 0, 1).number(), 101);
}

// A number wider than its picture is shown in full, and -5 keeps its sign though "n9.2" has no
// minus. A value that rounds to zero loses its sign, so -0.001 shows as 0.00.
TEST(Pictures, FormatWithoutDroppingDigitsOrSigns)
{
    const Date date = Date::from(2026, 3, 9);
    const struct {
        Value value;
        const char* picture;
        const char* shown;
    } cases[] = {
        {-1234567.895, "n-15.2", "-1,234,567.90"},
        {-5, "n9.2", "-5.00"},
        {123456789, "n5.2", "123,456,789.00"},
        {123456789, "n13.2", "123,456,789.00"},
        {2026, "n4", "2026"},
        {-12.5, "n015.2", "-00000000012.50"},
        {"7", "n04", "0007"},
        {1000, "n03", "1000"},
        {-0.001, "n-13.2", "0.00"},
        {0, "n-13.2b", ""},
        {"Ñandú real", "s6", "Ñandú"},
        {1234567, "s4", "1234567"},
        {date, "d6.", "09.03.2026"},
        {date, "d5.", "09.03.26"},
        {date, "d8.", "09.MAR.2026"},
        {date, "d10-", "2026-03-09"},
        {Date{}, "d6.", ""},
        {Date{99'999'999}, "d6.", ""},
        {TimeOfDay::from(14, 5, 9), "t4.", "14.05.09"},
        {TimeOfDay::from(14, 5, 9), "T1", "14:05"},
    };
    for (const auto& [value, picture, shown] : cases)
        EXPECT_EQ(format(value, picture), shown) << picture;
}

TEST(Pictures, ParseOnlyWhatCannotBeMisread)
{
    EXPECT_EQ(Picture{"n-15.2"}.parse(" -1,234.565")->number(), -1234.57);
    EXPECT_EQ(Picture{"n9.2"}.parse("")->number(), 0);
    // "-3" is refused because the picture has no minus, and "1000000" because 1,000,000.00 takes
    // 12 characters and the picture has 9.
    for (const char* text : {"2,5", "1.2.3", "1.000,50", "abc", "-3", ".", "1000000"})
        EXPECT_FALSE(Picture{"n9.2"}.parse(text)) << text;

    for (const char* text : {"9.3.2026", "09/03/26", "09032026"})
        EXPECT_EQ(Picture{"d6."}.parse(text), Value{Date::from(2026, 3, 9)}) << text;
    for (const char* text : {"29.02.2026", "1.13.2026", "0.1.2026", "9.3", "mañana", "1.1.99999999999"})
        EXPECT_FALSE(Picture{"d6."}.parse(text)) << text;
}

} // namespace

} // namespace zolta
