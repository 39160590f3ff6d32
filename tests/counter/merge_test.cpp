/*
 * Drives the merging of open bills through the counter window and compares the stored bills, items
 * and stock with what is expected. Each test stores its bills first, the target before the others,
 * then opens the counter and clicks "Unir" to reach the merge window. From there merge_all
 * finishes the job.
 */
#include "counter.h"

namespace zolta {

namespace {

using namespace testing;
using ui::Answer;

struct Merging : Counter {
    // Needs the merge window open already: the "Unir" clicked here is the button inside it. After
    // a refused merge it can be called again without reopening the window.
    void merge_all()
    {
        user.clicks(">>");
        user.clicks("Unir");
        user.answers(Answer::ok);
    }
};

TEST_F(Merging, KeepsEveryItemAndItsMovementAndDropsThePayments)
{
    const auto target = sale().line({.ITEM_F = 7, .ARTICULO = "CENA", .Q_FACTURA = 1, .PRECIO = 100}).paid("EF", 10);
    const auto nine = sale("S2").with(&FACJ::FACTURA, "9").line("CENA", 1).paid("EF", 1);
    const auto ten = sale("S2")
                         .with(&FACJ::FACTURA, "10")
                         .line({.ARTICULO = "VINO", .Q_FACTURA = 2, .PRECIO = 20, .NROINVENT = "55", .CNSCIG = "V"})
                         .line("CAFE", 3, 3);
    open_counter();
    user.clicks("Unir");
    refuse("UPDATE FACJ", 1);
    merge_all();
    user.dismisses_message();
    // The refused UPDATE has to undo the whole merge, so the target still has its single item.
    EXPECT_THAT(target.items(), SizeIs(1));

    refuse_nothing();
    merge_all();
    // Numbering goes on from the target's 7. Bill "10" comes before "9", as text sorts, and its
    // CAFE before its VINO.
    EXPECT_THAT(
        listed(target.items(), &FAIJ::ITEM_F, &FAIJ::ARTICULO, &FAIJ::Q_FACTURA, &FAIJ::NROINVENT, &FAIJ::CNSCIG),
        ElementsAre("7 CENA 1", "8 CAFE 3", "9 VINO 2 55 V", "10 CENA 1"));
    EXPECT_THAT(listed(ten.items(), &FAIJ::ARTICULO, &FAIJ::NROINVENT, &FAIJ::CNSCIG), ElementsAre("VINO", "CAFE"));
    // 150 is 100 + 1 + 2 x 20 + 3 x 3, while the paid amount stays at the target's own 10.
    EXPECT_THAT(listed(std::vector{stored(target), stored(nine)}, &FACJ::TOTAL_FRA, &FACJ::VALOR_PAGADO, &FACJ::ESTADO),
                ElementsAre("150 10", "1 0 R"));
    EXPECT_THAT(nine.payments(), IsEmpty());
    EXPECT_THAT(user.column(documents, "Factura"), ElementsAre("1"));
}

TEST_F(Merging, StockLeavesOnceForTheMergedBill)
{
    set_desk(&CDJ::IND_BALANCEO, discharge::at_completion);
    sale().line("CAFE", 10).paid("EF", 30);
    sale("S2").line("CAFE", 10, 2);
    open_counter();
    user.clicks("Unir");
    merge_all();
    user.clicks("Cerrar Factura");
    user.prints();
    EXPECT_EQ(stock_of("CAFE"), 97);
}

TEST_F(Merging, NeverTouchesANumberedPaymentOrADocumentThatIsNotOpen)
{
    const FAF numbered{.FORMAPAGO = "EF", .VALOR = 1, .N_CBTE = "501"};
    const auto target = sale();
    // Prices are powers of two, so the target's total tells exactly which bills went into it.
    const auto paid_meanwhile = sale().line("CENA", 1), completed_meanwhile = sale().line("CENA", 2);
    sale().line("CENA", 4);
    sale();
    sale().line("CENA", 8).paid(numbered);
    sale().line("CENA", 16).complete();
    sale().line("CENA", 32).with(&FACJ::ANULADO, annulled_mark);
    sale().line("CENA", 64).with(&FACJ::CAJA, "02");
    open_counter();
    user.clicks("Unir");
    EXPECT_THAT(user.column("?Offered", "Factura"), ElementsAre("2", "3", "4"));
    user.clicks("Unir");
    EXPECT_EQ(user.dismisses_message(), "No existen Facturas para Unir ");
    user.clicks(">");
    user.clicks("Unir");
    user.answers(Answer::no);
    EXPECT_EQ(user.dismisses_message(), "Proceso No Continuado ");

    paid_meanwhile.paid(numbered);
    completed_meanwhile.complete();
    merge_all();
    // Just the bill of 4 is left to merge: those of 1 and 2 were offered, but changed before the
    // merge ran.
    EXPECT_EQ(stored(target).TOTAL_FRA, 4);
    EXPECT_THAT(paid_meanwhile.payments(), SizeIs(1));
}

} // namespace

} // namespace zolta
