#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/values/values.h"

namespace bench {

/// Whether a statement makes something durable: it ends a transaction, or it writes outside one.
bool commits(std::string_view statement, bool in_transaction);

/// A connection that goes straight to the engine, past everything of ours, with the durability that ours has.
class BareConnection {
public:
    using Row = std::vector<Value>;

    static std::unique_ptr<BareConnection> to(const std::string& address);
    virtual ~BareConnection() = default;

    /// `statement` is a literal, prepared the first time. Its marks are $1, $2 ..., and first appear in that order.
    std::vector<Row> run(const char* statement, std::initializer_list<Value> values = {})
    {
        commits_ += commits(statement, in_transaction());
        return execute(statement, values);
    }

    int commits_made() const { return commits_; }

private:
    virtual std::vector<Row> execute(const char* statement, std::initializer_list<Value> values) = 0;
    virtual bool in_transaction() const = 0;

    int commits_ = 0;
};

} // namespace bench
