#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

#include "platform/treno.h"
#include "runtime/values/picture.h"

namespace zolta {

namespace {

using dicta::buffer;

constexpr std::pair<std::string_view, Text<20> dicta::DimensionFilter::*> filtered_dimensions[] = {
    {"AREA", &dicta::DimensionFilter::AREA},         {"CCOSTO", &dicta::DimensionFilter::CCOSTO},
    {"GRUPO", &dicta::DimensionFilter::GRUPO},       {"SUBGRUPO", &dicta::DimensionFilter::SUBGRUPO},
    {"DEPTO", &dicta::DimensionFilter::DPTO},        {"UBICACION", &dicta::DimensionFilter::UBICACION},
    {"SECCION", &dicta::DimensionFilter::SECCION},   {"SUCURSAL", &dicta::DimensionFilter::SUCURSAL},
    {"COMPANIA", &dicta::DimensionFilter::COMPANIA}, {"PROYECTO", &dicta::DimensionFilter::PROYECTO},
    {"TERCERO", &dicta::DimensionFilter::IDTERCERO},
};

/// The stored header with the type, number and period of `wanted`, which is stored when there is none.
MCP find_or_begin(MCP wanted, const std::string& key)
{
    if (const auto stored =
            db::first<MCP>("WHERE DOCUMENTO = ? AND COMPROBANTE = ? AND ANO = ? AND MES = ? AND "
                           "COMPANIA = ?",
                           wanted.DOCUMENTO, wanted.COMPROBANTE, wanted.ANO, wanted.MES, wanted.COMPANIA))
        return *stored;

    wanted.MCPCNS = key;
    for (int attempt = 2; !db::insert_if_absent(wanted); ++attempt)
        wanted.MCPCNS = concat(key, "-", attempt);
    return wanted;
}

MCH entry_of(const MCP& header, const FACJ& document, const FAIJ& item, const dicta::PostingLine& line)
{
    const auto party = db::find<PRO>(item.IDTERCERO);
    return {.COMPANIA = header.COMPANIA,
            .ANO = header.ANO,
            .MES = header.MES,
            .UBICACION = item.UBICACION,
            .MCPCNS = header.MCPCNS,
            .COMPROBANTE = header.COMPROBANTE,
            .DOCUMENTO = header.DOCUMENTO,
            .CUENTA = line.CUENTA,
            .IDTERCERO = party ? party->NIT : item.IDTERCERO,
            .DETALLE = item.DESCRIPCION,
            .VALOR = line.VALOR,
            .CANTIDAD = 1,
            .TIPO = line.NTZ,
            .MONEDA = item.MONEDA,
            .REFERENCIA1 = document.FACTURA,
            .CCOSTO = item.CCOSTO,
            .AREA = item.AREA,
            .DPTO = item.DPTO,
            .GRUPO = item.GRUPO,
            .SUBGRUPO = item.SUBGRUPO,
            .PRODUCTO = item.PRODUCTO,
            .SECCION = item.SECCION,
            .SUCURSAL = item.SUCURSAL,
            .USUARIO = GLO.USUARIO,
            .FECHA_MDF = today(),
            .FECHA_MDF_TIME = now(),
            .PROGRAMA = "Treno:OAsientosCon",
            .CNSTABLA = concat(document.CNSFACJ),
            .PROYECTO = item.PROYECTO,
            .NIVEL = item.NIVEL,
            .DIVISION = item.DIVISION,
            .SUBDIVISION = item.SUBDIVISION};
}

} // namespace

bool treno::OEXISTUSR(std::string_view user) { return db::find<USR>(user).has_value(); }

bool treno::O_VERSELFSV(bool, bool)
{
    const auto allowed = db::select<FSV>("WHERE USUARIO = ?", GLO.USUARIO);
    return std::ranges::all_of(filtered_dimensions, [&](const auto& dimension) {
        const Text<20>& value = HVK.SELFSV.*dimension.second;
        const auto limits = [&](const FSV& row) { return row.INDICE == dimension.first; };
        const auto admits = [&](const FSV& row) { return limits(row) && row.CODIGO == value; };
        return value.empty() || std::ranges::none_of(allowed, limits) || std::ranges::any_of(allowed, admits);
    });
}

int treno::OVERCUMA(std::string_view source, std::string_view policy, double amount)
{
    GLO.QCUED.clear();
    std::map<std::string, double> percent_given; // on each side of each type; rounding the running sum loses no cent
    for (const CUMA& row : db::select<CUMA>("WHERE COMPANIA = ? AND TABLA = ? AND POLCONTABLE = ? ORDER BY ITEM",
                                            GLO.CIAUSR, source, policy)) {
        double& percent = percent_given[upper(row.TIPO + row.NTZ)];
        const Decimal before = amount * percent / 100;
        percent = rounded(percent + row.PORCENTAJE, 8);
        GLO.QCUED.push_back({row.TIPO, row.CUENTA, (Decimal{amount * percent / 100} - before).to_double(), row.NTZ});
    }
    return static_cast<int>(GLO.QCUED.size());
}

namespace {

using SeriesKey = std::tuple<std::string, std::string, std::string>; // company, voucher type, period

/// The number that each series last gave this thread. A series gives its numbers in turn and without gaps, so the
/// number after it is the next one unless somebody has drawn since.
thread_local std::map<SeriesKey, int> last_given;

/// The number after `last`, when `last` is taken and that one is not: then it is the next of the series, as no
/// number is ever taken before the one below it.
int draw_after(const SeriesKey& series, int last)
{
    const auto& [company, type, period] = series;
    return db::value<int>("INSERT INTO CBTN (COMPANIA, COMPROBANTE, PERIODO, NUMERO) SELECT ?, ?, ?, ? WHERE EXISTS "
                          "(SELECT 1 FROM CBTN WHERE COMPANIA = ? AND COMPROBANTE = ? AND PERIODO = ? AND NUMERO = ?) "
                          "ON CONFLICT DO NOTHING RETURNING NUMERO",
                          company, type, period, last + 1, company, type, period, last);
}

/// The number after the last one taken. Another workstation may record the same number first. SQLite takes ON
/// CONFLICT after a SELECT only behind a WHERE.
int draw_next(const SeriesKey& series)
{
    const auto& [company, type, period] = series;
    int drawn = 0;
    do
        drawn = db::value<int>("INSERT INTO CBTN (COMPANIA, COMPROBANTE, PERIODO, NUMERO) SELECT ?, ?, ?, 1 + COALESCE("
                               "(SELECT NUMERO FROM CBTN WHERE COMPANIA = ? AND COMPROBANTE = ? AND PERIODO = ? "
                               "ORDER BY NUMERO DESC LIMIT 1), 0) WHERE 1 = 1 ON CONFLICT DO NOTHING RETURNING NUMERO",
                               company, type, period, company, type, period);
    while (drawn == 0);
    return drawn;
}

} // namespace

std::string treno::OGENCBT(std::string_view voucher_type, std::string_view period, std::string_view)
{
    if (clip(period).empty())
        return {};
    SeriesKey series{std::string{GLO.CIAUSR}, std::string{voucher_type}, std::string{period}};
    const auto last = last_given.find(series);
    int drawn = last == last_given.end() ? 0 : draw_after(series, last->second);
    if (drawn == 0)
        drawn = draw_next(series);
    last_given.insert_or_assign(std::move(series), drawn);
    return concat(drawn);
}

int treno::OASIENTOSCON(std::string_view source, std::string_view voucher_type, std::string_view number, Date date,
                        std::string_view year, std::string_view month, int counter, const dicta::PostingLine& line)
{
    if (clip(voucher_type).empty() || clip(number).empty())
        return 1;

    db::Transaction transaction;
    const auto period = db::lock<CPC>(GLO.CIAUSR, year, month);
    if (!period || period->CERRADO)
        return 2;

    const FACJ& document = buffer<FACJ>();
    const FAIJ& item = buffer<FAIJ>();
    const MCP header = find_or_begin({.COMPANIA = GLO.CIAUSR,
                                      .COMPROBANTE = voucher_type,
                                      .DOCUMENTO = number,
                                      .ANO = year,
                                      .MES = month,
                                      .FECHACTABLE = date,
                                      .REFERENCIA1 = document.FACTURA,
                                      .USUARIO = GLO.USUARIO,
                                      .FECHA_MDF = today(),
                                      .FECHA_MDF_TIME = now(),
                                      .PROCEDENCIA = "CAJA",
                                      .DETALLE = "ASIENTOS DE CAJA",
                                      .GRUPOUS = GLO.GRUPO},
                                     concat(source, document.CNSFACJ));

    MCH& entry = buffer<MCH>() = entry_of(header, document, item, line);
    entry.NROASIENTO = concat(format(item.CNSFAIJ, "n010"), "#", format(counter, "n08")); // counters start again
    entry.FECHACTABLE = date;
    entry.DIA = format(date.day(), "n02");
    entry.TABLA = source;
    db::insert(entry);
    trenor::CONTROLCUENTAS(1, {});
    transaction.commit();
    buffer<MCP>() = header;
    return 0;
}

namespace {

/// What the lines of a transaction add to the balances, by company, account, year and month: debits and credits.
using BalanceChanges =
    std::map<std::tuple<std::string, std::string, std::string, std::string>, std::pair<Decimal, Decimal>>;

/// Those not sent yet, which further lines join.
thread_local std::weak_ptr<BalanceChanges> unsent_changes;

/// One statement for all, in the order of their accounts, so that workstations lock the rows alike.
db::Sql balance_update(const BalanceChanges& changes)
{
    db::Sql update{"INSERT INTO SAC (COMPANIA, CUENTA, ANO, MES, DEBITO, CREDITO) VALUES"};
    for (const auto& [account, sums] : changes) {
        const auto& [company, number, year, month] = account;
        update.text += update.values.empty() ? " (?, ?, ?, ?, ?, ?)" : ", (?, ?, ?, ?, ?, ?)";
        for (Value value : {Value{company}, Value{number}, Value{year}, Value{month}, Value{sums.first.to_double()},
                            Value{sums.second.to_double()}})
            update.values.push_back(std::move(value));
    }
    update.text += " ON CONFLICT (COMPANIA, CUENTA, ANO, MES) DO UPDATE "
                   "SET DEBITO = ROUND((SAC.DEBITO + EXCLUDED.DEBITO) * 100) / 100, "
                   "CREDITO = ROUND((SAC.CREDITO + EXCLUDED.CREDITO) * 100) / 100";
    return update;
}

} // namespace

/// Nothing is read back, so the change is held, to be sent with those of the lines that follow it as db::execute_held
/// sends them: for a voucher, with its commit.
void trenor::CONTROLCUENTAS(int, const dicta::StockLine&)
{
    const MCH& line = buffer<MCH>();
    auto changes = unsent_changes.lock();
    const bool is_first = !changes;
    if (is_first)
        unsent_changes = changes = std::make_shared<BalanceChanges>();
    auto& [debits, credits] = (*changes)[{line.COMPANIA.str(), line.CUENTA.str(), line.ANO.str(), line.MES.str()}];
    (line.TIPO == "DB" ? debits : credits) += line.VALOR;
    if (is_first)
        db::execute_held([changes] { return std::vector{balance_update(*changes)}; });
}

} // namespace zolta
