// MURANC: selections of the general ledger.
//
// With the select request, a window that answers completed has left the chosen row in its table's buffer; any other
// answer leaves every buffer as it was. With another request it only shows its list.
#pragma once

#include "platform/dicta.h"

namespace zolta::muranc {

void INIT(dicta::ERRORCLASS* errors, dicta::INICLASS* settings);
void KILL();

/// Lists the ledger voucher types (CBT) of GLO.CIAUSR, starting at CBT.COMPROBANTE. Leaves CBT.
void SLCCBT();

} // namespace zolta::muranc
