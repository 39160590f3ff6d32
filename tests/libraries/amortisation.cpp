#include "platform/dicta.h"

/// Instalments with a flat charge of a tenth.
extern "C" void DECIMO()
{
    MSP& loan = dicta::buffer<MSP>();
    loan.CUOTA = (loan.VALOR + loan.VALOR / 10) / loan.PLAZO;
    loan.TIPO = "DECIMO";
}
