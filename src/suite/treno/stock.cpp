#include <algorithm>

#include "platform/treno.h"

namespace zolta::treno {
namespace {

constexpr auto stock_recipe = "I";
constexpr std::uint8_t reversal = 3;

std::string_view or_working(std::string_view given, std::string_view working)
{
    return clip(given).empty() ? working : given;
}

/// An article of a warehouse, in one period.
struct Stock {
    std::string_view warehouse, article, year, month;

    /// Its rows whose period stands in this relation to ours.
    db::Sql rows(std::string_view relation) const
    {
        return {concat("WHERE COMPANIA = ? AND BODEGA = ? AND ARTICULO = ? AND (ANO, MES) ", relation, " (?, ?)"),
                GLO.CIAUSR,
                warehouse,
                article,
                year,
                month};
    }

    /// The period's row, or the one that it would start with.
    SAI row() const
    {
        const auto found = db::select<SAI>(rows("<=") + db::Sql{"ORDER BY ANO DESC, MES DESC LIMIT 1"});
        const SAI latest = found.empty() ? SAI{} : found.front();
        if (latest.ANO == year && latest.MES == month)
            return latest;
        const double cost = latest.COSTO > 0 ? latest.COSTO : latest.COSTO_I;
        return {.COMPANIA = GLO.CIAUSR,
                .BODEGA = warehouse,
                .ANO = year,
                .MES = month,
                .ARTICULO = article,
                .Q_INICIAL = latest.EXIST,
                .EXIST = latest.EXIST,
                .COSTO_I = cost,
                .COSTO = cost};
    }

    /// To the period and to those after it, which start where it ends. A period without a row starts with what the
    /// one before it ended with. Neither statement waits for the other's answer, so that inside a transaction both
    /// travel with whatever is sent next; the warehouse that the caller holds keeps the earlier period still.
    void add(double quantity) const
    {
        db::execute_held(std::vector<db::Sql>{
            db::Sql{"INSERT INTO SAI (COMPANIA, BODEGA, ANO, MES, ARTICULO, Q_INICIAL, EXIST, COSTO_I, COSTO) "
                    "SELECT ?, ?, ?, ?, ?, COALESCE(LATEST.EXIST, 0), COALESCE(LATEST.EXIST, 0), "
                    "COALESCE(LATEST.COST, 0), COALESCE(LATEST.COST, 0) FROM (SELECT 1 AS ONE) START LEFT JOIN "
                    "(SELECT EXIST, CASE WHEN COSTO > 0 THEN COSTO ELSE COSTO_I END AS COST FROM SAI",
                    GLO.CIAUSR, warehouse, year, month, article} +
                rows("<") +
                db::Sql{"ORDER BY ANO DESC, MES DESC LIMIT 1) LATEST ON 1 = 1 WHERE NOT EXISTS (SELECT 1 FROM SAI"} +
                rows("=") + db::Sql{") ON CONFLICT DO NOTHING"},
            db::Sql{"UPDATE SAI SET Q_INICIAL = Q_INICIAL + CASE WHEN (ANO, MES) > (?, ?) THEN ? ELSE 0 END, "
                    "EXIST = EXIST + ?",
                    year, month, quantity, quantity} +
                rows(">=")});
    }
};

/// `path` leads from the top of the tree to the article whose components are added, `batches` times its recipe.
void add_components(std::vector<Text<16>> path, double batches)
{
    for (const POCI& part : db::select<POCI>("WHERE COMPANIA = ? AND BODEGA = ? AND ARTICULO = ? AND TIPO = ? "
                                             "ORDER BY ARTICULOP",
                                             GLO.CIAUSR, GLO.BODEGA, path.back(), stock_recipe)) {
        if (std::ranges::count(path, part.ARTICULOP) > 0)
            continue; // nothing is made of itself
        const double quantity = part.CANTIDAD * batches;
        GLO.QPOCI.push_back({part.ARTICULOP, static_cast<int>(path.size()), quantity});

        const double yield = db::find_or_blank<POCO>(GLO.CIAUSR, GLO.BODEGA, part.ARTICULOP, stock_recipe).CANTIDAD;
        path.push_back(part.ARTICULOP);
        add_components(path, yield > 0 ? quantity / yield : quantity);
        path.pop_back();
    }
}

} // namespace

double VEREXIST(std::string_view warehouse, std::string_view article, std::string_view year, std::string_view month,
                const dicta::StockLine&)
{
    return (dicta::buffer<SAI>() = Stock{or_working(warehouse, GLO.BODEGA), article, year, month}.row()).EXIST;
}

void SALDOARTAB(std::uint8_t operation, const dicta::StockLine&, std::string_view warehouse, std::string_view year,
                std::string_view month)
{
    const MVM& line = dicta::buffer<MVM>();
    const int direction = alike(line.DB_CR, "DB") ? 1 : alike(line.DB_CR, "CR") ? -1 : 0;
    const Stock stock{or_working(warehouse, GLO.BODEGA), line.ARTICULO, or_working(year, GLO.ANO),
                      or_working(month, GLO.MES)};
    stock.add(line.Q_MVMES * (operation == reversal ? -direction : direction));
}

void OBSCTREEART(std::string_view article) { add_components({article}, 1); }

} // namespace zolta::treno
