/*
 * Runs a step so that its failure is logged against each document and answered with false, while
 * database trouble beyond the step goes on to the caller.
 */
#include "ledger/settlements.h"

#include <optional>

#include "frame/operation_log.h"
#include "runtime/db/transaction.h"

namespace zolta::ledger {

bool attempt(const FACJ& document, std::string_view failure, const std::function<void()>& step)
{
    return attempt({&document, 1}, failure, step);
}

bool attempt(std::span<const FACJ> documents, std::string_view failure, const std::function<void()>& step)
{
    try {
        // A refused statement spoils the transaction that it runs in: this one, which the step's failure undoes.
        std::optional<db::Transaction> own;
        // Inside a caller's transaction the step gets its own, so its failure spares the caller's
        // earlier work. Outside one, the step must open what it needs.
        if (db::in_transaction())
            own.emplace();
        step();
        if (own)
            own->commit();
        return true;
    } catch (const std::exception& error) {
        if (const auto* refusal = dynamic_cast<const db::Error*>(&error); refusal && !refusal->is_the_steps_own())
            throw;
        for (const FACJ& document : documents)
            frame::log("Factura ", document.FACTURA, " ", failure, ": ", error.what());
        return false;
    }
}

} // namespace zolta::ledger
