#pragma once

#include <string>

namespace zolta::frame {

/// The application under which the users and their rights are kept.
inline constexpr auto application = "CAJA";

/// Sets the globals that the module expects of its host for `user` (the login name when empty) of `company` at
/// `site`, on the database that is open. Throws `std::runtime_error`, worded for the user, when it has no such company.
void sign_in(const std::string& user, const std::string& company, const std::string& site);

/// Puts the globals back as the library was loaded, those of the host and the module's own.
void sign_out();

} // namespace zolta::frame
