#pragma once

#include <string>
#include <string_view>

namespace zolta::os {

/// A salted crypt(3) hash by the system's preferred method.
std::string hash_password(std::string_view password);

/// False too when `hash` is blank or is no hash.
bool password_matches(std::string_view password, std::string_view hash);

} // namespace zolta::os
