// PELOS1, the suite's vouchers for commitments.
#pragma once

#include "platform/dicta.h"

namespace pelos1 {

void INIT(dicta::ERRORCLASS* errors, dicta::INICLASS* settings);
void KILL();

} // namespace pelos1
