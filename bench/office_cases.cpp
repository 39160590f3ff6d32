// The long runs, each on a new stage: they may grow only in step with their documents.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

#include "cases.h"
#include "floors.h"
#include "processor.h"

namespace zolta::bench {
namespace {

constexpr int very_many = 100'000, many = 10'000;

/// The time that the first and the last tenth of a run's documents took.
struct Tenths {
    double first = 0, last = 0;
};

/// A run of the product, and the stage that it starts from.
struct Run {
    void (*prepare)(Stage&, int documents);
    void (*perform)(Stage&);                         // what is timed
    void (*finish)(Stage&) = nullptr;                // what the user does next
    void (*floor)(BareConnection&, const Progress&); // leaves the same rows
    int passes = 1; // that its progress makes over the documents, or 0 where it commits each document
    int rounds = 5;
    bool on_one_processor = false; // for its timed part, with its floor, also on PostgreSQL
};

/// On SQLite, whose engine works on the benchmark's own threads, every long run's two sides run on one processor while
/// they are timed; on PostgreSQL, only where the run asks for it, with the server's processes for their connections.
/// A posting's sides each wait on a commit's round trip for every document, and how long depends on the processors that
/// the client's and the server's processes land on. A closing or a generation held so shares the processor between its
/// own threads and its server's, and reads as growing where it does not: on PostgreSQL they run where they land.
std::optional<OneProcessor> held_to_one(const Run& run)
{
    return run.on_one_processor || !Stage::on_postgresql() ? std::optional<OneProcessor>{std::in_place} : std::nullopt;
}

/// When a run's progress reached each hundredth, in milliseconds from the first that it was told of, less those that
/// it waited for the other side.
///
/// On SQLite, which works on the thread that calls it, these are milliseconds of that thread's processor time: each
/// commit waits for the disk, which the machine shares, and in the milliseconds that pass the last tenth of a posting
/// took from a third less to half as much again as its first, of the product as of its floor. On PostgreSQL the server
/// does the work, and these are the milliseconds that pass.
class Timeline {
public:
    Timeline() { GLO.TREG = 0; }

    /// On the thread of the run. A progress that starts again, on another pass, is not followed.
    void note(long hundredths)
    {
        while (std::ssize(reached_) <= hundredths)
            reached_.push_back(since_start());
    }

    void waiting(const std::function<void()>& wait)
    {
        const double before = clock();
        wait();
        waited_ += clock() - before;
    }

    /// The time that the first and the last tenth of its documents took, on a straight line through the hundredths of
    /// its passes over them, which weighs what the machine did meanwhile far less than two tenths alone would. The
    /// first and the last hundredth of a pass hold what it does once, and are left out.
    Tenths tenths(int passes) const
    {
        const int span = span_of(passes);
        std::vector<Point> points;
        for (int at = 1; at < span - 1; ++at) {
            double time = 0;
            for (int pass = 0; pass < passes; ++pass)
                time += hundredth(pass * span + at);
            points.push_back({at + 0.5, time});
        }
        return tenths_on(straight_line(points), span);
    }

    /// The same of a floor, which makes one pass, beside a product that makes `passes`. A floor runs at another pace
    /// beside each of them: on PostgreSQL its hundredths took 5 to 10% less time beside the closing's documents than
    /// beside its payments, and on SQLite half as much processor time again, as if its documents had grown that much
    /// more dear halfway. Alone, it takes as long for each half. So its line is drawn through the hundredths beside
    /// each pass of the product apart, as one slope at a level of its own for each, and their first and last are left
    /// out too.
    Tenths tenths_beside(int passes) const
    {
        const int span = span_of(passes);
        std::vector<Point> points;
        for (int pass = 0; pass < passes; ++pass)
            for (int at = 1; at < span - 1; ++at)
                points.push_back({pass * span + at + 0.5, hundredth(pass * span + at), pass});
        return tenths_on(straight_line(points), 100);
    }

private:
    double since_start()
    {
        const double now = clock() - waited_;
        start_ = start_.value_or(now);
        return now - *start_;
    }

    static double clock()
    {
        if (Stage::on_postgresql())
            return std::chrono::duration<double, std::milli>{std::chrono::steady_clock::now().time_since_epoch()}
                .count();
        timespec time{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_nsec) / 1e6;
    }

