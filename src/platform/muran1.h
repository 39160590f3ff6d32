// MURAN1: selections of third parties by kind, employees, batches and currencies.
//
// With the select request, a window that answers completed has left the chosen row in its table's buffer; any other
// answer leaves every buffer as it was. With another request it only shows its list.
#pragma once

#include "platform/dicta.h"

namespace zolta::muran1 {

void INIT(dicta::ERRORCLASS* errors, dicta::INICLASS* settings);
void KILL();

/// Lists third parties (PRO), starting at PRO.IDTERCERO. When GLO.STRING is "Cliente" or "Proveedor", only those whose
/// CATEGORIA is that or blank; with any other text, all. Leaves PRO.
void SLCPROCATG();

/// Lists the employers, a row for each branch (SCE with its PRO), starting at PRO.IDTERCERO. Leaves PRO and SCE.
void SLCPROEPR();

/// Lists the employees (FUN), starting at FUN.IDFUNCIONARIO. Leaves FUN.
void BRWFUN();

/// The same list, as the requesters of the item report. Leaves FUN.
void SLCFUN();

/// Lists the batches (ARTL) of all articles, starting at ARTL.LOTENROINTERNO. Leaves ARTL.
void BRWARTL();

/// Lists the currencies (MND), starting at MND.MONEDA. Leaves MND.
void BRWMND();

} // namespace zolta::muran1
