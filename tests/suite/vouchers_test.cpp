/*
 * Checks the voucher that pays several commitments of a member at once, and its annulment. The
 * fixture stores four commitments, of which two are open for member S1; the tests mark them in the
 * window, generate the voucher and compare what the commitments count as paid.
 */
#include "platform/pelos1.h"
#include "platform/treno.h"
#include "support/club.h"

namespace zolta {

namespace {

using namespace testing;

struct Vouchers : support::Club {
    Vouchers()
    {
        db::insert(GCSS{"01", "CCIG", "01", 70});
        // Owes 400 and 250.50. The third commitment is fully paid and the fourth belongs to
        // another member, so neither may be listed.
        owes("7", "S1", 500, 100);
        owes("8", "S1", 250.5, 0);
        owes("9", "S1", 90, 90);
        owes("10", "S2", 30, 0);
    }

    static void owes(const char* number, const char* member, double total, double paid)
    {
        db::insert(FCT{.CNSFCT = number,
                       .COMPANIA = "01",
                       .CLASE = "C",
                       .IDTERCERO = member,
                       .N_FACTURA = concat("F", number),
                       .VR_TOTAL = total,
                       .ACUM_PAG = paid});
    }

    static std::vector<double> paid()
    {
        return db::values<double>("SELECT ACUM_PAG FROM FCT WHERE CNSFCT IN ('7', '8') ORDER BY CNSFCT");
    }

    void mark_all()
    {
        GLO.CLASE_NOM = "C";
        user.opens([] { pelos1::WINTAGFCT2("S1", "CJ"); });
        user.clicks("Marcar Todos");
    }
};

TEST_F(Vouchers, AVoucherPaysTheMarkedCommitmentsAndItsAnnulmentUndoesThatOnce)
{
    // Makes the card a form that goes through a bank, so that the voucher lines must carry the
    // account inserted next.
    db::execute("UPDATE FPF SET IND_BANCO = '1' WHERE FORMAPAGO = 'TC'");
    db::insert(BCT{.BANCO = "09", .SUCURSAL = "01", .CTA_BCO = "555"});
    mark_all();
    EXPECT_THAT(user.column("?List", "Factura"), ElementsAre("F7", "F8"));
    user.chooses("Forma de Pago :", "Tarjeta");
    user.clicks("Generar");

    const CIG voucher = db::find<CIG>(GLO.STRING).value();
    // The series stood at 70. The value is what was still owed, 400 + 250.50, not the totals of
    // the commitments.
    EXPECT_EQ(voucher.N_CBTE, "71");
    EXPECT_EQ(voucher.VALOR, 650.5);
    EXPECT_EQ(db::count("CIGD WHERE FORMAPAGO = 'TC' AND CTA_BCO = '555' AND ESTADO = ''"), 2);
    EXPECT_THAT(paid(), ElementsAre(500, 250.5));

    // A line of the counter names a document, whose number may be a commitment's key too.
    db::insert(CIGD{.CNSCIG = voucher.CNSCIG, .CNSFCT = "7", .VALOR = 40, .ESTADO = "1"});
    // Annulled twice and then with a blank key: only the first call may change anything.
    // Commitment 7 must return to 100; 60 would mean that the 40 of the counter line had been
    // taken off as well.
    for (const std::string& key : {voucher.CNSCIG.str(), voucher.CNSCIG.str(), std::string{}})
        treno::O_ANULACIG(key, "N");
    EXPECT_THAT(paid(), ElementsAre(100, 0));
    EXPECT_EQ(stored(voucher).ESTADO, "A");
    EXPECT_FALSE(db::exists("CIGD WHERE ESTADO IN ('', '1')"));
}

TEST_F(Vouchers, ACommitmentPaidElsewhereMeanwhileIsNotPaidAgain)
{
    mark_all();
    // Happens after the marking, so the window still holds a balance of 250.50 for F8.
    db::execute("UPDATE FCT SET ACUM_PAG = 50 WHERE CNSFCT = '8'");
    user.clicks("Generar");
    EXPECT_EQ(user.dismisses_message(), "Otra estación cambió el compromiso F8");
    // The list is read again after the refusal and shows the new balance. F7 stays unpaid too,
    // since the voucher is stored whole or not at all.
    EXPECT_THAT(user.column("?List", "Saldo"), ElementsAre("400.00", "200.50"));
    user.presses("Esc");

    EXPECT_EQ(GLO.STRING, "");
    EXPECT_THAT(paid(), ElementsAre(100, 50));
    EXPECT_FALSE(db::exists("CIG"));
}

} // namespace

} // namespace zolta
