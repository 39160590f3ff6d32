/*
 * Turns a document's item into the stock movement lines it causes, without writing any. For an
 * item, plan gets the scaled components and the item's own article, finds the routes of each, and
 * has a line built per route with its transaction, quantity and cost. Recipes, routes, articles,
 * transactions and costs are kept in the object's maps, so later items reuse them. Settings are
 * read on first use, which locks the warehouse unless they were read unlocked beforehand.
 */
#include "ledger/stock_lines.h"

#include <utility>

#include "frame/variables.h"
#include "platform/treno.h"
#include "runtime/values/picture.h"
#include "runtime/values/remembered.h"

namespace zolta::ledger {
namespace {

constexpr auto stock_recipe = "I";

// The period comes from the document's issue date, so an invoice of March posts to "03" whenever
// the run takes place. Quantity and costs are left for line_for to fill in.
MVM movement_line(const FACJ& document, const FAIJ& item, const ART& article, const TRA& transaction,
                  const StockRoute& route)
{
    const StockDimensions& dimensions = route.dimensions;
    const Date date = document.F_EMISION;
    return {.COMPANIA = GLO.CIAUSR,
            .BODEGA = GLO.BODEGA,
            .ANO = format(date.year(), "n04"),
            .MES = format(date.month(), "n02"),
            .TRANS = route.TRANS,
            .F_TRANS = date,
            .ARTICULO = article.ARTICULO,
            .DOCTO = document.FACTURA,
            .PRIORIDAD = transaction.PRIORIDAD,
            .IDTERCERO = document.IDTERCERO,
            .UND = article.UND,
            .DB_CR = transaction.DB_CR,
            .UBICACION = dimensions.UBICACION,
            .AREA = dimensions.AREA,
            .DPTO = dimensions.DPTO,
            .GRUPO = dimensions.GRUPO,
            .SUBGRUPO = dimensions.SUBGRUPO,
            .SECCION = dimensions.SECCION,
            .SUCURSAL = dimensions.SUCURSAL,
            .CCOSTO = dimensions.CCOSTO,
            .N_FACTURA = document.FACTURA,
            .LOTE = format(item.ITEM_F, "n06"),
            .USUARIO = GLO.USUARIO,
            .PROGRAMA = "Zolta:BrwFAC",
            .DIA = format(date.day(), "n02")};
}

} // namespace

namespace {

StockLines::Settings read_settings(std::optional<BDG> warehouse)
{
    return {std::move(warehouse), frame::system_number("Zolta:OactMVM ", "Visualizar Descargue de Inventarios") != 0,
            frame::desk_number("Cdj:VerEstruc", "Validar Estruct Admin de Articulos", 1) != 0};
}

} // namespace

// Even a trace call with tracing off comes through here, so it can be what takes the lock.
const StockLines::Settings& StockLines::settings()
{
    if (!settings_)
        settings_ = read_settings(db::lock<BDG>(GLO.BODEGA));
    return *settings_;
}

// Call it before anything that traces or plans: once the settings are held, settings() returns
// them and takes no lock.
void StockLines::read_settings_unlocked() { settings_ = read_settings(db::find<BDG>(GLO.BODEGA)); }

// Lines point at the item, which must outlive them. Problems do not remove lines already added, so
// the caller has to look at both.
void StockLines::plan(const FACJ& document, const FAIJ& item, std::vector<PlannedLine>& lines, StockProblems& problems)
{
    const auto articles = articles_of(item);
    trace(" Inicia MOvmiento ", articles.size());
    for (const dicta::Component& moved : articles) {
        const bool is_component = moved.NIVEL > 0;
        const auto add_line = [&](const StockRoute& route) {
            auto line = line_for(document, item, moved, route, problems);
            if (!line)
                return;
            lines.push_back({std::move(*line), &item, is_component});
            const bool apart = is_component && settings().components_apart;
            trace("Crea Cola ", moved.ARTICULO, " FAIJ:CNSFACJ ", item.CNSFACJ, " QMVM:CNSFACJ ",
                  apart ? 0 : item.CNSFACJ, " QMVM:ITEM_F ", apart ? 0 : item.ITEM_F);
        };

        const auto* routes = routes_of(moved.ARTICULO, item);
        // Unreadable routes end the whole item, whereas a missing article or transaction skips one
        // line and lets the others go on, so that several problems are gathered.
        if (!routes)
            return problems.add_shown();
        trace(" mvmrequest 1 glo:qpoci ", articles.size(), " QPORP ", routes->size(), " QPOCI:ARTICULO ",
              moved.ARTICULO);
        for (const StockRoute& route : *routes)
            add_line(route);
        // With no route of its own, the item's article still moves by the desk's route; a
        // component without routes moves nothing.
        if (routes->empty() && !is_component)
            add_line(desk_route(desk_, document));
    }
}

/// The components, scaled to the item's quantity, and last the item's own article.
std::vector<dicta::Component> StockLines::articles_of(const FAIJ& item)
{
    // The recipe is kept unscaled. OBSCTREEART delivers through the global QPOCI, which is emptied
    // before and after, so that one article's components cannot end up in another's recipe.
    const Recipe& recipe = remembered(recipes_, item.ARTICULO, [&] {
        const auto header = db::find<POCO>(GLO.CIAUSR, GLO.BODEGA, item.ARTICULO, stock_recipe);
        GLO.QPOCI.clear();
        treno::OBSCTREEART(item.ARTICULO);
        return Recipe{std::exchange(GLO.QPOCI, {}), header ? std::optional{header->CANTIDAD} : std::nullopt};
    });

    // A copy, since the kept recipe serves later items with other quantities.
    auto articles = recipe.components;
    if (recipe.yield) {
        // A recipe written for 10 units and an item of 25 give a factor of 2.5, so a component of
        // 4 becomes 10. A yield of zero or less leaves the quantities as written, as does a
        // missing header.
        const double factor = *recipe.yield > 0 ? item.Q_FACTURA / *recipe.yield : 1;
        for (dicta::Component& component : articles) {
            component.CANTIDAD *= factor;
            trace(" AFECTAR POCI CANTIDA poco:cantidad ", *recipe.yield, " factor$ ", factor);
        }
    }
    // Level 0 marks the item's own article, which plan tells from components by that.
    articles.push_back({item.ARTICULO, 0, item.Q_FACTURA});
    return articles;
}

/// None when they could not be read, which the user has been told.
const std::set<StockRoute>* StockLines::routes_of(const Text<16>& article, const FAIJ& item)
{
    const std::pair key{article, article != item.ARTICULO};
    if (const auto known = routes_.find(key); known != routes_.end())
        return &known->second;
    const auto found = find_processes(desk_, article, item.ARTICULO, settings().trace && !looking_up_);
    // A failed reading is not kept, so the next request tries again. The pointer stays valid as
    // the map grows, because std::map does not move its elements.
    return found ? &routes_.emplace(key, found->routes).first->second : nullptr;
}

std::optional<MVM> StockLines::line_for(const FACJ& document, const FAIJ& item, const dicta::Component& moved,
                                        const StockRoute& route, StockProblems& problems)
{
    const auto& article =
        remembered(articles_, moved.ARTICULO, [&] { return db::find<ART>(GLO.CIAUSR, GLO.BODEGA, moved.ARTICULO); });
    if (!article) {
        problems.add(
            concat("ARTICULO ", moved.ARTICULO, " NO DEFINIDO PARA COMPAÑIA ", GLO.CIAUSR, " Y BODEGA ", GLO.BODEGA));
        return std::nullopt;
    }
    const auto& defined = transaction(route.TRANS);
    if (!defined) {
        problems.add(concat("TRANSACCIÓN DE INVENTARISO ", route.TRANS, " NO DEFINIDO"));
        return std::nullopt;
    }

    MVM line = movement_line(document, item, *article, *defined, route);
    line.Q_MVMES = moved.CANTIDAD;
    // unit_cost reads the article, period and IDTERCERO from the line, so movement_line has to
    // come first. A quantity of 10 at 2.5 totals 25.
    line.COSTO = unit_cost(line, route);
    line.COSTO_TOTAL = line.COSTO * line.Q_MVMES;
    return line;
}

const std::optional<TRA>& StockLines::transaction(const Text<2>& code)
{
    return remembered(transactions_, code, [&] {
        return as_step(StockStep::read_transactions, [&] {
            // Stored codes are compared in upper case, so "ab" and "AB" both match "AB"; the
            // ordering settles which one is taken.
            return db::first<TRA>("WHERE COMPANIA = ? AND UPPER(TRANS) = ? ORDER BY TRANS", GLO.CIAUSR, code);
        });
    });
}

double StockLines::unit_cost(const MVM& line, const StockRoute& route)
{
    return remembered(costs_, {line.ARTICULO, line.ANO, line.MES}, [&] {
        dicta::StockLine PCTO = route.dimensions.PCTO();
        PCTO.IDTERCERO = line.IDTERCERO;
        as_step(StockStep::read_stock, [&] { treno::VEREXIST(line.BODEGA, line.ARTICULO, line.ANO, line.MES, PCTO); });
        // VEREXIST leaves its answer in the shared SAI buffer, to be read before another call can
        // refill it.
        const SAI& stock = dicta::buffer<SAI>();
        // A COSTO of 0 with a COSTO_I of 12.5 gives 12.5.
        return stock.COSTO > 0 ? stock.COSTO : stock.COSTO_I;
    });
}

} // namespace zolta::ledger
