// MURAN2: selections of the cash module's own master tables, of bank accounts and of transactions.
//
// With the select request, a window that answers completed has left the chosen row in its table's buffer; any other
// answer leaves every buffer as it was. With another request it only shows its list.
#pragma once

#include <string_view>

#include "platform/dicta.h"

namespace zolta::muran2 {

void INIT(dicta::ERRORCLASS* errors, dicta::INICLASS* settings);
void KILL();

/// Lists the cash desks (CDJ), starting at CDJ.CAJA. Leaves CDJ.
void SLCCDJ();

/// Lists the document types (JTFJ), starting at JTFJ.TIPO_FAC. Leaves JTFJ.
void BRWJTFJ();

/// Lists the cash concepts (CPJ), starting at CPJ.CPTCDJ. Leaves CPJ.
void BRWCPJ();

/// Lists the forms of payment (JFP, described by FPF) that the desk JFP.CAJA accepts, starting at JFP.FORMAPAGO.
/// Leaves JFP.
void SLCJFP_FAC();

/// Lists the bank accounts (BCT, named by BCO), starting at BCT.BANCO, BCT.SUCURSAL and BCT.CTA_BCO. Leaves BCT, and
/// the account's branch in BCU.
void BRWBCO();

/// Lists the receivable transactions (TRF) of GLO.CIAUSR, starting at TRF.TRANSACCION. Leaves TRF.
void BRWTRF();

/// Shows what a third party still owes GLO.CIAUSR: its commitments (FCT) of class "C" with a blank ESTADO and
/// VR_TOTAL above ACUM_PAG. It selects nothing and changes no buffer.
void WINSLCFCTPEND(std::string_view third_party);

} // namespace zolta::muran2
