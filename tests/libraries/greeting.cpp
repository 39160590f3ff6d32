#include "platform/dicta.h"

/// Shows that a library sees its caller's globals and buffers.
extern "C" void SALUDO() { GLO.STRING = "Hola " + dicta::buffer<PRO>().RAZONSOCIAL; }
