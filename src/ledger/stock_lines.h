#pragma once

#include <map>

#include "frame/operation_log.h"
#include "ledger/stock_problems.h"
#include "ledger/stock_routes.h"

namespace zolta::ledger {

/// A movement line that is yet to be written.
struct PlannedLine {
    MVM line;
    const FAIJ* item;
    bool is_component; // otherwise it moves the item's own article, and the item gets its number
};

/// Works out the movement lines of a desk's items in the working warehouse. It writes nothing, and keeps what it has
/// looked up.
class StockLines {
public:
    explicit StockLines(const CDJ& desk) : desk_{desk} {}

    const CDJ& desk() const { return desk_; }

    struct Settings {
        std::optional<BDG> warehouse;
        bool trace;
        bool components_apart; // the trace names no item for a component's line
    };
    /// The first reading locks the warehouse. Workstations then move its stock in turn: a closing comes to the articles
    /// in the order of its documents, and a sale that held the next of them could be waiting for the last.
    const Settings& settings();
    /// Reads them without the lock, which the caller then takes before it moves anything.
    void read_settings_unlocked();

    template <class... Parts>
    void trace(const Parts&... parts)
    {
        if (settings().trace && !looking_up_)
            frame::log(parts...);
    }

    /// While it is on, the lines are only planned for what they need to look up, and nothing is traced.
    void look_up_only(bool on) { looking_up_ = on; }

    /// Adds a line for each route of each component of the item's article, and of the article itself.
    void plan(const FACJ& document, const FAIJ& item, std::vector<PlannedLine>& lines, StockProblems& problems);

private:
    struct Recipe {
        std::vector<dicta::Component> components;
        std::optional<double> yield; // the units that it is written for
    };

    std::vector<dicta::Component> articles_of(const FAIJ& item);
    const std::set<StockRoute>* routes_of(const Text<16>& article, const FAIJ& item);
    std::optional<MVM> line_for(const FACJ& document, const FAIJ& item, const dicta::Component& moved,
                                const StockRoute& route, StockProblems& problems);
    const std::optional<TRA>& transaction(const Text<2>& code);
    double unit_cost(const MVM& line, const StockRoute& route);

    CDJ desk_;
    std::optional<Settings> settings_;
    bool looking_up_ = false;
    std::map<Text<16>, Recipe> recipes_;
    std::map<std::pair<Text<16>, bool>, std::set<StockRoute>> routes_; // by article, and whether it is a component
    std::map<Text<16>, std::optional<ART>> articles_;
    std::map<Text<2>, std::optional<TRA>> transactions_;
    std::map<std::tuple<Text<16>, Text<4>, Text<2>>, double> costs_; // by article, year and month
};

} // namespace zolta::ledger
