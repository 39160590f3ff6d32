#pragma once

#include "ledger/stock_lines.h"

namespace ledger {

/// Keeps the stock of the working warehouse in step with the article items of a desk's documents. Whether it is the
/// desk's moment to do so (CDJ.IND_BALANCEO) is for the caller to say.
///
/// Each call is a transaction, or a savepoint of the caller's. After a problem or a refused statement it is undone
/// alone, says why in the operation log and answers false. Only a busy `db::Error` is thrown.
///
/// A run keeps the articles, recipes, routes and costs that it has looked up: use one for all of a closing.
class StockRun {
public:
    explicit StockRun(const CDJ& desk) : lines_{desk} {}

    /// Moves the items that have no movement yet, and writes its numbers into them.
    bool discharge(const FACJ& document);
    bool discharge(const FACJ& document, const FAIJ& item);

    /// For an item that was changed: its earlier movement goes back first.
    bool discharge_again(const FACJ& document, const FAIJ& item);

    /// For an item that is deleted, before or after its row goes. A movement that the parts of a split bill share
    /// stays for as long as another item carries it.
    bool take_back(const FACJ& document, const FAIJ& item);

    /// The same for an item of a document that is being annulled, whose other items keep no movement.
    bool annul(const FACJ& document, const FAIJ& item);

private:
    StockLines lines_;
};

} // namespace ledger
