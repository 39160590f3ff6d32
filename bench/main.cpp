// The benchmark: a line for each case, with its two figures, their ratio, its bound, and "ok" or "over".
#include <array>
#include <cstdio>
#include <iostream>

#include "cases.h"
#include "figures_file.h"

namespace zolta::bench {
namespace {

constexpr auto usage = R"(Usage: scripts/bench [--system-allocator] [--database postgresql://...] [NAME]

Measures every case, or those whose name begins with NAME, on SQLite or on the PostgreSQL database at that address.
There it works only in schemas of its own, named test_..., and drops them when it is done.
Each case's line replaces its line in docs/benchmark-sqlite.md or docs/benchmark-postgresql.md.
Exits with 1 when a case is over its bound, and with 2 when one could not be measured.
)";

// These are the process's exit statuses and rise with severity: `run_named` keeps the greatest, so
// a case that could not be measured outweighs one over its bound.
enum Exit { ok, over, failed };

/// Time is bounded as a ratio, memory as an excess, and growth as the product's own, beyond its floor's, as a share of
/// the product's time.
enum class Measure { time, memory, growth };

struct Case {
    // Printed through `data()` as a C string, so it must view text that ends in a null, as the
    // literals of `all_cases` do.
    std::string_view name;
    std::function<Figures()> measure;
    double bound;
    Measure of = Measure::time;
    bool is_beside_history = false;
};

// The first four cases hold `old` by reference, so it must outlive the vector.
std::vector<Case> all_cases(OldClub& old)
{
    // The cases beside the history stand first, because `run_named` calls `old.leave()` before
    // each of the others: one placed further down would run after that call.
    return {{"balance-history", [&] { return balance_history(old); }, 1.1, Measure::time, true},
            {"balance-floor", [&] { return balance_floor(old); }, 2, Measure::time, true},
            {"sale-history", [&] { return sale_history(old); }, 1.25, Measure::time, true},
            {"list-history", [&] { return list_history(old); }, 1.5, Measure::time, true},
            {"closing-floor", closing_floor, 3},
            {"closing-growth", closing_growth, 0.1, Measure::growth},
            {"closing-scale", closing_scale, 0.1, Measure::growth},
            {"posting-floor", posting_floor, 2.5},
            {"posting-growth", posting_growth, 0.1, Measure::growth},
            {"generation-growth", generation_growth, 0.1, Measure::growth},
            {"report-memory", report_memory, 100, Measure::memory},
            {"sale-concurrency", sale_concurrency, 1.0 / 6},
            {"completion-day", completion_day, 1.1}};
}

/// What a line of the console says, in the cells of a line of the figures' file.
std::vector<std::string> cells_of(const Case& each, const Figures& figures, double result)
{
    const auto printed = [](const char* picture, double figure) {
        std::array<char, 32> text{};
        std::snprintf(text.data(), text.size(), picture, figure);
        return std::string{text.data()};
    };
    const bool is_memory = each.of == Measure::memory, is_growth = each.of == Measure::growth;
    const char* side = is_memory ? "%.1f MB" : is_growth ? "%+.1f ms" : "%.2f ms";
    // Only what is printed is rounded, not the verdict: a ratio of 1.104 under a bound of 1.1
    // reads "1.10" and "1.1", yet is "over".
    return {printed(side, figures.measured), printed(side, figures.against),
            printed(is_memory   ? "%+.0f MB"
                    : is_growth ? "%+.3f"
                                : "%.2f",
                    result),
            printed(is_memory ? "%+g MB" : "%g", each.bound), result <= each.bound ? "ok" : "over"};
}

std::string details_of(const Figures& figures)
{
    std::string details = figures.times;
    if (const auto& sent = figures.sent) {
        std::array<char, 128> text{};
        std::snprintf(text.data(), text.size(),
                      "each: ours %.2f statements in %.2f round trips, its floor %.2f in %.2f", sent->first.statements,
                      sent->first.trips, sent->second.statements, sent->second.trips);
        details += (details.empty() ? "" : "; ") + std::string{text.data()};
    }
    return details;
}

// The handler covers the whole body, so a failed `expect`, or a growth case without its
// `own_growth`, costs that case alone: it is told on the error stream, and `run_named` goes on
// with the next.
Exit run(const Case& each, const std::optional<FiguresFile>& figures_file, const std::vector<std::string_view>& rows)
try {
    const Figures figures = each.measure();
    // GoogleTest by default notes a failed expectation without throwing, so it is asked here,
    // before a figure from a run that went wrong can be printed or recorded.
    expect(!testing::UnitTest::GetInstance()->Failed(), "the scripted user");

    const double result = each.of == Measure::time     ? figures.ratio()
                          : each.of == Measure::memory ? figures.excess()
                                                       : figures.own_growth.value();
    // The three pictures take the same arguments in the same order: the name, four doubles and the
    // verdict. One that differed would make `printf` misread them.
    const char* line = each.of == Measure::time     ? "%-18s %9.2f ms %9.2f ms %9.2f %9g  %s\n"
                       : each.of == Measure::memory ? "%-18s %9.1f MB %9.1f MB %+6.0f MB %+6g MB  %s\n"
                                                    : "%-18s %+9.1f ms %+9.1f ms %+9.3f %9g  %s\n";
    std::printf(line, each.name.data(), figures.measured, figures.against, result, each.bound,
                result <= each.bound ? "ok" : "over");
    if (!figures.times.empty())
        std::printf("%-18s %s\n", "", figures.times.c_str());
    if (const auto& sent = figures.sent)
        std::printf("%-18s each: ours %.2f statements in %.2f round trips, its floor %.2f in %.2f\n", "",
                    sent->first.statements, sent->first.trips, sent->second.statements, sent->second.trips);
    // The C library holds back output to a file or a pipe, and a case may take minutes: flushed,
    // its line shows once the case is done, and in step with the errors on `std::cerr`.
    std::fflush(stdout);
    if (figures_file)
        figures_file->record(each.name, cells_of(each, figures, result), details_of(figures), rows);
    return result <= each.bound ? ok : over;
} catch (const std::exception& error) {
    std::cerr << each.name << ": " << error.what() << '\n';
    return failed;
}

// The name is matched as a prefix: "closing" runs closing-floor, closing-growth and closing-scale,
// and an empty one runs every case.
Exit run_named(std::string_view name, const std::optional<FiguresFile>& figures_file)
{
    OldClub old;
    const std::vector<Case> cases = all_cases(old);
    std::vector<std::string_view> rows;
    for (const Case& each : cases)
        rows.push_back(each.name);

    // Stays empty when no case matched, which is thereby told apart from a run where all is well:
    // the usage is printed and the status is 2.
    std::optional<Exit> worst;
    for (const Case& each : cases) {
        if (!each.name.starts_with(name))
            continue;
        if (!each.is_beside_history)
            old.leave();
        worst = std::max(worst.value_or(ok), run(each, figures_file, rows));
    }
    if (!worst)
        std::cerr << usage;
    return worst.value_or(failed);
}

} // namespace

