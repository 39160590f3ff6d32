#pragma once

#include "platform/dicta.h"

namespace zolta::ledger {

/// What a stock update was doing when the database refused.
enum class StockStep {
    any,
    read_transactions,
    read_stock,
    insert_header,
    insert_line,
    number_item,
    delete_line,
    delete_header
};

struct StockRefusal {
    StockStep step;
    db::Error error;
};

/// Runs `action`, and tells in what it throws which step was refused. A refusal that is not the step's own passes as
/// it is.
template <class Action>
auto as_step(StockStep step, Action action)
{
    try {
        return action();
    } catch (const db::Error& error) {
        if (!error.is_the_steps_own())
            throw;
        throw StockRefusal{step, error};
    }
}

/// What went wrong in one stock update, and how it is told.
class StockProblems {
public:
    enum class Manner {
        logged,
        shown // a refused statement in a message; what is not defined is passed over
    };

    StockProblems(Manner manner, const FACJ& document) : manner_{manner}, document_{document} {}

    /// The item that the next problem is about.
    void concern(const FAIJ& item);

    /// Something is not defined. The update goes on, to find all that is missing.
    void add(std::string_view line);

    /// The update cannot go on.
    void add(const StockRefusal& refusal);
    void add_shown() { fail(); }

    bool any() const { return culprit_.has_value(); }

    /// Ends the log of an update that had problems.
    void conclude() const;

private:
    std::string line_for(const StockRefusal& refusal) const;
    void fail();

    Manner manner_;
    const FACJ& document_;
    int item_number_ = 0;
    Text<16> article_;
    std::optional<Text<16>> culprit_; // the article of the first problem
};

} // namespace zolta::ledger
