// PELOS3, the suite's reports on commitments.
#pragma once

#include "platform/dicta.h"

namespace zolta::pelos3 {

void INIT(dicta::ERRORCLASS* errors, dicta::INICLASS* settings);
void KILL();

/// Asks for a device and prints commitments with their lines: as invoiced for the process "F", otherwise as a
/// pre-invoice. It opens windows, so no transaction may be open. Throws when it cannot read or write.
void RPTPREFCT(const std::vector<FCT>& headers, const std::vector<FCTI>& lines, std::string_view process);

} // namespace zolta::pelos3
