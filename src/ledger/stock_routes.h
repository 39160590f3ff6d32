// Under which inventory transactions and dimensions a desk moves an article.
#pragma once

#include <set>

#include "platform/dicta.h"

namespace zolta::ledger {

struct StockDimensions {
    Text<20> UBICACION{}, CCOSTO{}, AREA{}, DPTO{}, GRUPO{}, SUBGRUPO{}, SECCION{}, SUCURSAL{}, PROYECTO{};

    /// As TRENO's stock routines take them.
    dicta::StockLine PCTO() const;

    friend auto operator<=>(const StockDimensions&, const StockDimensions&) = default;
};

/// One way for an article to move. Each gets a movement line.
struct StockRoute {
    Text<2> TRANS{};
    StockDimensions dimensions{};

    friend auto operator<=>(const StockRoute&, const StockRoute&) = default;
};

/// What the processes of an article admit at a desk.
struct Processes {
    std::set<StockRoute> routes;     // those with one of the desk's two transactions
    std::set<StockDimensions> rules; // whatever their transactions
};

/// The processes of `article` in the working warehouse. When it is the item's own article, only those with a rule for
/// the desk's dimensions count; for a component of it, all do. Nothing after a refused statement, which was shown.
std::optional<Processes> find_processes(const CDJ& desk, std::string_view article, std::string_view item_article,
                                        bool trace = false);

/// The desk's own transaction for the document's class, with the desk's dimensions: for an article without a route.
StockRoute desk_route(const CDJ& desk, const FACJ& document);

/// What `zolta::OBSCTRANS` found last on the calling thread. Each thread has its own, as it has its record buffers.
extern thread_local std::set<StockRoute> QPORP;
extern thread_local std::set<StockDimensions> QPORE;

} // namespace zolta::ledger
