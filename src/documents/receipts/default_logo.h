#pragma once

#include <string_view>

namespace zolta::documents {

/// The bytes of a neutral emblem, a coin, for the invoice of a company that has no logo.
std::string_view default_logo();

} // namespace zolta::documents
