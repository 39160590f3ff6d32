#pragma once

#include "bare_connection.h"
#include "posting/books.h"

namespace zolta::bench {

/// The tests' club with its ledger, on a database of its own that goes with it, and the means to fill it in bulk.
/// Several may stand at once, so that the two sides of a ratio can take turns.
///
/// Its desk is open, discharges stock at the closing and bills a member's credit there. It has 1,000 members, and 100
/// articles at 3,000 with stock.
class Stage : public support::Books {
public:
    Stage();

    /// Makes this the database that procedures work on.
    void enter();

    /// Brings the number of articles up to `total`.
    void stock_articles(int total);

    struct Sales {
        int count;
        std::string_view state;
        int items = 3;
        int members = 1000;   // how many they are spread over
        int credit_every = 0; // one document in so many is paid on a member's credit, the others in cash and by card
    };
    /// Today's documents, each with one payment.
    void add_sales(const Sales& sales);
    void remove_sales();

    /// Earlier openings of 1,000 documents each, of an item and a payment: closed, discharged and posted.
    void add_history(int documents);

    /// Leaves freshly written tables as the engine itself would have them after a while.
    static void settle(std::initializer_list<const char*> tables);

    std::unique_ptr<BareConnection> bare_connection() const { return BareConnection::to(database); }

    using Books::database;
    using Books::folder;
    using Books::on_postgresql;
    using Books::set_desk;
    using Books::user;

private:
    void TestBody() override {}
    void add_documents(Date date, const Sales& sales);

    int articles_ = 0, documents_ = 0;
};

} // namespace zolta::bench
