/*
 * Works out what an item gets from its desk and document: the price list, the price, a first
 * quantity and the stock that limits it. The document's class picks the side, income using
 * TIPOLISTAV and LISTAV and any other class TIPOLISTAC and LISTAC. For stock, the article's
 * process routes are held against the desk's own route before TRENO is asked for the balance.
 */
#include "lines/articles.h"

#include <algorithm>

#include "frame/codes.h"
#include "ledger/stock_routes.h"
#include "platform/treno.h"
#include "runtime/values/picture.h"

namespace zolta::lines {
namespace {

/// The dimensions that tell one desk's stock from another's.
std::string place_of(const ledger::StockRoute& route)
{
    const ledger::StockDimensions& at = route.dimensions;
    // GRUPO and SUBGRUPO are left out because a desk route has neither; a rule that names one
    // could otherwise not match.
    return upper(concat(at.UBICACION, at.AREA, at.CCOSTO, at.DPTO, at.SECCION, at.SUCURSAL));
}

} // namespace

std::optional<int> fixed_price_list(const CDJ& desk, const FACJ& document)
{
    const bool sells = alike(document.CLASE_FAC, document_class::income);
    if (!alike(sells ? desk.TIPOLISTAV : desk.TIPOLISTAC, "F"))
        return std::nullopt;
    return sells ? desk.LISTAV : desk.LISTAC;
}

bool is_in_list(const RLP& price, std::optional<int> list) { return !list || to_number(price.LISTA_PRECIOS) == *list; }

std::optional<RLP> price_of(std::string_view article, std::optional<int> preferred_list)
{
    const auto prices = db::select<RLP>(
        "WHERE COMPANIA = ? AND BODEGA = ? AND CODIGO_USO = 'Articulo' AND CODIGO_ITEM = ? ORDER BY CNSRLP", GLO.CIAUSR,
        GLO.BODEGA, article);
    if (prices.empty())
        return std::nullopt;
    // If the preferred list is 2 and the article has prices in 1 and 3, the first by CNSRLP is
    // returned. The same one comes back when no list is preferred.
    const auto preferred =
        std::ranges::find_if(prices, [&](const RLP& each) { return is_in_list(each, preferred_list); });
    return preferred != prices.end() ? *preferred : prices.front();
}

double starting_quantity(const FAIJ& item)
{
    if (item.Q_FACTURA > 0)
        return item.Q_FACTURA;
    const double of_recipe = db::find_or_blank<POCO>(GLO.CIAUSR, GLO.BODEGA, item.ARTICULO, "I").CANTIDAD;
    // From 0, a recipe for 6 gives 6 and no recipe gives 1; a quantity of -3 without a recipe
    // stays -3.
    return of_recipe > 0 ? of_recipe : item.Q_FACTURA == 0 ? 1 : item.Q_FACTURA;
}

std::optional<double> available_stock(const CDJ& desk, const FACJ& document, std::string_view article)
{
    const ledger::StockRoute route = ledger::desk_route(desk, document);
    const auto serves_desk = [&](const ledger::StockRoute& own) {
        return own.TRANS == route.TRANS && place_of(own) == place_of(route);
    };
    const auto processes = ledger::find_processes(desk, article, article);
    // A refused search does not lift the limit: the desk's own transaction then decides.
    if (processes && std::ranges::any_of(processes->routes, serves_desk))
        return std::nullopt;
    if (to_number(db::find_or_blank<TRA>(GLO.CIAUSR, route.TRANS).CTL_EXIST) == 0)
        return std::nullopt;
    // The period is that of the document's F_EMISION, not of the day of the check.
    return treno::VEREXIST(GLO.BODEGA, article, concat(document.F_EMISION.year()),
                           format(document.F_EMISION.month(), "n02"), route.dimensions.PCTO());
}

} // namespace zolta::lines
