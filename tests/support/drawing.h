#pragma once

#include <string>
#include <vector>

#include "runtime/print/document.h"

namespace zolta::support {

/// A page as a device with `dots` pixels an inch draws it: a text a row of pixels, with "#" for a dark one and " " for
/// a light one.
std::vector<std::string> drawn(const print::Document& document, std::size_t page, int dots);

} // namespace zolta::support
