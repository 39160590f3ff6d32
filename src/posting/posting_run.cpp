// Pre-posting and posting: a voucher for each closed document, its lines added up by account and dimensions.
#include <deque>

#include "frame/module.h"
#include "posting/voucher_maker.h"
#include "posting/voucher_report.h"
#include "zolta/zolta.h"

namespace zolta::posting {
namespace {

void run(VoucherReport& report, bool posts)
{
    const Reach reach;
    const std::vector<int> waiting = waiting_documents(DocumentTypes::all, reach.condition());
    if (waiting.empty())
        return reach.say_nothing_found();
    report.begin_checking();

    // Every observation comes first, where it will not be overlooked, and the vouchers after them.
    VoucherMaker maker;
    std::deque<Outcome> vouchers;
    std::string step;
    for (std::size_t done = 0; done < waiting.size(); ++done) {
        report.pages().advance(done, waiting.size(), step);
        Outcome outcome;
        const auto next = done + 1 < waiting.size() ? std::optional{waiting[done + 1]} : std::nullopt;
        const bool goes_on = report.attempt(
            waiting[done], [&] { outcome = posts ? maker.post(waiting[done], next) : maker.draft(waiting[done]); });
        step = outcome.step;
        for (const std::string& problem : outcome.problems)
            report.observe(problem);
        if (!outcome.objection.empty())
            report.refused(outcome.document.FACTURA, outcome.objection);
        if (outcome.ends_run || !goes_on)
            break;
        if (outcome.objection.empty() && !outcome.lines.empty())
            vouchers.push_back(std::move(outcome));
    }

    std::vector<Text<20>> parties;
    for (const Outcome& voucher : vouchers)
        parties.push_back(voucher.document.IDTERCERO);
    report.know_parties(std::move(parties));
    for (const std::size_t total = vouchers.size(); !vouchers.empty(); vouchers.pop_front()) {
        const Outcome& voucher = vouchers.front();
        report.pages().advance(total - vouchers.size(), total, "Imprimiendo Cuenta " + voucher.lines.front().CUENTA);
        report.print(voucher.document, voucher.lines);
    }
}

} // namespace
} // namespace zolta::posting

void zolta::RPTPRECONTABLEFACJ(std::string_view mode)
{
    const bool posts = clip(mode) == "C";
    if (!posts && clip(mode) != "P") {
        frame::refuse_argument("RPTPRECONTABLEFACJ", "el modo", mode);
        dicta::response() = dicta::Response::cancelled;
        return;
    }
    posting::VoucherReport::run({.procedure = "Zolta:RptPreContableFACJ",
                                 .title = posts ? "Contabilización de Caja" : "PreContabilización de Caja",
                                 .geometry = {1906, 8656, 313},
                                 .observation_width = 120,
                                 .exports_totals = false,
                                 .writes = posts},
                                [=](posting::VoucherReport& report) { posting::run(report, posts); });
}
