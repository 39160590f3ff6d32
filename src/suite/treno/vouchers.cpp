#include "platform/treno.h"

namespace zolta {

void treno::O_ANULACIG(std::string_view voucher, std::string_view)
{
    if (clip(voucher).empty())
        return;

    db::Transaction transaction;
    db::execute("UPDATE CIG SET ESTADO = 'A' WHERE CNSCIG = ?", voucher);
    // A line is annulled once, so two workstations cannot both take its amount back.
    for (const auto& [commitment, paid] : db::rows<std::string, double>(
             "UPDATE CIGD SET ESTADO = 'A' WHERE CNSCIG = ? AND ESTADO <> 'A' RETURNING CNSFCT, VR_ABONO", voucher)) {
        if (auto owed = paid != 0 ? db::lock<FCT>(commitment) : std::nullopt) {
            owed->ACUM_PAG = rounded(owed->ACUM_PAG - paid, 2);
            db::update(*owed, &FCT::ACUM_PAG);
        }
    }
    transaction.commit();
}

} // namespace zolta
