// What a desk charges for an article, and how much of it there is. Everything here throws `db::Error`.
#pragma once

#include "platform/dicta.h"

namespace zolta::lines {

/// The price list to which the desk ties documents of this class, if it does.
std::optional<int> fixed_price_list(const CDJ& desk, const FACJ& document);

bool is_in_list(const RLP& price, std::optional<int> list);

/// The article's price in `preferred_list`, or else its oldest one.
std::optional<RLP> price_of(std::string_view article, std::optional<int> preferred_list);

/// The quantity of an item whose article was just given: one of none starts as what the article's recipe is written
/// for, or as 1.
double starting_quantity(const FAIJ& item);

/// The stock of the article that the document can draw on. Nothing limits it where the desk's transaction does not
/// control stock, or the article moves through a process of its own.
std::optional<double> available_stock(const CDJ& desk, const FACJ& document, std::string_view article);

} // namespace zolta::lines
