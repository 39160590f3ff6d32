// What the benchmark measures. Each goes through the exported procedures, and throws when they have not done their job.
#pragma once

#include "measuring.h"
#include "stage.h"

namespace zolta::bench {

/// The club after 1,000,000 documents. It takes a while to fill, so the cases that need it share one.
class OldClub {
public:
    /// Entered, and with nothing sold today.
    Stage& stage();

    /// Drops its database, which the cases that do not need it would otherwise run beside.
    void leave() { stage_.reset(); }

private:
    std::optional<Stage> stage_;
};

Figures balance_history(OldClub& old);
Figures balance_floor(OldClub& old);
Figures sale_history(OldClub& old);
Figures list_history(OldClub& old);

Figures closing_floor();
Figures closing_growth();
Figures closing_scale();
Figures posting_floor();
Figures posting_growth();
Figures generation_growth();
Figures report_memory();

Figures sale_concurrency();
Figures completion_day();

/// The work of one of the workstations of `sale_concurrency`, in a process of its own: `--seller DATABASE DESK SALES
/// GO_FILE`.
int sell_as_workstation(const std::vector<std::string>& arguments);

void expect(bool done, std::string_view job);

} // namespace zolta::bench
