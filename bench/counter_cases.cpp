// What a cashier does all day, which may not slow down as the years pile up.
#include "cases.h"
#include "floors.h"
#include "support/routines.h"

namespace zolta::bench {
namespace {

/// A balance is over in a millisecond or two, most of it the disk's, whose pace changes from one moment to the next.
/// Each round opens the database again, on both sides, and on PostgreSQL a connection then runs at one of two paces:
/// many rounds give each side its share of both.
constexpr int balance_rounds = 201, window_rounds = 7;

/// The median of some trials on a connection that has done it before, as a cashier's has. PostgreSQL may change a
/// statement's plan after its fifth run.
double warmed_up(int trials, const Trial& trial)
{
    median(5, trial);
    return median(trials, trial);
}

Figures beside_history(int rounds, Stage& old, Stage& young, const std::function<double(Stage&)>& trial)
{
    const auto on = [&](Stage& stage) { return [&] { return stage.enter(), trial(stage); }; };
    return in_turns(rounds, on(old), on(young));
}

constexpr Stage::Sales days_payments{.count = 1000, .state = document_state::complete};

/// Each balance finds a payment changed, as after a sale: SQLite writes nothing to the disk for a row that stays as it
/// is. `change` runs a statement on the connection that is measured, and `sent` tells what that has sent.
double time_balances(const std::function<void(const char*)>& change, const std::function<void()>& balance,
                     const std::function<db::Traffic()>& sent, Tally& tally)
{
    change("DELETE FROM CIE WHERE CAJA = '01' AND TURNO = 'NN' AND FEC_MOV = '2026-03-10'");
    change("UPDATE MEJ SET VLR_DB_EF = 0, VLR_DBDISPON = 0 WHERE CAJA = '01' AND FEC_MOV = '2026-03-10'");
    const double figure = warmed_up(11, [&] {
        change("UPDATE FAF SET VALOR = 18001 - VALOR WHERE CNSFAF > (SELECT MAX(CNSFAF) - 2 FROM FAF)");
        const db::Traffic before = sent();
        const double time = milliseconds(balance);
        tally.add(sent() - before, 1);
        return time;
    });
    expect(db::value<double>("SELECT SUM(VLR_DB) FROM CIE WHERE FEC_MOV = ?", today()) == 9'000'000, "the balance");
    return figure;
}

double time_our_balances(Tally& tally)
{
    return time_balances([](const char* statement) { db::execute(statement); }, [] { zolta::BALANCAJA("N", false); },
                         db::traffic, tally);
}

double time_sales(Stage& stage)
{
    support::Clerk clerk{stage.user};
    const support::Sale sale{{"M7"}, {{"A1"}, {"A2", 2}, {"A3"}}, {{"EF"}}};
    const double figure = warmed_up(
        3, [&] { return milliseconds([&] { expect(clerk.sells(sale) != 0 && clerk.told.empty(), "the sale"); }); });
    clerk.leaves();
    return figure;
}

/// Until the window is drawn and waits for the user.
double time_openings(Stage& stage, void (*window)())
{
    return warmed_up(5, [&] {
        const double figure = milliseconds([&] { stage.user.opens(window); });
        expect(!stage.user.rows("?Browse:1").empty(), "the list");
        stage.user.leaves();
        return figure;
    });
}

void main_screen() { zolta::BRWFACJ("N"); }

void article_selection()
{
    dicta::buffer<CDJ>() = db::find_or_blank<CDJ>(GLO.CAJA);
    dicta::buffer<ART>() = {};
    zolta::SLCARTRLP();
}

} // namespace

Stage& OldClub::stage()
{
    if (!stage_)
        stage_.emplace().add_history(1'000'000);
    stage_->enter();
    stage_->remove_sales();
    return *stage_;
}

Figures balance_history(OldClub& club)
{
    Stage& old = club.stage();
    old.add_sales(days_payments);
    Stage young;
    young.add_sales(days_payments);
    Tally uncounted;
    return beside_history(balance_rounds, old, young, [&](Stage&) { return time_our_balances(uncounted); });
}

/// Both sides open their connection anew for each round.
Figures balance_floor(OldClub& club)
{
    Stage& old = club.stage();
    old.add_sales(days_payments);
    Referee referee{{"CIE", "MEJ", "SCJ"}};
    Tally ours, bare;
    const auto product = [&] {
        old.enter();
        return referee.watch([&] { return time_our_balances(ours); });
    };
    const auto floor = [&] {
        const auto connection = old.bare_connection();
        return referee.watch(*connection, [&] {
            return time_balances([&](const char* statement) { connection->run(statement); },
                                 [&] { bare_balance(*connection); }, [&] { return connection->traffic(); }, bare);
        });
    };
    Figures figures = in_turns(balance_rounds, product, floor);
    figures.sent = {ours.per_unit(), bare.per_unit()};
    return figures;
}

Figures sale_history(OldClub& club)
{
    Stage& old = club.stage();
    old.set_desk(&CDJ::IND_BALANCEO, discharge::at_completion);
    Stage young;
    young.set_desk(&CDJ::IND_BALANCEO, discharge::at_completion);
    return beside_history(window_rounds, old, young, time_sales);
}

Figures list_history(OldClub& club)
{
    constexpr Stage::Sales open_bills{.count = 20, .state = document_state::open};
    Stage& old = club.stage();
    old.stock_articles(100'000);
    old.add_sales(open_bills);
    Stage young;
    young.stock_articles(1000);
    young.add_history(1000);
    young.add_sales(open_bills);

    std::vector<Figures> lists;
    for (void (*window)() : {main_screen, zolta::SLCFAC, article_selection})
        lists.push_back(
            beside_history(window_rounds, old, young, [=](Stage& stage) { return time_openings(stage, window); }));
    return std::ranges::max(lists, {}, &Figures::ratio);
}

} // namespace zolta::bench
