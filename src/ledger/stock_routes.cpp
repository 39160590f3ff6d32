/*
 * Finds how an article may move by walking from its processes (PORA) to the rules of each (PORE)
 * and on to the transactions of each rule (PORP), within the working company and warehouse.
 * Selection reads each level; a refused statement is shown there and ends the whole search, which
 * find_processes answers with nothing. OBSCTRANS runs the search for the desk in the CDJ buffer
 * and leaves the result in QPORP and QPORE, while desk_route needs no search.
 */
#include "ledger/stock_routes.h"

#include <algorithm>

#include "frame/codes.h"
#include "frame/module.h"
#include "frame/operation_log.h"
#include "runtime/ui/message.h"
#include "zolta/zolta.h"

namespace zolta::ledger {
namespace {

// Thrown once the refusal has been shown, so that find_processes can give up from any depth
// without showing it again.
struct Refused {};

/// The working warehouse's rows of one of the process tables.
template <db::Record T>
class Selection {
public:
    // The condition is put straight after an AND, so it has to begin with a comparison; it may end
    // in an ORDER BY. Its values follow the company and the warehouse, in the order of the
    // placeholders.
    explicit Selection(const db::Sql& condition)
        : clauses_{db::Sql{concat("WHERE  ", table(), ".COMPANIA  = ? AND  ", table(), ".BODEGA    = ? AND "),
                           GLO.CIAUSR, GLO.BODEGA} +
                   condition}
    {}

    std::string text() const { return concat("SELECT * FROM ", table(), " ", db::spelled_out(clauses_)); }

    std::vector<T> rows() const
    {
        try {
            return db::select<T>(clauses_);
        } catch (const db::Error& error) {
            if (!error.is_the_steps_own())
                throw;
            ui::stop(text());
            ui::stop(concat(error.code, " ", table(), " ", error.what(), " ", text()));
            throw Refused{};
        }
    }

private:
    static const std::string& table() { return T::table().name(); }

    db::Sql clauses_;
};

bool has_dimensions_of(const PORE& rule, const CDJ& desk)
{
    return rule.UBICACION == desk.UBICACION && rule.AREA == desk.AREA && rule.CCOSTO == desk.CCOSTO &&
           rule.DPTO == desk.DPTO && rule.SECCION == desk.SECCION && rule.SUCURSAL == desk.SUCURSAL;
}

void add_rule(Processes& processes, const PORE& rule, const CDJ& desk, bool trace)
{
    const StockDimensions dimensions{rule.UBICACION, rule.CCOSTO,   rule.AREA,    rule.DPTO,
                                     rule.GRUPO,     rule.SUBGRUPO, rule.SECCION, rule.SUCURSAL};
    // Recorded before the transactions are read: a rule with none of the desk's transactions still
    // counts in rules, but adds no route.
    processes.rules.insert(dimensions);

    const Selection<PORP> transactions{{"PORP.PROCESO   = ? AND  PORP.PRIORIDAD = ?", rule.PROCESO, rule.PRIORIDAD}};
    if (trace)
        frame::log(" Busca Porp ", transactions.text());
    for (const PORP& transaction : transactions.rows())
        if (alike(transaction.TRANS, desk.TRANSS) || alike(transaction.TRANS, desk.TRANSE))
            processes.routes.insert({transaction.TRANS, dimensions});
}

} // namespace

thread_local std::set<StockRoute> QPORP;
thread_local std::set<StockDimensions> QPORE;

dicta::StockLine StockDimensions::PCTO() const
{
    return {.UBICACION = UBICACION,
            .CCOSTO = CCOSTO,
            .AREA = AREA,
            .DPTO = DPTO,
            .GRUPO = GRUPO,
            .SUBGRUPO = SUBGRUPO,
            .SECCION = SECCION,
            .SUCURSAL = SUCURSAL};
}

std::optional<Processes> find_processes(const CDJ& desk, std::string_view article, std::string_view item_article,
                                        bool trace)
{
    const bool is_component = clip(article) != clip(item_article);
    Processes processes;
    try {
        for (const PORA& process : Selection<PORA>{{"PORA.ARTICULO   = ? ORDER BY PORA.PROCESO", article}}.rows()) {
            const auto rules = Selection<PORE>{{"PORE.PROCESO   = ?", process.PROCESO}}.rows();
            // One matching rule admits the whole process, and then its other rules are added too.
            // With rules for areas X and Y, a desk in X gets both. A process without rules is
            // skipped here, as none_of holds for an empty list.
            if (!is_component && std::ranges::none_of(rules, [&](auto& rule) { return has_dimensions_of(rule, desk); }))
                continue;
            if (trace)
                frame::log(" Busca Pore In:Faijarticulo ", item_article, " PORA:PROCESO ", process.PROCESO,
                           " In:articulo ", article);
            for (const PORE& rule : rules)
                add_rule(processes, rule, desk, trace);
        }
    } catch (const Refused&) {
        return std::nullopt;
    }
    return processes;
}

StockRoute desk_route(const CDJ& desk, const FACJ& document)
{
    // Income takes TRANSS and every other class TRANSE. GRUPO, SUBGRUPO and PROYECTO stay empty.
    return {alike(document.CLASE_FAC, document_class::income) ? desk.TRANSS : desk.TRANSE,
            {.UBICACION = desk.UBICACION,
             .CCOSTO = desk.CCOSTO,
             .AREA = desk.AREA,
             .DPTO = desk.DPTO,
             .SECCION = desk.SECCION,
             .SUCURSAL = desk.SUCURSAL}};
}

} // namespace zolta::ledger

void zolta::OBSCTRANS(std::string_view article, std::string_view item_article, bool trace)
{
    frame::exported("OBSCTRANS", frame::Needs::database, [&] {
        // After a refusal both sets become empty, rather than keep what an earlier call found.
        const auto found =
            ledger::find_processes(dicta::buffer<CDJ>(), article, item_article, trace).value_or(ledger::Processes{});
        ledger::QPORP = found.routes;
        ledger::QPORE = found.rules;
    });
}
