#pragma once

#include "support/bare_windows.h"
#include "support/routines.h"
#include "support/workstation.h"

namespace zolta {

/// The demo company, a clerk to work it, and an auditor who reads nothing but the tables.
class AuditedDemo : public support::Workstation {
protected:
    /// Stock leaves them at completion, at the closing and item by item. The bar defers its credit.
    static constexpr const char *restaurant = "01", *bar = "02", *shop = "04";
    static constexpr std::array desks{restaurant, bar, shop};

    /// What a generation or a posting may say without anything being wrong.
    static inline const auto finds_nothing_to_do = testing::ContainsRegex("No [Ee]xisten |No hay reg|No se Difieren");

    AuditedDemo();

    /// Always the same, unless `--gtest_shuffle` asks for another with each repetition.
    static int seed_of_run() { return GTEST_FLAG_GET(shuffle) ? testing::UnitTest::GetInstance()->random_seed() : 2; }

    /// Closes the desk, whose closing lines must then be the payments of its complete documents.
    void close_and_audit(const char* desk);

    /// Posts what is waiting. Then every law of the books must hold.
    void post_and_audit();

    support::Clerk clerk{user};

private:
    const support::BareWindows bare_windows_;
};

} // namespace zolta
