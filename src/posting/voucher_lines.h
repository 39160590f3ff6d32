// How entries become voucher lines. Nothing here reads the database or shows anything.
#pragma once

#include "platform/dicta.h"

namespace zolta::posting {

/// Gives `line` the item's analysis dimensions whose names occur in `required`, the names that its account asks for
/// written one after the other. An account that asks for a subgroup or a subdivision thus keeps the whole above it too.
void take_dimensions(MCH& line, const FAIJ& item, std::string_view required);

/// Adds `entry` to the line with its account and dimensions, or appends it. A line that an entry of the other nature
/// outweighs takes that nature.
void add_up(std::vector<MCH>& lines, MCH entry);

} // namespace zolta::posting
