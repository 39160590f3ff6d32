// The master rows of the demo company: a country club with a restaurant, a bar and a shop.
#pragma once

namespace zolta::host::demo {

/// Fills an empty database with everything that the cash module reads and does not write, for company and site "01".
/// The users are "CAJERO", who can open every desk at any hour, and "ADMIN", whose password is "demo".
void insert_master_data();

} // namespace zolta::host::demo
