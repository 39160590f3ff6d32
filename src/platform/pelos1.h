// PELOS1, the suite's vouchers for commitments.
#pragma once

#include "platform/dicta.h"

namespace zolta::pelos1 {

void INIT(dicta::ERRORCLASS* errors, dicta::INICLASS* settings);
void KILL();

/// Lets the user mark the pending commitments of class GLO.CLASE_NOM that a third party pays, writes their voucher for
/// `module` and adds it to their ACUM_PAG. Leaves the voucher's key in GLO.STRING, blank when none was written, and
/// its last commitment in the FCT buffer.
void WINTAGFCT2(std::string_view third_party, std::string_view module);

} // namespace zolta::pelos1
