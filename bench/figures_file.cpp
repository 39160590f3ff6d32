/*
 * Rewrites a Markdown table of benchmark figures, in which one call changes one line. `record`
 * reads the old lines into a map under their first cell, puts the new line in, and writes the
 * whole file again in the order it is given.
 */
#include "figures_file.h"

#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace zolta::bench {
namespace {

constexpr std::string_view heading = "| Row | Measured | Against | Result | Bound | | Run on | Commit | Details |\n"
                                     "|---|--:|--:|--:|--:|---|---|---|---|\n";

std::string first_cell(std::string_view row) { return "| `" + std::string{row} + "` |"; }

/// The lines that the file has now, by their first cell.
std::map<std::string, std::string, std::less<>> lines_in(const std::string& path)
{
    // The heading has no backtick and is left out. A file that does not exist yet gives no lines.
    std::map<std::string, std::string, std::less<>> lines;
    std::ifstream file{path};
    for (std::string line; std::getline(file, line);)
        if (line.starts_with("| `"))
            lines[line.substr(0, line.find("` |") + 3)] = line;
    return lines;
}

std::string today()
{
    const std::time_t now = std::time(nullptr);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", std::gmtime(&now));
    return text;
}

} // namespace

void FiguresFile::record(std::string_view row, const std::vector<std::string>& figures, const std::string& details,
                         const std::vector<std::string_view>& rows) const
{
    auto lines = lines_in(path);
    std::vector<std::string> cells = figures;
    // The heading has nine columns: the row's name, five cells that `figures` must bring, and
    // these three.
    cells.insert(cells.end(), {today(), commit, details});
    std::string line = first_cell(row);
    for (const std::string& cell : cells)
        line += " " + cell + " |";
    lines[first_cell(row)] = line;

    std::ostringstream text;
    text << "# The benchmark's figures on " << engine << "\n\n"
         << "`scripts/bench` writes this file: a run replaces the lines of the rows that it measured, so that each "
            "line\n"
            "tells when and on which commit its row was last measured. [benchmark.md](benchmark.md) tells how.\n\n"
         << heading;
    // A line whose row is not in `rows` is dropped.
    for (const std::string_view each : rows)
        if (const auto found = lines.find(first_cell(each)); found != lines.end())
            text << found->second << '\n';

    std::ofstream file{path, std::ios::trunc};
    file << text.str();
    // Flushed here because the destructor would hide a failed write.
    if (!file.flush())
        throw std::runtime_error{"cannot write " + path};
}

} // namespace zolta::bench
