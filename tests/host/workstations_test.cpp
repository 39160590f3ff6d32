#include <cstring>
#include <filesystem>
#include <list>

#include "audited_demo.h"
#include "runtime/os/files.h"

namespace zolta {

namespace {

using namespace testing;
using support::Texts;

/// A running tests/programs/station.cpp. One that hangs is killed, which fails the test.
class Station {
public:
    explicit Station(const std::string& arguments)
        : output_{popen(concat("exec timeout 280 " ZOLTA_STATION " ", arguments).c_str(), "r")}
    {}
    Station(const Station&) = delete;
    ~Station() { EXPECT_EQ(pclose(output_), 0); }

    std::optional<std::string> read_line()
    {
        char line[2000];
        if (!std::fgets(line, sizeof line, output_))
            return std::nullopt;
        return std::string{line, std::strcspn(line, "\n")};
    }

    Texts read_to_end()
    {
        Texts lines;
        while (const auto line = read_line())
            lines.push_back(*line);
        return lines;
    }

private:
    FILE* output_;
};

struct Workstations : AuditedDemo {
    static constexpr int sales_each = 9;

    Workstations()
    {
        // Without shifts the bar, too, sells on after a closing. Without a timer no list moves under a cashier's hand.
        db::execute("UPDATE CDJ SET INDCTLTURNO = '0', TIMER = 0, MONT_MIN = 0, MONT_MAX = 1e9");
        for (const char* desk : desks) {
            EXPECT_TRUE(clerk.selects_desk(desk) && clerk.opens_desk());
            shared_documents[desk] = clerk.starts({"1001"});
        }
        clerk.leaves();
    }

    template <class... Parts>
    std::string arguments(const Parts&... job)
    {
        // The server then tells a deadlock from a long wait, which it otherwise gives up on at the same time.
        const char* options = on_postgresql() ? "%20-cdeadlock_timeout%3D100" : "";
        return concat("'", database, options, "' ", seed++, concat(" ", job)...);
    }

    static double stock_of(const char* article)
    {
        return db::value<double>("SELECT EXIST FROM SAI WHERE ARTICULO = ?", article);
    }

    std::map<std::string, int> shared_documents; // by desk: one that all its cashiers add to
    int seed = seed_of_run();
};

TEST_F(Workstations, SellTheSameArticlesFromTheSameSeriesWhileOthersCloseAndPost)
{
    const int cashiers = on_postgresql() ? 8 : 2;
    const std::string office_hours = folder + "/office hours";
    os::write_file(office_hours, "");
    std::list<Station> counters, offices;
    {
        // Each cashier is told that he cannot write his first document. He keeps trying, so all write theirs at once.
        const db::Transaction transaction;
        if (on_postgresql())
            db::execute("LOCK TABLE FACJ IN SHARE MODE");
        for (int cashier = 0; cashier < cashiers; ++cashier) {
            const char* desk = desks[(seed_of_run() + cashier) % desks.size()];
            counters.emplace_back(arguments("sell", desk, sales_each, shared_documents[desk]));
        }
        for (const char* job : {"close", "close", "post", "post"})
            offices.emplace_back(arguments(job, "'" + office_hours + "'"));
        for (Station& counter : counters)
            EXPECT_EQ(counter.read_line(), "busy");
    }

    for (Station& counter : counters)
        EXPECT_THAT(counter.read_to_end(), IsEmpty());
    std::filesystem::remove(office_hours);
    for (Station& office : offices)
        EXPECT_THAT(office.read_to_end(), Each(AnyOf("busy", finds_nothing_to_do)));

    for (const char* desk : desks) {
        const int shared = shared_documents[desk];
        if (db::exists("FAIJ WHERE CNSFACJ = ?", shared)) {
            EXPECT_TRUE(clerk.selects_desk(desk) && clerk.adds(shared, support::Payment{"EF"}) &&
                        clerk.completes(shared));
        }
        close_and_audit(desk);
    }
    post_and_audit();

    // Each cashier has sold twelve waters, six dishes with an egg in each, six cocktails and nine coffees.
    EXPECT_EQ(stock_of("B01"), 480 - 12 * cashiers);
    EXPECT_EQ(stock_of("I04"), 360 - 6 * cashiers);
    EXPECT_EQ(stock_of("B07"), 200 - 6 * cashiers);
    EXPECT_EQ(stock_of("B03"), 900 - 9 * cashiers);
    const double takings = 200'000 + 562'140 * cashiers; // the restaurant's base; 520,500 and its 8%
    EXPECT_EQ(db::value<double>("SELECT SUM(VLR_DB) FROM CIE"), takings);
    EXPECT_EQ(db::value<double>("SELECT SUM(DEBITO) FROM SAC"), takings);
}

} // namespace

} // namespace zolta
