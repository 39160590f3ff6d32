#include "ledger/settlements.h"

#include "frame/operation_log.h"

namespace ledger {

bool attempt(const FACJ& document, std::string_view failure, const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        if (const auto* refusal = dynamic_cast<const db::Error*>(&error); refusal && refusal->busy)
            throw;
        frame::log("Factura ", document.FACTURA, " ", failure, ": ", error.what());
        return false;
    }
}

} // namespace ledger
