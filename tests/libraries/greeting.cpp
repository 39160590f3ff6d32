#include "platform/dicta.h"

namespace zolta {

/// Shows that a library sees its caller's globals and buffers.
extern "C" void SALUDO() { GLO.STRING = "Hola " + dicta::buffer<PRO>().RAZONSOCIAL; }

} // namespace zolta
