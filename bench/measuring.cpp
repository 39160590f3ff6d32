/*
 * Turns repeated trials into the benchmark's figures, and checks that the two sides of a
 * comparison did the same work. The trials of two sides alternate, and their figures are reduced
 * to a median or a middle mean, so that a few odd rounds weigh little. A `Referee` wraps the runs:
 * the first that it sees sets the number of commits and a digest of each table, and later ones
 * must match. Both sides therefore have to share one `Referee`, and the database that a run worked
 * on must be open when it is compared.
 */
#include "measuring.h"

#if ZOLTA_MIMALLOC
#include <mimalloc.h>
#else
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <fstream>
#include <numeric>
#include <span>

#include "runtime/db/database.h"
#include "runtime/db/pages.h"
#include "runtime/db/transaction.h"
#include "runtime/values/number.h"
#include "suite/dicta/tables.h"

namespace zolta::bench {
namespace {

/// Of every column of every row, in the order of the table's key.
std::size_t digest_of(const db::Table& table)
{
    const db::Pages pages{table};
    // The order of rows and columns counts, and overflow merely wraps. `std::hash` need only agree
    // with itself within one execution, so digests are not to be kept for another.
    std::size_t digest = 0;
    // Reads up to 1000 rows at a time, going on from the last row of the page before, so that a
    // large table is never held whole.
    for (std::vector<Value> position;;) {
        const auto page = pages.read(db::Pages::Direction::forward, position, 1000);
        if (page.empty())
            return digest;
        for (const db::Table::Row& row : page)
            for (const db::Column& column : table.columns())
                digest = 31 * digest + std::hash<std::string>{}(table.field(column, row.get()).get().text());
        position = pages.position_of(page.back().get());
    }
}

} // namespace

double median_of(std::vector<double> figures)
{
    std::ranges::sort(figures);
    // The two indexes meet for an odd count: five figures give 2 and 2, four give 1 and 2. There
    // must be at least one figure.
    return (figures[(figures.size() - 1) / 2] + figures[figures.size() / 2]) / 2;
}

/// Where a machine's pace comes in two modes, which a round may meet either of, a median falls now in one, now in the
/// other, now between them.
double middle_mean(std::vector<double> figures)
{
    if (figures.size() < 4)
        return median_of(std::move(figures));
    std::ranges::sort(figures);
    // Rounded down, and dropped at each end: of nine figures two go at either end and five are
    // averaged, of five the middle three.
    const std::size_t quarter = figures.size() / 4;
    const auto middle = std::span{figures}.subspan(quarter, figures.size() - 2 * quarter);
    return std::accumulate(middle.begin(), middle.end(), 0.0) / static_cast<double>(middle.size());
}

double milliseconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>{std::chrono::steady_clock::now() - start}.count();
}

double peak_megabytes(const std::function<void()>& work)
{
    // Or what earlier work has freed, and the allocator keeps, would be used again unnoticed.
#if ZOLTA_MIMALLOC
    mi_collect(true);
#else
    malloc_trim(0);
#endif
    // Writing 5 there makes Linux reset the peak to what the process holds now. The flush sends it
    // before `work` begins, and lets a refusal show in the stream's state.
    if (!(std::ofstream{"/proc/self/clear_refs"} << "5" << std::flush))
        throw std::runtime_error{"the peak of the process's memory cannot be reset"};
    work();

    std::ifstream status{"/proc/self/status"};
    for (std::string word; status >> word && word != "VmHWM:";) {
    }
    double kibibytes = 0;
    status >> kibibytes;
    // The kernel's "kB" are of 1024 bytes, the result's megabytes of a million: 100000 reads as
    // 102.4.
    return kibibytes * 1024 / 1e6;
}

#if ZOLTA_MIMALLOC
// The options are the whole process's, so the delays found are kept for the destructor to put
// back.
FreedAtOnce::FreedAtOnce()
    : spans_{mi_option_get(mi_option_decommit_delay)}, segments_{mi_option_get(mi_option_segment_decommit_delay)}
{
    mi_option_set(mi_option_decommit_delay, 0);
    mi_option_set(mi_option_segment_decommit_delay, 0);
}

FreedAtOnce::~FreedAtOnce()
{
    mi_option_set(mi_option_decommit_delay, spans_);
    mi_option_set(mi_option_segment_decommit_delay, segments_);
}
#else
FreedAtOnce::FreedAtOnce() = default;
FreedAtOnce::~FreedAtOnce() = default;
#endif

double median(int trials, const Trial& trial)
{
    std::vector<double> figures(trials);
    std::ranges::generate(figures, trial);
    return median_of(figures);
}

Figures in_turns(int rounds, const Trial& measured, const Trial& against)
{
    std::vector<double> ones, others;
    for (int round = 0; round < rounds; ++round) {
        ones.push_back(measured());
        others.push_back(against());
    }
    return {middle_mean(ones), middle_mean(others)};
}

Figures in_pairs(int rounds, const Trial& measured, const Trial& against)
{
    std::vector<double> ones, others, ratios;
    for (int round = 0; round < rounds; ++round) {
        ones.push_back(measured());
        others.push_back(against());
        // A pace that both sides of a round share cancels out: 10 ms against 8 and 20 against 16
        // both give 1.25.
        ratios.push_back(ones.back() / others.back());
    }
    Figures figures{.measured = middle_mean(ones), .against = middle_mean(others), .paired_ratio = median_of(ratios)};
    figures.times = concat("the ratio is the median of ", rounds, " rounds' own; that of their middle means is ",
                           rounded(figures.measured / figures.against, 2));
    return figures;
}

Figures::Sent Tally::per_unit() const
{
    // With nothing counted yet, this gives zeros rather than a division by zero.
    const auto units = static_cast<double>(std::max(units_, 1L));
    return {static_cast<double>(sent_.statements) / units, static_cast<double>(sent_.trips) / units};
}

db::Traffic product_traffic() { return db::traffic(); } // of every thread's connection

double Referee::watch(const Trial& procedure, std::function<void(int commits)> on_statement)
{
    const auto made = std::make_shared<int>();
    // The count is raised before `on_statement` is told, so a commit about to run is already in
    // it.
    db::on_statement([made, on_statement = std::move(on_statement)](const db::Sql& statement) {
        *made += commits(statement.text, db::in_transaction());
        if (on_statement)
            on_statement(*made);
    });
    const double figure = procedure();
    // Taken off before `compare`, whose own reading of the tables is not the procedure's.
    db::on_statement({});
    compare(*made);
    return figure;
}

double Referee::watch(BareConnection& connection, const Trial& floor)
{
    const double figure = floor();
    // The count is the connection's own, so a floor that has already run on it can be checked with
    // a trial that does nothing, as `taking_turns` does.
    compare(connection.commits_made());
    return figure;
}

void Referee::compare(int commits)
{
    // On the first run the count is compared with itself, and then becomes the one to match.
    if (commits != commits_.value_or(commits))
        throw std::runtime_error{concat("the procedure and its floor make ", *commits_, " and ", commits, " commits")};
    commits_ = commits;

    for (const db::Table* table : dicta::tables()) {
        if (!tables_.empty() && std::ranges::count(tables_, table->name()) == 0)
            continue;
        const std::size_t digest = digest_of(*table);
        // `try_emplace` keeps the digest of the first run and gives it back on later ones, so each
        // run is compared with the first.
        if (digests_.try_emplace(table->name(), digest).first->second != digest)
            throw std::runtime_error{"the procedure and its floor leave different rows in " + table->name()};
    }
}

} // namespace zolta::bench
