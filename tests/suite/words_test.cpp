/*
 * Spells out the amounts from 1 to 999,999 and checks that the words hold only characters that can
 * be seen in print. A stray control character, a double blank or a blank at either end would
 * otherwise pass unnoticed in a comparison by eye.
 */
#include <string_view>
#include <vector>

#include <gmock/gmock.h>

#include "platform/treno.h"

namespace zolta {

namespace {

/// Only capitals, the accented ones of Spanish and single blanks between words: what is printed is what shows.
bool shows_every_character(std::string_view words)
{
    // These take more than one byte each in UTF-8, so they are compared as strings and removed by
    // their own length; going byte by byte would refuse them.
    constexpr std::string_view accented[] = {"Á", "É", "Í", "Ó", "Ú", "Ü", "Ñ"};
    if (words.empty() || words.front() == ' ' || words.back() == ' ' || words.find("  ") != words.npos)
        return false;
    while (!words.empty()) {
        if ((words.front() >= 'A' && words.front() <= 'Z') || words.front() == ' ') {
            words.remove_prefix(1);
            continue;
        }
        const auto letter =
            std::ranges::find_if(accented, [&](std::string_view one) { return words.starts_with(one); });
        if (letter == std::end(accented))
            return false;
        words.remove_prefix(letter->size());
    }
    return true;
}

TEST(AmountsInWords, HoldNothingThatDoesNotShow)
{
    std::vector<std::string> hidden;
    // Stops after five failures, so that a general mistake does not fill the report with a line
    // per amount.
    for (std::int64_t amount = 1; amount <= 999'999 && hidden.size() < 5; ++amount)
        if (const std::string words = treno::O_LETRAS(amount); !shows_every_character(words))
            hidden.push_back(std::to_string(amount) + ": " + words);
    EXPECT_THAT(hidden, testing::IsEmpty());
}

} // namespace

} // namespace zolta
