#include "runtime/values/words.h"

#include <stdexcept>

#include <unicode/rbnf.h>

std::string in_words(std::int64_t number)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::RuleBasedNumberFormat spelling{icu::URBNF_SPELLOUT, icu::Locale{"es"}, status};
    if (U_FAILURE(status))
        throw std::runtime_error{u_errorName(status)};

    icu::UnicodeString words;
    std::string result;
    return spelling.format(number, words).toUTF8String(result);
}
