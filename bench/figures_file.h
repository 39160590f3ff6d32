// The file that keeps the figures of each row as its last run left them, which the README links.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zolta::bench {

struct FiguresFile {
    std::string path;
    std::string engine; // "SQLite" or "PostgreSQL", and the allocator when it is not the programs' own
    std::string commit; // that the run measured

    /// Replaces the line of `row`, and keeps those of the other rows, in the order of `rows`. A row that has never run
    /// has no line.
    void record(std::string_view row, const std::vector<std::string>& figures, const std::string& details,
                const std::vector<std::string_view>& rows) const;
};

} // namespace zolta::bench
