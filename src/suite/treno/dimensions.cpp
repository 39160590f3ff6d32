/*
 * Looks up a dimension's index and splits parenthesised lists into GLO.QTX.
 */
#include <algorithm>

#include "platform/treno.h"

namespace zolta::treno {

std::string VERDTR(std::string_view dimension, bool)
{
    return (dicta::buffer<DTR>() = db::find_or_blank<DTR>(upper(dimension))).INDICE;
}

std::string O_BUSCAGR(std::string_view list, int most)
{
    GLO.QTX.clear();
    const std::size_t opening = list.find('('), closing = list.find(')', opening);
    if (closing == list.npos)
        return std::string{list};

    // Stops at `most` entries, yet the result still starts after the parenthesis: "(A, B,C)rest"
    // with 2 queues A and B and returns "rest".
    for (std::size_t start = opening + 1; start < closing && std::ssize(GLO.QTX) < most;) {
        const std::size_t end = std::min(list.find(',', start), closing);
        GLO.QTX.emplace_back(trim(list.substr(start, end - start)));
        start = end + 1;
    }
    return std::string{list.substr(closing + 1)};
}

} // namespace zolta::treno
