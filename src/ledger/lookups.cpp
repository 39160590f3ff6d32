#include "ledger/lookups.h"

#include "frame/module.h"
#include "runtime/ui/message.h"
#include "zolta/zolta.h"

namespace ledger {
namespace {

bool is_locked_by(std::string_view table, const db::Sql& condition)
{
    try {
        return db::exists(db::Sql{table} + condition);
    } catch (const db::Error& error) {
        ui::stop(concat(error.code, " ", table, " ", error.what()));
        return true;
    }
}

} // namespace

Text<25> party_name(const FACJ& document, std::string_view third_party)
{
    if (alike(document.TABLA, "A"))
        return {};
    return db::find_or_blank<PRO>(Text<20>{third_party}).RAZONSOCIAL;
}

Text<25> party_name(const FACJ& document)
{
    return document.RAZ_SOCIAL.empty() ? party_name(document, document.IDTERCERO) : Text<25>{document.RAZ_SOCIAL};
}

bool has_discharged_items(const FACJ& document)
{
    return is_locked_by("FAIJ", {"WHERE CNSFACJ = ? AND NROINVENT <> ''", document.CNSFACJ});
}

bool has_numbered_payments(const FACJ& document)
{
    return is_locked_by("FAF", {"WHERE CNSFACJ = ? AND CAJA = ? AND N_CBTE <> ''", document.CNSFACJ, document.CAJA});
}

} // namespace ledger

std::string zolta::ONOMBREPAC(std::string_view, std::string_view third_party)
{
    return frame::guarded([=] { return ledger::party_name(dicta::buffer<FACJ>(), third_party).str(); }, "");
}

std::uint8_t zolta::OVALIITEMAPL()
{
    return frame::guarded([] { return ledger::has_discharged_items(dicta::buffer<FACJ>()); }, true);
}

std::uint8_t zolta::OVALIPAGAPL()
{
    return frame::guarded([] { return ledger::has_numbered_payments(dicta::buffer<FACJ>()); }, true);
}
