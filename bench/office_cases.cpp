// The long runs, each on a new stage: they may grow only in step with their documents.
#include "cases.h"
#include "floors.h"

namespace bench {
namespace {

constexpr int very_many = 100'000, many = 10'000, few = 1000;

/// A run of the product, and the stage that it starts from.
struct Run {
    void (*prepare)(Stage&, int documents);
    void (*perform)(Stage&);
    int rounds;
};

Figures against_floor(const Run& run, void (*floor)(BareConnection&))
{
    Referee referee;
    const auto ours = [&] {
        Stage stage;
        run.prepare(stage, many);
        return referee.watch([&] { return milliseconds([&] { run.perform(stage); }); });
    };
    const auto bare = [&] {
        Stage stage;
        run.prepare(stage, many);
        const auto connection = stage.bare_connection();
        return referee.watch(*connection, [&] { return milliseconds([&] { floor(*connection); }); });
    };
    return in_turns(run.rounds, ours, bare);
}

double timed(const Run& run, int documents)
{
    Stage stage;
    run.prepare(stage, documents);
    return milliseconds([&] { run.perform(stage); });
}

Figures growth(const Run& run)
{
    return in_turns(
        run.rounds, [&] { return timed(run, many); }, [&] { return median(3, [&] { return timed(run, few); }); });
}

/// Up to the preview, which stays open.
void print(Stage& stage, const std::function<void()>& report)
{
    stage.user.opens(report);
    stage.user.accepts_device();
    expect(stage.user.title() == "Vista Previa", "the report");
}

void sell(Stage& stage, int documents) { stage.add_sales({.count = documents, .state = document_state::complete}); }

void close(Stage& stage)
{
    stage.user.opens([] { zolta::BALANCAJA("S", false); });
    expect(stage.user.title().empty() && db::exists("SCJ WHERE ESTADO = ?", opening_state::closed), "the closing");
}

void sell_and_close(Stage& stage, int documents)
{
    sell(stage, documents);
    close(stage);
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
    stage.add_sales({.count = payments, .state = document_state::closed, .members = payments / 10, .on_credit = true});
}

void generate(Stage& stage)
{
    GLO.F_I = GLO.F_F = today();
    print(stage, [] { zolta::O_CREAFCT("G", false, "F"); });
    expect(!db::exists("FAF WHERE ESTADO = 'D'"), "the generation");
}

constexpr Run closing{sell, close, 5}, posting{sell_and_close, post, 3}, generation{defer, generate, 5};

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

Figures closing_floor() { return against_floor(closing, bare_closing); }

Figures closing_growth() { return growth(closing); }

/// A day of a hundred thousand documents, which takes minutes: it runs once, against the mean of four of 10,000, two
/// before it and two after, so that a change in the machine's pace along the way weighs on both sides alike. The
/// median of two is their mean.
Figures closing_scale()
{
    const Trial day = [] { return timed(closing, many); };
    const double before = median(2, day);
    const double large_day = timed(closing, very_many);
    return {large_day, (before + median(2, day)) / 2};
}

Figures posting_floor() { return against_floor(posting, bare_posting); }

Figures posting_growth() { return growth(posting); }

Figures generation_growth() { return growth(generation); }

/// The worse of a plain listing and of the one that has to know all its documents before it prints the first.
Figures report_memory()
{
    return std::ranges::max({peaks_of([] { zolta::RPTFACJ("D"); }), peaks_of([] { zolta::RPTPRECONTABLEFACJ("P"); })},
                            {}, &Figures::excess);
}

} // namespace bench
