#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/db/db.h"

namespace zolta::bench {

/// Whether a statement makes something durable: it ends a transaction, or it writes outside one.
bool commits(std::string_view statement, bool in_transaction);

/// A connection that goes straight to the engine, past everything of ours, with the durability that ours has.
///
/// Statements are queued and then sent together: on PostgreSQL in one round trip, each result checked.
class BareConnection {
public:
    using Row = std::vector<Value>;

    static std::unique_ptr<BareConnection> to(const std::string& address);
    virtual ~BareConnection() = default;

    /// `statement` is prepared the first time. Its marks are $1, $2 ..., and first appear in that order.
    void queue(std::string statement, std::vector<Value> values = {});

    /// Sends what is queued, and gives the rows of each statement.
    std::vector<std::vector<Row>> send_all();
    /// The same, with the rows of the last statement only.
    std::vector<Row> send()
    {
        auto rows = send_all();
        return rows.empty() ? std::vector<Row>{} : std::move(rows.back());
    }

    /// Sends `statement` with what is queued before it.
    std::vector<Row> run(std::string statement, std::vector<Value> values = {})
    {
        queue(std::move(statement), std::move(values));
        return send();
    }

    int commits_made() const { return commits_; }
    const db::Traffic& traffic() const { return traffic_; }

protected:
    struct Statement {
        std::string text;
        std::vector<Value> values;
    };

private:
    /// Whether statements sent together share a round trip: SQLite has no server, so each is a trip into the engine.
    virtual bool shares_trips() const = 0;
    virtual std::vector<std::vector<Row>> execute(const std::vector<Statement>& statements) = 0;

    std::vector<Statement> queued_;
    bool in_transaction_ = false;
    int commits_ = 0;
    db::Traffic traffic_;
};

} // namespace zolta::bench
