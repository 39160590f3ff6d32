#include "platform/dicta.h"

/// A receipt template that only notes what it was asked to print.
extern "C" void PLANTI() { GLO.FILTRADO = GLO.STRING + " " + GLO.STRING99; }
