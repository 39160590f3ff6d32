#pragma once

// Group breaks and their sums:
//
//     for (const auto payer : print::groups(payments, &FAF::IDTERCERO)) {
//         report.print(heading(payer.front()));
//         ...
//         report.print(closing(print::sum(payer, &FAF::VALOR)));
//     }

#include <functional>
#include <span>
#include <vector>

#include "runtime/values/number.h"

namespace zolta::print {

/// The runs of neighbouring rows with the same `key`, a field or a function. They point into `rows`.
template <class Rows, class Key>
auto groups(const Rows& rows, Key key)
{
    const std::span all{rows};
    std::vector<std::remove_const_t<decltype(all)>> runs;
    for (std::size_t first = 0, end = 0; first < all.size(); first = end) {
        while (end < all.size() && std::invoke(key, all[end]) == std::invoke(key, all[first]))
            ++end;
        runs.push_back(all.subspan(first, end - first));
    }
    return runs;
}

/// The sum of the amounts as they print, each rounded to two places.
template <class Rows, class Amount>
Decimal sum(const Rows& rows, Amount amount)
{
    Decimal total;
    for (const auto& row : rows)
        total += std::invoke(amount, row);
    return total;
}

} // namespace zolta::print