    /// A hundredth's middle, the time that it took, and the stretch of the run that it belongs to.
    struct Point {
        double at, time;
        int stretch = 0;
    };

    int span_of(int passes) const
    {
        expect(reached_.size() == 101, "the progress of the run");
        return 100 / passes;
    }

    double hundredth(int at) const { return reached_[at + 1] - reached_[at]; }

    /// On a line through a pass of `span` hundredths.
    static Tenths tenths_on(std::pair<double, double> line, int span)
    {
        const auto [intercept, slope] = line;
        const double tenth = span / 10.0; // hundredths of a pass in a tenth of its documents
        return {tenth * (intercept + slope * tenth / 2), tenth * (intercept + slope * (span - tenth / 2))};
    }

    /// Its intercept and slope: the median of the slopes between any two points of the same stretch, which a few slow
    /// moments do not tilt, and the line's median height over the points.
    static std::pair<double, double> straight_line(const std::vector<Point>& points)
    {
        std::vector<double> slopes, heights;
        for (auto one = points.begin(); one != points.end(); ++one)
            for (auto other = std::next(one); other != points.end(); ++other)
                if (other->stretch == one->stretch)
                    slopes.push_back((other->time - one->time) / (other->at - one->at));
        const double slope = median_of(slopes);
        for (const Point& point : points)
            heights.push_back(point.time - slope * point.at);
        return {median_of(heights), slope};
    }

    std::optional<double> start_;
    double waited_ = 0;
    std::vector<double> reached_;
};

/// A run of the product on a new stage, checked. `tally` counts what it sent.
double timed(const Run& run, int documents, Referee& referee, Tally& tally)
{
    Stage stage;
    run.prepare(stage, documents);
    const auto processor = held_to_one(run);
    return referee.watch([&] {
        const db::Traffic before = product_traffic();
        const double figure = milliseconds([&] { run.perform(stage); });
        tally.add(product_traffic() - before, documents);
        if (run.finish)
            run.finish(stage);
        return figure;
    });
}

/// The same of the floor.
double timed_floor(const Run& run, int documents, Referee& referee, Tally& tally)
{
    Stage stage;
    run.prepare(stage, documents);
    const auto connection = stage.bare_connection();
    const auto processor = held_to_one(run);
    const double figure = referee.watch(*connection, [&] { return milliseconds([&] { run.floor(*connection, {}); }); });
    tally.add(connection->traffic(), documents);
    return figure;
}

Figures against_floor(const Run& run)
{
    Referee referee;
    Tally ours, bare;
    Figures figures = in_turns(
        run.rounds, [&] { return timed(run, many, referee, ours); },
        [&] { return timed_floor(run, many, referee, bare); });
    figures.sent = {ours.per_unit(), bare.per_unit()};
    return figures;
}

/// The product and its floor, each on a thread of its own, take turns a hundredth of their progress at a time, so that
/// whatever the machine does meanwhile weighs on both alike.
class Turns {
public:
    /// The product has come so far: the floor may go as far, and the product waits until it has.
    void product_at(long hundredths, Timeline& timeline)
    {
        timeline.note(hundredths);
        std::unique_lock lock{mutex_};
        if (hundredths <= floor_at_ || floor_done_)
            return;
        allowed_ = std::max(allowed_, hundredths);
        changed_.notify_all();
        timeline.waiting([&] { changed_.wait(lock, [&] { return hundredths <= floor_at_ || floor_done_; }); });
    }

    /// The floor has come so far, and waits until the product has too.
    void floor_at(long hundredths, Timeline& timeline)
    {
        timeline.note(hundredths);
        std::unique_lock lock{mutex_};
        floor_at_ = hundredths;
        changed_.notify_all();
        timeline.waiting([&] { changed_.wait(lock, [&] { return hundredths <= allowed_; }); });
    }

