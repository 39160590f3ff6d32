// MURAN0: selections of third parties, dimension values and accounting periods.
//
// With the select request, a window that answers completed has left the chosen row in its table's buffer; any other
// answer leaves every buffer as it was. With another request it only shows its list.
#pragma once

#include "platform/dicta.h"

namespace zolta::muran0 {

void INIT(dicta::ERRORCLASS* errors, dicta::INICLASS* settings);
void KILL();

/// Lists all third parties (PRO), starting at PRO.IDTERCERO. Leaves PRO.
/// GLO.STRING may hold "Cliente" or "Proveedor", which narrows nothing here.
void BRWPRO();

/// Lists the shared values (DTS) of the dimension GLO.INDICE, named in any case, starting at DTS.CODIGO. Leaves DTS.
void BRWDTS();

/// Lists the values (DTX) that the company GLO.CIAUSR has for the dimension GLO.INDICE, named in any case, starting
/// at DTX.CODIGO. Leaves DTX.
void BRWDTX();

/// Lists the accounting periods (CPC) of GLO.CIAUSR, closed ones too, starting at CPC.ANO and CPC.MES, or at today's
/// period when CPC.ANO is blank. Leaves CPC. For posting and annulment.
void SLCCPCA();

/// The same list for the tip application, which primes only CPC.ANO. Leaves CPC.
void SLCCPCG();

} // namespace zolta::muran0
