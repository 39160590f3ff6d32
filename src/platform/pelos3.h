// PELOS3, the suite's reports on commitments.
#pragma once

#include "platform/dicta.h"

namespace pelos3 {

void INIT(dicta::ERRORCLASS* errors, dicta::INICLASS* settings);
void KILL();

} // namespace pelos3
