/*
 * Checks the lists from which a user picks a record: where they start, what they leave behind and
 * which rows they show. The value typed or the range wanted is put into a record buffer or into
 * GLO beforehand, and the chosen row comes back in the buffer. Rows that belong to another desk,
 * company or category are added so that a missing filter shows.
 */
#include "platform/muran0.h"
#include "platform/muran1.h"
#include "platform/muran2.h"
#include "platform/muranc.h"
#include "support/club.h"

namespace zolta {

namespace {

using namespace testing;

struct Selections : support::Club {
    // The request is set inside the opened procedure, directly before the selection that reads it.
    // Without it the same window is a plain list, as the first test shows at its end.
    void select_with(void (*selection)())
    {
        user.opens([=] {
            dicta::request() = dicta::Request::select;
            selection();
        });
    }
};

TEST_F(Selections, StartAtWhatWasTypedAndLeaveOnlyAChosenRow)
{
    // No such member exists. The list starts at the next code, S2, and Esc must leave the typed
    // S15 as it was.
    user.opens([] { dicta::buffer<PRO>().IDTERCERO = "S15"; });
    select_with(muran0::BRWPRO);
    EXPECT_EQ(user.highlighted("?List")[0], "S2");
    user.presses("Esc");
    EXPECT_FALSE(completed());
    EXPECT_EQ(user.gets(dicta::buffer<PRO>).IDTERCERO, "S15");

    select_with(muran0::BRWPRO);
    user.chooses("?Order", "Por Nombre");
    // Found by the start of the name and regardless of case: "sof" leads to Sofía Mora, whose NIT
    // is 111.
    user.types("sof");
    user.presses("Return");
    EXPECT_TRUE(completed());
    EXPECT_EQ(user.gets(dicta::buffer<PRO>).NIT, "111");

    user.opens(muran0::BRWPRO);
    EXPECT_FALSE(user.sees("Seleccionar"));
}

TEST_F(Selections, EachListsOnlyItsRange)
{
    db::insert(PRO{.IDTERCERO = "P1", .CATEGORIA = "Proveedor"});
    db::insert(SCE{"S2", "N"});
    db::insert(JFP{"02", "XX"});
    db::insert(DTS{"AREA", "A"});
    db::insert(DTS{"CCOSTO", "C"});
    db::insert(DTX{"01", "CCOSTO", "X"});
    db::insert(DTX{"02", "CCOSTO", "Y"});
    db::insert(CBT{"02", "ING"});
    db::insert(BCT{"07", "N", "123"});
    // Written differently from the stored CCOSTO on purpose: BRWDTS and BRWDTX must find their
    // rows all the same.
    GLO.INDICE = "Ccosto";
    GLO.STRING = "Cliente";
    user.opens([] { dicta::buffer<JFP>().CAJA = "02"; });

    // Pairs a selection with the codes it must show. SLCCBT shows none, as the only CBT row
    // belongs to company 02.
    for (const auto& [selection, codes] : std::vector<std::pair<void (*)(), support::Texts>>{
             {muran1::SLCPROCATG, {"S1", "S2"}},
             {muran1::SLCPROEPR, {"S2"}},
             {muran2::SLCJFP_FAC, {"XX"}},
             {muran0::BRWDTS, {"C"}},
             {muran0::BRWDTX, {"X"}},
             {muran0::SLCCPCA, {"2026"}},
             {muran2::BRWBCO, {"07"}},
             {muran2::BRWTRF, {"SOC"}},
             {muranc::SLCCBT, {}},
         }) {
        select_with(selection);
        support::Texts listed;
        // Only the first column is compared, which holds the code in these lists.
        for (const auto& row : user.rows("?List"))
            listed.push_back(row.front());
        EXPECT_EQ(listed, codes) << user.title();
        user.presses("Esc");
    }
}

TEST_F(Selections, PendingCommitmentsAreThoseStillOwed)
{
    for (const auto& [number, collected] : {std::pair{"1", 40.0}, {"2", 100.0}}) {
        FCT commitment;
        // The key and the visible number are the same here, so the list can be checked by
        // "Factura".
        commitment.CNSFCT = commitment.N_FACTURA = number;
        commitment.COMPANIA = "01";
        commitment.CLASE = "C";
        commitment.IDTERCERO = "S1";
        commitment.VR_TOTAL = 100;
        commitment.ACUM_PAG = collected;
        db::insert(commitment);
    }
    user.opens([] { muran2::WINSLCFCTPEND("S1"); });
    // Of 100 owed, the first has 40 collected and leaves 60. The second is paid in full and must
    // not be offered.
    EXPECT_THAT(user.column("?List", "Factura"), ElementsAre("1"));
    EXPECT_EQ(user.reads("Saldo :"), "60.00");
}

} // namespace

} // namespace zolta
