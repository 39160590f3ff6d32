#include <future>
#include <numeric>

#include "platform/treno.h"
#include "support/workstation.h"

namespace {

using namespace testing;
using Configuration = support::Workstation;

TEST_F(Configuration, ALiteralGivesBackItsText)
{
    for (const char* text : {"", "O'Hara'); --", "a\\b ? LIKE UPPER(", "ñ%"})
        EXPECT_EQ(db::value<std::string>("SELECT " + treno::FNSQLFMT(text)), text);
}

TEST_F(Configuration, VariablesFallBackAndAMissingEntityVariableIsRecorded)
{
    set_system_variable("Zolta:OactMVM", 1);
    EXPECT_EQ(treno::LEERVSV("ZOLTA:OactMVM ", false, "", "Numerica", "0"), "1");
    EXPECT_EQ(treno::LEERVSV("Otra", false, "", "Numerica", "5"), "5");

    EXPECT_EQ(treno::LEERVGSD("Tercero", "Pro:CpjA", "S1", "Cuota", "Numerica", "7"), "7");
    EXPECT_EQ(treno::LEERVGSD("Tercero", "Pro:CpjA", "S1", "Otra", "Numerica", "8"), "7");
    EXPECT_EQ(db::find<VGS>("Pro:CpjA", "Tercero")->DESCRIPCION, "Cuota");
}

TEST_F(Configuration, ANumberRollsBackWithItsCallerAndIsBlankWithoutASeries)
{
    db::insert(GCSS{"01", "FV", "01", 100});
    db::insert(GCSS{"02", "RC", "01", 100});
    db::insert(CNS{"TNP", 4});
    {
        db::Transaction undone;
        EXPECT_EQ(treno::OGENGCSS("FV"), "101");
    }
    EXPECT_EQ(treno::OGENGCSS("FV", "2"), "100");
    EXPECT_EQ(treno::OGENGCSS("FV"), "101");
    EXPECT_EQ(treno::OGENGCSS("RC"), "");

    GLO.MODULO = "TNP";
    treno::OGENCNS();
    EXPECT_EQ(dicta::buffer<CNS>().CONSECUTIVO, 5);
    GLO.MODULO = "OTRO";
    treno::OGENCNS();
    EXPECT_EQ(dicta::buffer<CNS>().CONSECUTIVO, 0);
}

TEST_F(Configuration, EightConnectionsDrawNoNumberTwiceAndLeaveNoGap)
{
    db::insert(GCSS{"01", "FV", "01", 0});
    const auto draw = [] {
        std::vector<int> numbers;
        while (numbers.size() < 25) {
            try {
                numbers.push_back(std::stoi(treno::OGENGCSS("FV")));
            } catch (const db::Error& error) {
                if (!error.busy)
                    throw;
            }
        }
        return numbers;
    };
    std::vector<std::future<std::vector<int>>> workstations;
    while (workstations.size() < 8)
        workstations.push_back(std::async(std::launch::async, draw));

    std::vector<int> drawn, expected(200);
    for (auto& each : workstations)
        std::ranges::copy(each.get(), std::back_inserter(drawn));
    std::iota(expected.begin(), expected.end(), 1);
    std::ranges::sort(drawn);
    EXPECT_EQ(drawn, expected);
}

} // namespace
