#include "platform/dicta.h"

#include <map>

#include "runtime/db/database.h"
#include "runtime/os/files.h"
#include "runtime/ui/message.h"
#include "suite/dicta/tables.h"

dicta::Globals GLO;
dicta::SystemGlobals HVK;

namespace dicta {

Request& request()
{
    thread_local Request code = Request::none;
    return code;
}

Response& response()
{
    thread_local Response code = Response::none;
    return code;
}

void* buffer(const db::Table& table)
{
    thread_local std::map<const db::Table*, db::Table::Row> buffers;
    db::Table::Row& row = buffers[&table];
    if (!row)
        row = table.make();
    return row.get();
}

void open_database(const std::string& address) { db::open(address, {schema_version, tables(), indexes_differ_from}); }

ERRORSTATUSCLASS& ERRORCLASS::status()
{
    thread_local ERRORSTATUSCLASS status;
    return status;
}

void ERRORCLASS::report(const std::exception& error)
{
    const auto* refusal = dynamic_cast<const db::Error*>(&error);
    if (refusal && refusal->busy)
        ui::message(concat("Otra estación está usando estos datos. Intente de nuevo.|", error.what()),
                    status().procedure, ui::Icon::warning);
    else
        ui::stop(std::string{trim(concat(refusal ? refusal->code : "", " ", error.what()))});
}

std::string INICLASS::fetch(std::string_view section, std::string_view name) const
{
    return os::read_setting(os::user_file(file_), section, name);
}

void INICLASS::update(std::string_view section, std::string_view name, std::string_view value)
{
    os::write_setting(os::user_file(file_), section, name, value);
}

} // namespace dicta
