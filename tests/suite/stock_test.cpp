/*
 * Checks the stock kept per article and month, and the breakdown of a recipe into its components.
 * Movements are posted through the MVM buffer, and the periods are then read straight from the
 * table, since a late movement has to change later months too.
 */
#include "platform/treno.h"
#include "support/club.h"

namespace zolta {

namespace {

using testing::ElementsAre;
using testing::FieldsAre;

class TrenoStock : public support::Club {
protected:
    // The article, quantity and nature travel in the MVM buffer, not as arguments, so it is filled
    // anew for each call and keeps nothing of the one before.
    static void post(int operation, const char* article, const char* nature, double quantity, const char* month)
    {
        dicta::buffer<MVM>() = {.ARTICULO = article, .Q_MVMES = quantity, .DB_CR = nature};
        treno::SALDOARTAB(operation, {}, "01", "2026", month);
    }

    static auto periods(const char* article)
    {
        return db::rows<std::string, double, double, double>(
            "SELECT MES, Q_INICIAL, EXIST, COSTO FROM SAI WHERE ARTICULO = ? ORDER BY MES", article);
    }

    static void recipe(const char* article, double yield, std::vector<std::pair<const char*, double>> components)
    {
        db::insert(POCO{"01", "01", article, "I", yield});
        for (const auto& [component, quantity] : components)
            db::insert(POCI{"01", "01", article, "I", "", component, quantity});
    }
};

TEST_F(TrenoStock, ANewPeriodStartsWhereTheLastOneEndedAndFollowsLateMovements)
{
    post(1, "CAFE", "CR", 10, "03");
    // May has no row yet, so the balance comes from March: 100 less the 10 just taken out.
    // February lies before the first period and gives 0, with the cost cleared as well.
    EXPECT_EQ(treno::VEREXIST("01", "CAFE", "2026", "05"), 90);
    EXPECT_EQ(dicta::buffer<SAI>().COSTO, 1000);
    EXPECT_EQ(treno::VEREXIST("01", "CAFE", "2026", "02"), 0);
    EXPECT_EQ(dicta::buffer<SAI>().COSTO, 0);

    post(1, "CAFE", "DB", 5, "05");
    // Operation 3 takes a movement back: 4 return to March, which goes from 90 to 94. May had
    // started at 90 and now starts at 94, and with its own 5 it ends at 99.
    post(3, "CAFE", "CR", 4, "03");
    // An article without any earlier period starts at 0 and may go below it.
    post(1, "PAN", "CR", 2, "03");

    EXPECT_THAT(periods("CAFE"), ElementsAre(FieldsAre("03", 100, 94, 1000), FieldsAre("05", 94, 99, 1000)));
    EXPECT_THAT(periods("PAN"), ElementsAre(FieldsAre("03", 0, -2, 0)));
}

TEST_F(TrenoStock, TheTreeScalesInnerRecipesAndStopsAtOneThatContainsItself)
{
    // Both recipes contain MENU, once directly and once through SALSA, and either would go round
    // for ever if not left out. SALSA yields 3 and 6 are needed, so TOMATE comes to 6 / 3 * 5 = 10
    // at level 2.
    recipe("MENU", 2, {{"MENU", 1}, {"PAN", 4}, {"SALSA", 6}});
    recipe("SALSA", 3, {{"MENU", 1}, {"TOMATE", 5}});

    treno::OBSCTREEART("MENU");

    EXPECT_THAT(GLO.QPOCI, ElementsAre(FieldsAre("PAN", 1, 4), FieldsAre("SALSA", 1, 6), FieldsAre("TOMATE", 2, 10)));
}

} // namespace

} // namespace zolta
