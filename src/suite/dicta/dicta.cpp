#include "platform/dicta.h"

#include <iostream>
#include <map>

#include "runtime/db/database.h"
#include "runtime/os/files.h"
#include "runtime/ui/application.h"
#include "runtime/ui/message.h"
#include "suite/dicta/tables.h"

namespace zolta {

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

namespace {

/// Before, a shift of an opening still open knew its closing by being the one that the desk remembers as its last
/// closed, or by having sales that its closing closed. Those of closed openings need no row.
void fill_closed_shifts()
{
    constexpr auto open = "A", closed = "2", annulled = "A";
    db::execute("INSERT INTO CLOSED_SHIFT (CAJA, TURNO, FEC_MOV) "
                "SELECT CDJ.CAJA, CDJ.ULT_TURNO, CDJ.ULT_FEC_APE FROM CDJ "
                "JOIN SCJ ON SCJ.CAJA = CDJ.CAJA AND SCJ.FEC_MOV = CDJ.ULT_FEC_APE WHERE SCJ.ESTADO = ? "
                "UNION SELECT FAF.CAJA, FAF.TURNO, FAF.FEC_APERT FROM CDJ "
                "JOIN SCJ ON SCJ.CAJA = CDJ.CAJA AND SCJ.FEC_MOV = CDJ.ULT_FEC_APE "
                "JOIN FAF ON FAF.CAJA = SCJ.CAJA AND FAF.FEC_APERT = SCJ.FEC_MOV "
                "JOIN FACJ ON FACJ.CNSFACJ = FAF.CNSFACJ "
                "WHERE SCJ.ESTADO = ? AND FACJ.ESTADO = ? AND FACJ.ANULADO <> ?",
                open, open, closed, annulled);
}

/// Fills the tables that the version `from` lacked from what its rows tell.
void fill_new_tables(int from)
{
    if (from < 3)
        fill_closed_shifts();
}

} // namespace

void open_database(const std::string& address)
{
    db::open(address, {schema_version, tables(), upgraded_from, fill_new_tables});
}

ERRORSTATUSCLASS& ERRORCLASS::status()
{
    thread_local ERRORSTATUSCLASS status;
    return status;
}

void ERRORCLASS::report(const std::exception& error)
{
    const auto* refusal = dynamic_cast<const db::Error*>(&error);
    const bool is_told_in_our_words = refusal && (refusal->busy || refusal->spoils != db::Error::Spoils::innermost);
    // The driver's and the server's words, which are English, are for whoever reads the program's log.
    if (!ui::has_application() || is_told_in_our_words)
        std::cerr << "zolta: " << trim(concat(refusal ? refusal->code : "", " ", error.what())) << std::endl;
    if (!ui::has_application())
        return;
    if (refusal && refusal->busy)
        ui::message("Otra estación está usando estos datos. Intente de nuevo.", status().procedure, ui::Icon::warning);
    else if (is_told_in_our_words)
        ui::message(concat(db::what_was_lost(*refusal), ". ", db::what_to_do(*refusal)), status().procedure,
                    ui::Icon::warning);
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

} // namespace zolta