    /// Whichever way a side ends, the other goes on alone.
    void product_done() { end(allowed_); }
    void floor_done() { end(floor_done_); }

private:
    template <typename Mark>
    void end(Mark& mark)
    {
        const std::scoped_lock lock{mutex_};
        if constexpr (std::is_same_v<Mark, bool>)
            mark = true;
        else
            mark = std::numeric_limits<long>::max();
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    long allowed_ = -1, floor_at_ = -1;
    bool floor_done_ = false;
};

/// The tenths of a run of the product and of its floor that take turns, each on a new stage and checked.
std::pair<Tenths, Tenths> taking_turns(const Run& run, int documents, Referee& referee)
{
    Stage bare;
    run.prepare(bare, documents);
    const auto connection = bare.bare_connection();
    Stage stage;
    run.prepare(stage, documents);
    stage.enter();

    const auto processor = held_to_one(run);
    Turns turns;
    Timeline product, floor;
    std::exception_ptr floor_failed;
    std::thread floor_run{[&] {
        try {
            run.floor(*connection, [&](std::size_t done, std::size_t of) {
                turns.floor_at(static_cast<long>(100 * done / of), floor);
            });
        } catch (...) {
            floor_failed = std::current_exception();
        }
        turns.floor_done();
    }};
    const auto progress = [&](int commits) {
        const long hundredths = run.passes == 0 ? 100L * commits / documents : GLO.TREG;
        turns.product_at(hundredths, product);
    };
    try {
        referee.watch(
            [&] {
                run.perform(stage);
                turns.product_done();
                if (run.finish)
                    run.finish(stage);
                return 0.0;
            },
            progress);
    } catch (...) {
        turns.product_done();
        floor_run.join();
        throw;
    }
    floor_run.join();
    if (floor_failed)
        std::rethrow_exception(floor_failed);
    bare.enter();
    referee.watch(*connection, [] { return 0.0; });
    return {product.tenths(std::max(run.passes, 1)), floor.tenths_beside(std::max(run.passes, 1))};
}

/// How much longer the last tenth of the documents took than the first, for each side: a run's fixed cost is left out.
/// What decides is how much more the product's grew than its floor's, as a share of the product's first tenth, taken in
/// each run, where the sides take turns and a change of the machine's pace weighs on both. Every run is checked against
/// the others.
Figures growth(const Run& run, int documents, int rounds)
{
    Referee referee;
    std::vector<Tenths> ours, floors;
    std::vector<double> beyond;
    for (int round = 0; round < rounds; ++round) {
        const auto [product, floor] = taking_turns(run, documents, referee);
        ours.push_back(product);
        floors.push_back(floor);
        beyond.push_back((product.last - product.first - (floor.last - floor.first)) / product.first);
    }

    const auto mean_of = [](const std::vector<Tenths>& runs, const std::function<double(const Tenths&)>& figure) {
        std::vector<double> figures;
        for (const Tenths& tenths : runs)
            figures.push_back(figure(tenths));
        return middle_mean(figures);
    };
    const auto first = [](const Tenths& tenths) { return tenths.first; };
    const auto last = [](const Tenths& tenths) { return tenths.last; };
    const auto growth = [](const Tenths& tenths) { return tenths.last - tenths.first; };
    std::string each;
    for (const double figure : beyond) {
        std::array<char, 16> text{};
        std::snprintf(text.data(), text.size(), each.empty() ? "%+.2f" : " %+.2f", figure);
        each += text.data();
    }
    return {.measured = mean_of(ours, growth),
            .against = mean_of(floors, growth),
            .own_growth = middle_mean(beyond),
            .times = concat("the first and the last tenth of ", documents, " documents: ours ",
                            std::lround(mean_of(ours, first)), " and ", std::lround(mean_of(ours, last)),
                            " ms, its floor ", std::lround(mean_of(floors, first)), " and ",
                            std::lround(mean_of(floors, last)), "; beyond, in each run: ", each)};
}

/// Up to the preview, which stays open.
void print(Stage& stage, const std::function<void()>& report)
{
    stage.user.opens(report);
    stage.user.accepts_device();
    expect(stage.user.title() == "Vista Previa", "the report");
}

/// A member's credit is one payment in ten, as at a club's restaurant.
void sell(Stage& stage, int documents)
{
    stage.add_sales({.count = documents, .state = document_state::complete, .credit_every = 10});
}

/// Until the closing is done, and offers to print the commitments that it billed.
void close(Stage& stage)
{
    stage.user.opens([] { zolta::BALANCAJA("S", false); });
    expect(db::exists("SCJ WHERE ESTADO = ?", opening_state::closed), "the closing");
}

void print_commitments(Stage& stage)
{
    const int commitments = db::count("FCT");
    const std::string text = stage.user.prints().text();
    expect(commitments > 0 && stage.user.title().empty() &&
               text.find(concat("Total General (", commitments, ")")) != std::string::npos,
           "the closing's commitments");
}

void sell_plainly(Stage& stage, int documents)
{
    stage.add_sales({.count = documents, .state = document_state::complete});
}

void sell_and_close(Stage& stage, int documents)
{
    sell_plainly(stage, documents);
    close(stage);
    expect(stage.user.title().empty(), "the closing");
    stage.settle({"FACJ", "FAIJ", "FAF"});
}

void post(Stage& stage)
{
    print(stage, [] { zolta::RPTPRECONTABLEFACJ("C"); });
    expect(!db::exists("FAIJ WHERE MCPCNS = ''"), "the posting");
}

/// Ten payments to a member, so that the commitments grow with them.
void defer(Stage& stage, int payments)
{
    stage.add_sales({.count = payments, .state = document_state::closed, .members = payments / 10, .credit_every = 1});
}

void generate(Stage& stage)
{
    GLO.F_I = GLO.F_F = today();
    print(stage, [] { zolta::O_CREAFCT("G", false, "F"); });
    expect(!db::exists("FAF WHERE ESTADO = 'D'"), "the generation");
}

constexpr Run closing{
    .prepare = sell, .perform = close, .finish = print_commitments, .floor = bare_closing, .passes = 2},
    posting{.prepare = sell_and_close, .perform = post, .floor = bare_posting, .passes = 0, .on_one_processor = true},
    generation{.prepare = defer, .perform = generate, .floor = bare_generation};

struct Printing {
    double peak;
    int pages;
};

Printing print_documents(void (*report)(), int documents)
{
    Stage stage;
    stage.add_sales({.count = documents, .state = document_state::closed});
    GLO.F_I = GLO.F_F = today();
    own::GLO.DESDE = own::GLO.HASTA = GLO.CAJA;
    const double peak = peak_megabytes([&] { print(stage, report); });
    return {peak, static_cast<int>(stage.user.reads_preview().pages.size())};
}

Figures peaks_of(void (*report)())
{
    // A sample tells how many documents fill a page. Its last page is not full, so this errs on the long side.
    constexpr int pages = 1000, sample = 2000;
    const int documents = pages * sample / (print_documents(report, sample).pages - 1);
    const auto long_report = [&] {
        const Printing printing = print_documents(report, documents);
        expect(printing.pages >= pages, "the long report");
        return printing.peak;
    };
    return in_turns(3, long_report, [&] { return print_documents(report, 1).peak; });
}

} // namespace

Figures closing_floor() { return against_floor(closing); }

/// On PostgreSQL, where the closing and the generation run where they land, a run's own figure strays from its row's by
/// about twice the bound, and the middle half of five runs still moved a row by a bound from one full run to the next:
/// a growth row of 10,000 documents is weighed over nine.
constexpr int growth_rounds = 9;

Figures closing_growth() { return growth(closing, many, growth_rounds); }

/// A day of a hundred thousand documents, which takes minutes. Within such a closing the machine may change its pace
/// by as much as a third on PostgreSQL, and there the median of three runs moved by more than the bound from one full
/// run to the next: it takes the middle half of five, and on SQLite, where the runs agree, the median of three.
Figures closing_scale() { return growth(closing, very_many, Stage::on_postgresql() ? 5 : 3); }

Figures posting_floor() { return against_floor(posting); }

Figures posting_growth() { return growth(posting, many, growth_rounds); }

/// On SQLite a day of 50,000 payments: the product's allocations grew dearer through such a day, and a day of 10,000
/// showed it on a slow machine only. On PostgreSQL the product takes nine times its floor's time, so that a change of
/// the machine's pace within a run reads almost whole, and a run of 20,000 payments strays as far as one of 50,000:
/// there it takes the middle half of 21 runs of 20,000, which take as long as nine of 50,000 and stray half as far.
Figures generation_growth()
{
    return Stage::on_postgresql() ? growth(generation, 2 * many, 21) : growth(generation, 5 * many, growth_rounds);
}

/// The worse of a plain listing and of the one that has to know all its documents before it prints the first.
Figures report_memory()
{
    const FreedAtOnce freed;
    return std::ranges::max({peaks_of([] { zolta::RPTFACJ("D"); }), peaks_of([] { zolta::RPTPRECONTABLEFACJ("P"); })},
                            {}, &Figures::excess);
}

} // namespace zolta::bench
