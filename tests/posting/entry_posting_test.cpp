/*
 * Checks the posting report that writes the entries of each item separately instead of netting
 * them per account. The cases sell and close documents, post them through RPTCONTABLEFACJ and then
 * look at the printed lines, the stamps or the ledger. Automatic voucher numbering is on from the
 * constructor, and the case about the voucher at hand turns it off again.
 */
#include "books.h"

namespace zolta {

namespace {

using namespace testing;

struct EntryPosting : support::Books {
    EntryPosting() { zolta::set_voucher_numbering("automatico"); }

    support::Texts post_entries()
    {
        user.opens(zolta::RPTCONTABLEFACJ);
        return body(user.prints());
    }
};

TEST_F(EntryPosting, EveryEntryIsALineAndOnlyDocumentsWithoutErrorsArePrinted)
{
    const auto good = sale().line("PROP", 1).line("CENA", 10).line("CENA", 5).closed();
    const auto tip_only = sale().line("PROP", 1).closed();
    const auto faulty = sale().line("CENA", 20).line("BASE", 1).closed();
    // Without a type the document keeps its 40 unposted, and no line is printed about it.
    const auto untyped = sale().line("CENA", 40).closed().with(&FACJ::TIPO_FAC, "");
    const auto barred = sale("S2").line("CENA", 80).closed();
    // Limits ANA to S1, so the 80 of S2 wait and document 5 is reported as having no items.
    db::insert(FSV{"ANA", "TERCERO", "S1"});

    // Document 3 is posted in part but not printed: CENA gets its stamp, while BASE, which has no
    // policy, puts the document among the faulty ones.
    EXPECT_THAT(post_entries(),
                ElementsAre("1 1 10.03.2026 S1  Sofía Mora ING 1", "1105 Caja 10.00 DB 111", "4140 Ventas 10.00 CR 111",
                            "1105 Caja 5.00 DB 111", "4140 Ventas 5.00 CR 111",
                            "Total Debitos : 15.00 Total Creditos : 15.00",
                            "Cuenta de Contabilizacion para Item 2 de la Factura 3 No Ubicada, Concepto : BAS",
                            "Factura Sin Items para Contabilizar 5"));
    EXPECT_TRUE(completed());
    EXPECT_THAT(stamps(good), Each("FAIJ1"));
    EXPECT_THAT(stamps(faulty), ElementsAre("FAIJ3", ""));
    for (const auto& waiting : {tip_only, untyped, barred})
        EXPECT_THAT(stamps(waiting), ElementsAre(""));
    // 10 + 5 + 20, the last from the faulty document.
    EXPECT_EQ(balance("1105"), 35);
}

TEST_F(EntryPosting, WithoutAutomaticNumberingAllGoesToTheVoucherAtHandOrIsRefused)
{
    zolta::set_voucher_numbering("");
    sale().line("CENA", 10).closed();
    sale().line("CENA", 20).closed();
    EXPECT_THAT(post_entries(), ElementsAre(StartsWith("Factura 1 no Contabilizada"), StartsWith("Factura 2 no")));
    EXPECT_FALSE(completed());
    EXPECT_FALSE(db::exists("FAIJ WHERE MCPCNS > ''"));

    // With a voucher type and number at hand both documents go into the same voucher, hence one
    // header for 4 lines.
    own::GLO.COMPROBANTE = "ANU";
    own::GLO.NRODOCTO = "77";
    user.opens(zolta::RPTCONTABLEFACJ);
    EXPECT_THAT(body(user.prints("Archivo")), Contains("Total Debitos : 20.00 Total Creditos : 20.00"));
    EXPECT_EQ(lines_of(file("reporte.syt")).back(), ",4140,000000000020.00,,,,111,,CR,Ventas,,,,,,,"
                                                    "000000000000063,000000000020.00,000000000000065,000000000020.00,");
    EXPECT_EQ(db::count("MCP"), 1);
    EXPECT_EQ(db::count("MCH WHERE DOCUMENTO = '77'"), 4);
}

TEST_F(EntryPosting, AClosedPeriodTakesNoEntryAndUsesUpNoNumber)
{
    const auto document = sale().line("CENA", 10).line("CENA", 5).closed();
    db::execute("UPDATE CPC SET CERRADO = 1");

    // One line for the document, though two entries were refused.
    EXPECT_THAT(post_entries(), ElementsAre("Factura 1 no Contabilizada : Revise Comprobante y Periodo"));
    EXPECT_THAT(stamps(document), Each(""));
    EXPECT_FALSE(db::exists("CBTN"));
}

TEST_F(EntryPosting, EntriesWhoseStampFailsAreUndone)
{
    sale().line("CENA", 10).closed();
    // The refused stamp must take the entries with it; left behind, they would be posted again by
    // the next run and make 20 instead of 10.
    refuse("UPDATE FAIJ");
    user.opens(zolta::RPTCONTABLEFACJ);
    user.accepts_device();
    EXPECT_THAT(user.dismisses_message(), HasSubstr("refused by the test"));
    user.reads_preview();
    EXPECT_FALSE(db::exists("MCH"));

    refuse_nothing();
    post_entries();
    EXPECT_EQ(balance("1105"), 10);
}

} // namespace

} // namespace zolta
