/*
 * Shows the invoices a third party has pending in the current company, earliest due date first,
 * with the balance of each and their total. The window only informs: it returns nothing and
 * changes no row.
 */
#include "platform/muran2.h"
#include "runtime/ui/list.h"
#include "runtime/ui/window.h"

namespace zolta {

void muran2::WINSLCFCTPEND(std::string_view third_party)
{
    // The list and the total share this condition, so both cover the same invoices. One of 100
    // with 40 paid appears with a balance of 60; once 100 are paid it drops out.
    const db::Sql pending{"IDTERCERO = ? AND COMPANIA = ? AND CLASE = 'C' AND ESTADO = '' AND VR_TOTAL > ACUM_PAG",
                          third_party, GLO.CIAUSR};
    ui::Browse<FCT> commitments{"?List",
                                {{"Factura", &FCT::N_FACTURA, "s16"},
                                 {"Vence", &FCT::F_VENCE, "d6."},
                                 {"Valor", &FCT::VR_TOTAL, "n-17.2"},
                                 {"Pagado", &FCT::ACUM_PAG, "n-17.2"},
                                 {"Saldo", [](const FCT& each) { return each.VR_TOTAL - each.ACUM_PAG; }, "n-17.2"}}};
    commitments.where(pending);
    commitments.order_by("F_VENCE");
    // Computed once, before the window opens.
    const auto owed = db::value<Decimal>(db::Sql{"SELECT SUM(VR_TOTAL - ACUM_PAG) FROM FCT WHERE"} + pending);
    // The code stays visible even when the third party has no row in PRO.
    const std::string name = concat(third_party, "  ", db::find_or_blank<PRO>(third_party).RAZONSOCIAL);

    ui::Window{"Compromisos Pendientes",
               ui::Column{ui::Display{"Tercero :", name, "s70"}.strong(), commitments.control(),
                          ui::Row{ui::Display{"Saldo :", owed, "n-17.2"}.strong(), ui::Spacer{},
                                  ui::CloseButton{"?Close", "&Salir"}.as_default()}}}
        .run();
}

} // namespace zolta
