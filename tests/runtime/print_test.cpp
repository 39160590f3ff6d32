#include <gmock/gmock.h>

#include <numeric>

#include "runtime/print/composer.h"
#include "support/drawing.h"

namespace zolta {

namespace {

using namespace testing;

/// The widths of the dark and light runs of a row of pixels, from its first dark one to its last.
std::vector<int> runs_of(const std::string& row)
{
    std::vector<int> runs;
    for (std::size_t at = row.find('#'); at < row.find_last_of('#') + 1;) {
        const std::size_t end = row.find_first_not_of(row[at], at);
        runs.push_back(static_cast<int>(std::min(end, row.size()) - at));
        at = end;
    }
    return runs;
}

TEST(Printing, BarCodesAreWholeDotsOfTheDeviceWideThreeTimesNarrow)
{
    print::Composer composer{{.paper = {2500, 1000}, .body = {100, 100, 2300, 800}}};
    composer.print({600, {print::bar_code(0, 0, 2300, 600, "RC-2026-00000501")}});
    const print::Document document = composer.finish();

    // A screen's dots, a receipt printer's, and a page printer's.
    for (const int dots : {150, 203, 300}) {
        const std::vector<int> runs = runs_of(support::drawn(document, 0, dots)[300 * dots / 1000]);
        ASSERT_THAT(runs, SizeIs(18 * 10 - 1)) << dots << " dots an inch";
        const int narrow = std::ranges::min(runs);
        EXPECT_THAT(runs, Each(AnyOf(narrow, 3 * narrow))) << dots << " dots an inch";
        EXPECT_LE(std::accumulate(runs.begin(), runs.end(), 0) * 1000 / dots, 2300) << dots << " dots an inch";
    }
}

} // namespace

} // namespace zolta
