#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "bare_connection.h"

namespace zolta::bench {

/// The two sides of a row, in milliseconds or in megabytes.
struct Figures {
    double measured = 0, against = 0;

    /// What a side sent to its database for each document, or each balance.
    struct Sent {
        double statements = 0, trips = 0;
    };
    std::optional<std::pair<Sent, Sent>> sent{}; // where the row counts them

    /// A growth row's two sides are how much longer the last tenth of the documents took than the first. What decides
    /// is the product's growth beyond its floor's, as a share of the product's time.
    std::optional<double> own_growth{};
    std::string times{}; // that they come from, as they are printed

    /// Where each round's two sides were taken together: the median of the rounds' own ratios.
    std::optional<double> paired_ratio{};

    double ratio() const { return paired_ratio.value_or(measured / against); }
    double excess() const { return measured - against; }
};

/// Prepares what it needs, and gives one figure.
using Trial = std::function<double()>;

double milliseconds(const std::function<void()>& work);

/// The most that the process holds in memory during `work`.
double peak_megabytes(const std::function<void()>& work);

/// While it lasts, the allocator gives freed memory back to the system at once rather than after a while, so that a
/// peak of the process's memory tells what the work held, and not what earlier work left.
class FreedAtOnce {
public:
    FreedAtOnce();
    ~FreedAtOnce();
    FreedAtOnce(const FreedAtOnce&) = delete;
    FreedAtOnce& operator=(const FreedAtOnce&) = delete;

private:
    long spans_ = 0, segments_ = 0; // the delays that it found
};

double median_of(std::vector<double> figures);
/// The mean of the middle half of four or more figures, and the median of fewer.
double middle_mean(std::vector<double> figures);
double median(int trials, const Trial& trial);

/// The middle means of two trials that take turns, so that whatever else the machine is doing weighs on both alike.
Figures in_turns(int rounds, const Trial& measured, const Trial& against);

/// The same, for sides that each open a connection of their own in every round. On PostgreSQL a new connection runs at
/// one of two paces for as long as it lasts, which a round's two sides may meet alike or not: the ratio is then the
/// median of the rounds' own, where rounds of unlike paces fall as often on either side, and the middle means' ratio
/// is told beside it.
Figures in_pairs(int rounds, const Trial& measured, const Trial& against);

/// What a side sends, and for how many documents or balances.
class Tally {
public:
    void add(const db::Traffic& traffic, long units)
    {
        sent_ = {sent_.statements + traffic.statements, sent_.trips + traffic.trips};
        units_ += units;
    }
    Figures::Sent per_unit() const;

private:
    db::Traffic sent_;
    long units_ = 0;
};

/// What the product has sent from this thread and from the windows' own.
db::Traffic product_traffic();

/// Times a procedure and its floor, and throws unless all the runs that it sees make the same number of commits and
/// leave the same rows in the open database.
class Referee {
public:
    /// It looks at the tables named, or with none at all of them.
    explicit Referee(std::vector<std::string> tables = {}) : tables_{std::move(tables)} {}

    /// `on_statement` is told of each of the procedure's statements, before it runs, on the thread that runs it, and
    /// of how many commits the procedure has made.
    double watch(const Trial& procedure, std::function<void(int commits)> on_statement = {});
    double watch(BareConnection& connection, const Trial& floor);

private:
    void compare(int commits);

    std::vector<std::string> tables_;
    std::optional<int> commits_;
    std::map<std::string, std::size_t> digests_;
};

} // namespace zolta::bench
