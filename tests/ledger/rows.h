#pragma once

#include "platform/dicta.h"
#include "support/user.h"

namespace zolta {

/// Some fields of the stored rows, a text a row: `rows("ORDER BY FORMAPAGO", &CIE::FORMAPAGO, &CIE::VLR_DB)` has
/// "EF|50".
template <db::Record T, class... Types>
support::Texts rows(std::string_view clauses, Types T::*... fields)
{
    support::Texts texts;
    for (const T& row : db::select<T>(clauses))
        texts.push_back((concat("|", row.*fields) + ...).substr(1));
    return texts;
}

inline support::Texts closing_lines()
{
    return rows("ORDER BY FEC_MOV, FORMAPAGO", &CIE::FORMAPAGO, &CIE::VLR_DB, &CIE::VLR_CR);
}

inline std::string day_balance()
{
    return rows("", &MEJ::VLR_DB_EF, &MEJ::VLR_CR_EF, &MEJ::VLR_DBDISPON, &MEJ::VLR_CRDISPON).at(0);
}

} // namespace zolta
