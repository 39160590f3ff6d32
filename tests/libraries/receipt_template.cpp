#include "platform/dicta.h"

namespace zolta {

/// A receipt template that notes what it was asked to print.
extern "C" void PLANTI() { GLO.FILTRADO = concat(GLO.STRING, " ", GLO.STRING99); }

} // namespace zolta
