#include "posting/vouchers.h"

#include <algorithm>

#include "frame/clock_key.h"
#include "frame/module_state.h"
#include "platform/treno.h"

namespace posting {
namespace {

bool is_numbered_per_month() { return !db::find_or_blank<CBT>(GLO.CIAUSR, own::GLO.COMPROBANTE).IND_MENSUAL.empty(); }

} // namespace

std::optional<CPC> chosen_period() { return db::find<CPC>(GLO.CIAUSR, GLO.ANO, GLO.MES); }

std::optional<FACJ> lock_for_ledger(int document)
{
    db::lock<CPC>(GLO.CIAUSR, GLO.ANO, GLO.MES);
    return db::lock<FACJ>(document);
}

void use_voucher_type_of(const FACJ& document)
{
    own::GLO.COMPROBANTE = db::find_or_blank<JTFJ>(document.TIPO_FAC).COMPROBANTE;
}

void draw_number(std::string_view year)
{
    own::GLO.NRODOCTO = treno::OGENCBT(own::GLO.COMPROBANTE, concat(year, is_numbered_per_month() ? GLO.MES : ""));
}

std::string objection_to_number()
{
    if (own::GLO.NRODOCTO.empty())
        return concat("Comprobante ", own::GLO.COMPROBANTE, " sin Numero");
    if (db::exists("MCP WHERE DOCUMENTO = ? AND COMPROBANTE = ? AND ANO = ? AND MES = ? AND COMPANIA = ?",
                   own::GLO.NRODOCTO, own::GLO.COMPROBANTE, GLO.ANO, GLO.MES, GLO.CIAUSR))
        return concat("Numero ", own::GLO.NRODOCTO, " del Comprobante ", own::GLO.COMPROBANTE, " ya Utilizado");
    return {};
}

bool is_key_taken(std::string_view company, std::string_view key)
{
    return db::exists("MCP WHERE COMPANIA = ? AND MCPCNS = ?", company, key) ||
           db::exists("MCH WHERE COMPANIA = ? AND MCPCNS = ?", company, key);
}

bool is_period_closed() { return chosen_period().value_or(CPC{}).CERRADO != 0; }

void number_lines(std::vector<MCH>& lines, std::string_view front)
{
    int clock = 0;
    number_lines(lines, front, clock);
}

void number_lines(std::vector<MCH>& lines, std::string_view front, int& clock)
{
    const auto never_taken = [](const std::string&) { return false; }; // the voucher is new
    clock = std::max(clock, now().number());
    for (MCH& line : lines) {
        line.NROASIENTO = frame::clock_key(front, key_width, never_taken, clock);
        ++clock;
    }
}

void store_lines(const std::vector<MCH>& lines)
{
    for (const MCH& line : lines) {
        db::insert(line);
        dicta::buffer<MCH>() = line;
        trenor::CONTROLCUENTAS(1, {});
    }
}

} // namespace posting
