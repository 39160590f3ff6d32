// The long runs, each on a new stage: they may grow only in step with their documents.
#include <algorithm>
#include <chrono>

#include "cases.h"
#include "floors.h"

namespace bench {
namespace {

constexpr int very_many = 100'000, many = 10'000, few = 1000;

/// A run of the product, and the stage that it starts from.
struct Run {
    void (*prepare)(Stage&, int documents);
    void (*perform)(Stage&);                  // what is timed
    void (*finish)(Stage&) = nullptr;         // what the user does next
    void (*floor)(BareConnection&) = nullptr; // leaves the same rows
    int rounds = 5;
};

/// The rows that the runs of each size are to leave: those of the floor's run, where there is a floor.
class Checks {
public:
    explicit Checks(const Run& run) : run_{run} {}

    Referee& of(int documents)
    {
        const auto [entry, is_new] = referees_.try_emplace(documents);
        if (is_new && run_.floor) {
            Stage stage;
            run_.prepare(stage, documents);
            const auto connection = stage.bare_connection();
            entry->second.watch(*connection, [&] { return run_.floor(*connection), 0.0; });
        }
        return entry->second;
    }

private:
    const Run& run_;
    std::map<int, Referee> referees_;
};

/// A run of the product on a new stage, checked. `tally` counts what it sent, and `on_statement` is told of each
/// statement.
double timed(const Run& run, int documents, Referee& referee, Tally& tally, std::function<void()> on_statement = {})
{
    Stage stage;
    run.prepare(stage, documents);
    return referee.watch(
        [&] {
            const db::Traffic before = product_traffic();
            const double figure = milliseconds([&] { run.perform(stage); });
            tally.add(product_traffic() - before, documents);
            if (run.finish)
                run.finish(stage);
            return figure;
        },
        std::move(on_statement));
}

double timed(const Run& run, int documents, Referee& referee)
{
    Tally uncounted;
    return timed(run, documents, referee, uncounted);
}

Figures against_floor(const Run& run)
{
    Referee referee;
    Tally ours, bare;
    const auto product = [&] { return timed(run, many, referee, ours); };
    const auto floor = [&] {
        Stage stage;
        run.prepare(stage, many);
        const auto connection = stage.bare_connection();
        const double figure = referee.watch(*connection, [&] { return milliseconds([&] { run.floor(*connection); }); });
        bare.add(connection->traffic(), many);
        return figure;
    };
    Figures figures = in_turns(run.rounds, product, floor);
    figures.sent = {ours.per_unit(), bare.per_unit()};
    return figures;
}

Figures growth(const Run& run)
{
    Checks checks{run};
    return in_turns(
        run.rounds, [&] { return timed(run, many, checks.of(many)); },
        [&] { return median(3, [&] { return timed(run, few, checks.of(few)); }); });
}

/// When a closing's progress reached each hundredth, in milliseconds from its first statement. Its progress runs
/// over the payments and then over the documents, a half for each.
class Timeline {
public:
    Timeline() { GLO.TREG = 0; }

    /// On the thread of the closing.
    void note()
    {
        const auto now = std::chrono::steady_clock::now();
        const auto since = std::chrono::duration<double, std::milli>{now - start_.value_or(now)}.count();
        start_ = start_.value_or(now);
        while (std::ssize(reached_) <= GLO.TREG)
            reached_.push_back(since);
    }

    /// The time that its last tenth of the documents took against its first, on a straight line through the hundredths
    /// of the two passes, which weighs what the machine did meanwhile far less than two tenths alone would.
    /// The first and the last hundredth of a pass hold what it does once, and are left out.
    Figures tenths() const
    {
        expect(reached_.size() == 101, "the progress of the closing");
        constexpr int first = 1, last = 48;
        std::vector<std::pair<double, double>> points; // a hundredth's place in its pass, and the time of both
        for (int at = first; at <= last; ++at)
            points.emplace_back(at, reached_[at + 1] - reached_[at] + reached_[at + 51] - reached_[at + 50]);
        const auto [intercept, slope] = straight_line(points);
        // Each tenth of the documents is five hundredths of each pass.
        return {5 * (intercept + slope * 47.5), 5 * (intercept + slope * 2.5)};
    }

private:
    /// Its intercept and slope: the median of the slopes between any two points, which a few slow moments do not
    /// tilt, and the line's median height over the points.
    static std::pair<double, double> straight_line(const std::vector<std::pair<double, double>>& points)
    {
        std::vector<double> slopes, heights;
        for (auto one = points.begin(); one != points.end(); ++one)
            for (auto other = std::next(one); other != points.end(); ++other)
                slopes.push_back((other->second - one->second) / (other->first - one->first));
        const double slope = median_of(slopes);
        for (const auto& [at, time] : points)
            heights.push_back(time - slope * at);
        return {median_of(heights), slope};
    }

    std::optional<std::chrono::steady_clock::time_point> start_;
    std::vector<double> reached_;
};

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

constexpr Run closing{.prepare = sell, .perform = close, .finish = print_commitments, .floor = bare_closing},
    posting{.prepare = sell_and_close, .perform = post, .floor = bare_posting},
    generation{.prepare = defer, .perform = generate};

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

Figures closing_growth() { return growth(closing); }

/// A day of a hundred thousand documents, which takes minutes: the pace of its closing at the end against that at the
/// start. On PostgreSQL a connection runs at one of two paces, so that closings on two connections may differ by half
/// as much again; here one connection runs both sides. The machine may still change its pace within a closing, by as
/// much as a third on PostgreSQL: the row is the closing of the median ratio of three.
Figures closing_scale()
{
    Checks checks{closing};
    Referee& referee = checks.of(very_many);
    std::vector<Figures> closings(3);
    std::ranges::generate(closings, [&] {
        Timeline timeline;
        Tally uncounted;
        timed(closing, very_many, referee, uncounted, [&] { timeline.note(); });
        return timeline.tenths();
    });
    std::ranges::sort(closings, {}, &Figures::ratio);
    return closings[closings.size() / 2];
}

Figures posting_floor() { return against_floor(posting); }

Figures posting_growth() { return growth(posting); }

Figures generation_growth() { return growth(generation); }

/// The worse of a plain listing and of the one that has to know all its documents before it prints the first.
Figures report_memory()
{
    return std::ranges::max({peaks_of([] { zolta::RPTFACJ("D"); }), peaks_of([] { zolta::RPTPRECONTABLEFACJ("P"); })},
                            {}, &Figures::excess);
}

} // namespace bench