void expect(bool done, std::string_view job)
{
    if (!done)
        throw std::runtime_error{concat(job, " did not go as it should")};
}

} // namespace zolta::bench

int main(int count, char** given)
{
    std::vector<std::string> arguments(given + 1, given + count);
    // An inherited variable would otherwise choose the database, and the label of the recorded
    // figures, without the option being given.
    unsetenv("ZOLTA_TEST_SERVER");
    // An address of another form leaves both words among the arguments, where more than one ends
    // in the usage and status 2.
    if (const auto option = std::ranges::find(arguments, "--database"); arguments.end() - option >= 2 &&
                                                                        option[1].starts_with("postgres") &&
                                                                        option[1].find("://") != std::string::npos) {
        setenv("ZOLTA_TEST_SERVER", option[1].c_str(), true);
        arguments.erase(option, option + 2);
    }
    // Takes an option and its value out of `arguments`, so that only a case's name or the seller's
    // own words remain. The value is copied before `erase` destroys it. An option that stands
    // last, without a value, stays where it is.
    const auto take = [&](std::string_view name) -> std::optional<std::string> {
        const auto option = std::ranges::find(arguments, name);
        if (arguments.end() - option < 2)
            return std::nullopt;
        std::string value = option[1];
        arguments.erase(option, option + 2);
        return value;
    };
    std::optional<zolta::bench::FiguresFile> figures_file;
    // The label reads the variable that `--database` sets, so this has to follow it. `--commit` is
    // taken only beside `--record`.
    if (const auto path = take("--record"))
        figures_file = {*path,
                        zolta::concat(getenv("ZOLTA_TEST_SERVER") ? "PostgreSQL" : "SQLite",
                                      ZOLTA_MIMALLOC ? "" : ", with the C library's allocator"),
                        take("--commit").value_or("?")};
    // Comes before the arguments are counted, since the seller may be given more than one.
    if (!arguments.empty() && arguments.front() == "--seller")
        return zolta::support::run_beside_windows([&] {
            return zolta::bench::sell_as_workstation({arguments.begin() + 1, arguments.end()});
        });
    if (arguments.size() > 1) {
        std::cerr << zolta::bench::usage;
        return zolta::bench::failed;
    }
    return zolta::support::run_beside_windows(
        [&] { return zolta::bench::run_named(arguments.empty() ? "" : arguments.front(), figures_file); });
}
