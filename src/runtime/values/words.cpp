#include "runtime/values/words.h"

#include <memory>
#include <stdexcept>

#include <unicode/rbnf.h>
#include <unicode/uchar.h>

namespace zolta {

namespace {

/// The spelling rules, read once a thread: reading them takes far longer than spelling a number.
const icu::RuleBasedNumberFormat& spelling()
{
    thread_local const std::unique_ptr<icu::RuleBasedNumberFormat> rules = [] {
        UErrorCode status = U_ZERO_ERROR;
        auto read = std::make_unique<icu::RuleBasedNumberFormat>(icu::URBNF_SPELLOUT, icu::Locale{"es"}, status);
        if (U_FAILURE(status))
            throw std::runtime_error{u_errorName(status)};
        return read;
    }();
    return *rules;
}

/// The rules mark with soft hyphens where a long word may break ("seis-cientos"). A line that is cut by its
/// characters would count them without showing them, so only what shows is kept, with plain blanks between words.
icu::UnicodeString shown(const icu::UnicodeString& words)
{
    icu::UnicodeString result;
    for (int32_t at = 0; at < words.length(); at = words.moveIndex32(at, 1)) {
        const UChar32 character = words.char32At(at);
        if (u_isUWhiteSpace(character))
            result.append(u' ');
        else if (u_isgraph(character))
            result.append(character);
    }
    return result;
}

} // namespace

std::string in_words(std::int64_t number)
{
    icu::UnicodeString words;
    std::string result;
    return shown(spelling().format(number, words)).toUTF8String(result);
}

} // namespace zolta
