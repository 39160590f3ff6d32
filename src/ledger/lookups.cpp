/*
 * Answers whether a document may still be edited, by asking the database for one numbered item or
 * payment. The exported functions take their document from the shared FACJ buffer, so a caller has
 * to fill it first.
 */
#include "ledger/lookups.h"

#include "frame/module.h"
#include "frame/party_name.h"
#include "runtime/ui/message.h"
#include "zolta/zolta.h"

namespace zolta::ledger {
namespace {

bool is_locked_by(std::string_view table, const db::Sql& condition)
{
    try {
        return db::exists(db::Sql{table} + condition);
    } catch (const db::Error& error) {
        frame::stop(error, concat(error.code, " ", table, " ", error.what()));
        // A failed query cannot show that the document is free, so it counts as locked.
        return true;
    }
}

} // namespace

bool has_discharged_items(const FACJ& document)
{
    // In SQL a null NROINVENT fails this comparison too, so it does not lock.
    return is_locked_by("FAIJ", {"WHERE CNSFACJ = ? AND NROINVENT <> ''", document.CNSFACJ});
}

bool has_numbered_payments(const FACJ& document)
{
    // Payments under another CAJA do not count.
    return is_locked_by("FAF", {"WHERE CNSFACJ = ? AND CAJA = ? AND N_CBTE <> ''", document.CNSFACJ, document.CAJA});
}

} // namespace zolta::ledger

std::string zolta::ONOMBREPAC(std::string_view, std::string_view third_party)
{
    return frame::quietly(
        "ONOMBREPAC", [=] { return frame::party_name(dicta::buffer<FACJ>(), third_party).str(); }, "");
}

std::uint8_t zolta::OVALIITEMAPL()
{
    return frame::exported(
        "OVALIITEMAPL", frame::Needs::database, [] { return ledger::has_discharged_items(dicta::buffer<FACJ>()); },
        true);
}

std::uint8_t zolta::OVALIPAGAPL()
{
    return frame::exported(
        "OVALIPAGAPL", frame::Needs::database, [] { return ledger::has_numbered_payments(dicta::buffer<FACJ>()); },
        true);
}
