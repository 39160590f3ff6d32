#include "platform/dicta.h"

namespace zolta {

/// Instalments with a flat charge of a tenth.
extern "C" long DECIMO()
{
    MSP& loan = dicta::buffer<MSP>();
    loan.CUOTA = (loan.VALOR + loan.VALOR / 10) / loan.PLAZO;
    loan.TIPO = "DECIMO";
    return 0;
}

/// Takes no loan of more than 50, and answers why: 7.
extern "C" long TOPE()
{
    MSP& loan = dicta::buffer<MSP>();
    if (loan.VALOR > 50)
        return 7;
    loan.CUOTA = loan.VALOR;
    return 0;
}

} // namespace zolta
