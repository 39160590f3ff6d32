/*
 * Spells a whole amount in words and returns it in capitals.
 */
#include "runtime/values/words.h"

#include "platform/treno.h"

namespace zolta {

std::string treno::O_LETRAS(std::int64_t amount) { return upper(in_words(amount)); }

} // namespace zolta
