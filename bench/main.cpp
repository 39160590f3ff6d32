// The benchmark: a line for each case, with its two figures, their ratio, its bound, and "ok" or "over".
#include <cstdio>
#include <iostream>

#include "cases.h"

namespace zolta::bench {
namespace {

constexpr auto usage = R"(Usage: scripts/bench [--database postgresql://...] [NAME]

Measures every case, or those whose name begins with NAME, on SQLite or on the PostgreSQL database at that address.
There it works only in schemas of its own, named test_..., and drops them when it is done.
Exits with 1 when a case is over its bound, and with 2 when one could not be measured.
)";

enum Exit { ok, over, failed };

/// Time is bounded as a ratio, memory as an excess, and growth as the product's own, beyond its floor's, as a share of
/// the product's time.
enum class Measure { time, memory, growth };

struct Case {
    std::string_view name;
    std::function<Figures()> measure;
    double bound;
    Measure of = Measure::time;
    bool is_beside_history = false;
};

std::vector<Case> all_cases(OldClub& old)
{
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

Exit run(const Case& each)
try {
    const Figures figures = each.measure();
    expect(!testing::UnitTest::GetInstance()->Failed(), "the scripted user");

    const double result = each.of == Measure::time     ? figures.ratio()
                          : each.of == Measure::memory ? figures.excess()
                                                       : figures.own_growth.value();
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
    std::fflush(stdout);
    return result <= each.bound ? ok : over;
} catch (const std::exception& error) {
    std::cerr << each.name << ": " << error.what() << '\n';
    return failed;
}

Exit run_named(std::string_view name)
{
    OldClub old;
    std::optional<Exit> worst;
    for (const Case& each : all_cases(old)) {
        if (!each.name.starts_with(name))
            continue;
        if (!each.is_beside_history)
            old.leave();
        worst = std::max(worst.value_or(ok), run(each));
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
    unsetenv("ZOLTA_TEST_SERVER");
    if (const auto option = std::ranges::find(arguments, "--database"); arguments.end() - option >= 2 &&
                                                                        option[1].starts_with("postgres") &&
                                                                        option[1].find("://") != std::string::npos) {
        setenv("ZOLTA_TEST_SERVER", option[1].c_str(), true);
        arguments.erase(option, option + 2);
    }
    if (!arguments.empty() && arguments.front() == "--seller")
        return zolta::support::run_beside_windows([&] {
            return zolta::bench::sell_as_workstation({arguments.begin() + 1, arguments.end()});
        });
    if (arguments.size() > 1) {
        std::cerr << zolta::bench::usage;
        return zolta::bench::failed;
    }
    return zolta::support::run_beside_windows(
        [&] { return zolta::bench::run_named(arguments.empty() ? "" : arguments.front()); });
}
