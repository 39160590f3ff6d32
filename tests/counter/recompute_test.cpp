/*
 * Checks how a bill's tax lines, discounts, totals, concept payments and stock are brought up to
 * date after one of its lines changes. Most tests skip the window: add and remove write the row
 * first and then pass it to follow, which calls counter::recompute with the header as stored at
 * that moment. The expectations then read the database again. One test goes through the counter's
 * forms instead, to count the round trips made while the warehouse is held.
 */
#include "counter/recompute.h"

#include "counter.h"

namespace zolta {

namespace {

using namespace testing;
using dicta::Request;
using support::Document;

struct Recomputing : Counter {
    /// As the main screen does after the form of that line.
    template <class Line>
    static void follow(const Document& document, Request request, const Line& before, const Line& after)
    {
        // The header is read again on each call, so totals written by the previous recompute are
        // what the next one starts from.
        counter::recompute(stored(document), desk(), counter::Update<Line>{request, before, after});
    }

    static void add(const Document& document, FAIJ item)
    {
        // Takes the next number over the whole table, tax lines included, so that the new item
        // sorts last in its bill and back() returns it.
        item.ITEM_F = db::value<int>("SELECT MAX(ITEM_F) FROM FAIJ") + 1;
        follow(document, Request::insert, {}, document.line(item).items().back());
    }

    static void add(const Document& document, const FAF& payment)
    {
        follow(document, Request::insert, {}, document.paid(payment).payments().back());
    }

    template <class Line>
    static void remove(const Document& document, const Line& line)
    {
        // The row has to be gone before recompute runs, or it would still count among the bill's
        // lines.
        db::remove(line);
        follow(document, Request::remove, line, line);
    }

    static support::Texts taxes_of(const Document& document)
    {
        // TASA above zero picks out the tax lines. Each is shown as the number of items taxed,
        // their base and the tax itself.
        return listed(db::select<FAIJ>("WHERE CNSFACJ = ? AND TASA > 0 ORDER BY ITEM_F", document.CNSFACJ),
                      &FAIJ::QIMPTOS, &FAIJ::BASE, &FAIJ::PRECIO);
    }

    // VALOR starts at 9999, so an amount that recompute failed to work out from the percentage
    // would stand out.
    static FAF discount(double percentage) { return {.FORMAPAGO = "DS", .VALOR = 9999, .PORCTJ = percentage}; }
};

TEST_F(Recomputing, TheTaxLineFollowsTheTaxedItems)
{
    const auto bill = sale().line("VINO", 1000);
    add(bill, taxed("CAFE", 100));
    add(bill, taxed("VINO", 25, 2));
    // Two taxed items give a base of 100 + 2 x 25 = 150, and 16% of that is 24.
    EXPECT_THAT(taxes_of(bill), ElementsAre("2 150 24"));
    // The tax line took number 3 after CAFE was added. The second VINO then got 4, and the tax
    // line was written anew behind it as 5.
    EXPECT_THAT(listed(bill.items(), &FAIJ::ITEM_F, &FAIJ::ARTICULO),
                ElementsAre("1 VINO", "2 CAFE", "4 VINO", "5 IVA16"));
    EXPECT_EQ(stored(bill).TOTAL_FRA, 1174);

    // The same index serves twice: once CAFE is gone, the taxed VINO has moved up to position 1.
    // With no taxed item left, the tax line goes too.
    remove(bill, bill.items()[1]);
    remove(bill, bill.items()[1]);
    EXPECT_THAT(taxes_of(bill), IsEmpty());
    EXPECT_EQ(stored(bill).TOTAL_FRA, 1000);
}

TEST_F(Recomputing, ATaxIncludedInThePricesAddsNothing)
{
    own::GLO.TIPODEIVA = true;
    const auto bill = sale();
    add(bill, taxed("CAFE", 100));
    EXPECT_THAT(taxes_of(bill), ElementsAre("1 100 16"));
    // The tax line is still written with its 16, but the total stays at 100 instead of 116.
    EXPECT_EQ(stored(bill).TOTAL_FRA, 100);
}

TEST_F(Recomputing, APostedTaxLineStaysAndANewOneCarriesTheRest)
{
    const auto bill = sale();
    add(bill, taxed("CAFE", 100));
    // A value in MCPCNS marks the tax line as posted, and recompute must no longer alter or delete
    // it.
    db::execute("UPDATE FAIJ SET MCPCNS = 'M1'");
    add(bill, taxed("VINO", 50));
    // The second line carries what the posted one lacks: base 150 - 100 = 50 and tax 24 - 16 = 8.
    // Its count is 2, that of all the taxed items.
    EXPECT_THAT(taxes_of(bill), ElementsAre("1 100 16", "2 50 8"));

    // Index 2 is VINO, behind CAFE and the posted tax line. Its removal takes the unposted tax
    // line along, while the posted one outlives even CAFE, the last taxed item.
    remove(bill, bill.items()[2]);
    remove(bill, bill.items()[0]);
    EXPECT_THAT(taxes_of(bill), ElementsAre("1 100 16"));
}

TEST_F(Recomputing, EachPercentagePaymentIsWorthItsOwnDiscount)
{
    const auto bill = sale().line({.ARTICULO = "CENA", .Q_FACTURA = 1, .PRECIO = 1000, .INDAPLICDSCTO = "1"});
    add(bill, discount(10)); // an item that is not taxed is not discounted either
    EXPECT_EQ(stored(bill).VALOR_PAGADO, 0);
    remove(bill, bill.payments()[0]);
    add(bill, taxed("CAFE", 100));
    add(bill, taxed("VINO", 50));
    add(bill, discount(10));
    // The discount comes off before the tax: 150 - 15 = 135, and 16% of it, 21.6, is rounded to
    // 22.
    EXPECT_THAT(taxes_of(bill), ElementsAre("2 135 22"));
    add(bill, discount(20));
    add(bill, discount(0));
    // Each percentage is taken on the full 150 and not on what the earlier discounts left: 20%
    // gives 30, where 20% of 135 would give 27.
    EXPECT_THAT(listed(bill.payments(), &FAF::VALOR), ElementsAre("15", "30", "0"));
    EXPECT_THAT(taxes_of(bill), ElementsAre("2 105 17"));
    EXPECT_EQ(stored(bill).VALOR_PAGADO, 45);

    const FAF was = bill.payments()[1];
    FAF in_cash = was;
    in_cash.FORMAPAGO = "EF";
    db::update(in_cash, &FAF::FORMAPAGO);
    // Once the 20% payment is cash it no longer lowers the base, so recompute needs the row as it
    // was and as it is. The total becomes 1000 + 150 + 22 = 1172.
    follow(bill, Request::change, was, in_cash);
    EXPECT_THAT(taxes_of(bill), ElementsAre("2 135 22"));
    EXPECT_EQ(stored(bill).TOTAL_FRA, 1172);
}

TEST_F(Recomputing, ATypedTotalSurvivesItsPayments)
{
    set_desk(&CDJ::IND_ITEMS, "");
    const auto bill = sale().with(&FACJ::TOTAL_FRA, 500);
    add(bill, FAF{.FORMAPAGO = "EF", .VALOR = 200});
    // The bill has no items, so a total summed from them would have wiped out the 500.
    EXPECT_EQ(stored(bill).TOTAL_FRA, 500);
    EXPECT_EQ(stored(bill).VALOR_PAGADO, 200);
}

TEST_F(Recomputing, ATypedTotalKeepsTheTipsAddedToIt)
{
    set_desk(&CDJ::IND_ITEMS, "");
    const auto bill = sale()
                          .with(&FACJ::TOTAL_FRA, 450)
                          .line({.ARTICULO = "PROP", .Q_FACTURA = 1, .PRECIO = 100, .IND_PROPINA = tip_mark})
                          .with(&FACJ::TOTAL_FRA, 550);
    add(bill, FAF{.FORMAPAGO = "EF", .VALOR = 550});
    // 550 is the typed 450 plus the tip of 100. Summing the items would leave just the 100.
    EXPECT_EQ(stored(bill).TOTAL_FRA, 550);
}

TEST_F(Recomputing, AConceptBringsItsPaymentsAndTakesItsVoucherWithIt)
{
    db::insert(CPJ{.CPTCDJ = "CUOTA", .REQFPAGO = "F", .FORMAPAGO = "CS", .NTZ = "DB"});
    db::insert(CPJ{.CPTCDJ = "ABONO", .REQFPAGO = "I", .FORMAPAGO = "EF", .NTZ = "DB"});
    db::insert(CIG{.CNSCIG = "V1", .N_CBTE = "77", .IDTERCERO = "S2"});
    db::insert(CIGD{.CNSCIG = "V1", .FORMAPAGO = "EF", .VALOR = 5});
    db::insert(CIGD{.CNSCIG = "V1", .FORMAPAGO = "TC", .CTA_BCO = "propia", .VALOR = 7, .CTA_BCOT = "destino"});
    const auto bill = sale();
    add(bill, FAIJ{.ARTICULO = "CUOTA", .Q_FACTURA = 2, .PRECIO = 30});
    add(bill, FAIJ{.ARTICULO = "ABONO", .Q_FACTURA = 1, .PRECIO = 12, .CNSCIG = "V1"});
    // CUOTA makes one payment of 2 x 30 in the form named by its concept, for the bill's own third
    // party. ABONO copies the voucher's two rows with the voucher's third party and number, and
    // CTA_BCO is filled from CTA_BCOT, not from the row's CTA_BCO.
    EXPECT_THAT(listed(bill.payments(), &FAF::FORMAPAGO, &FAF::VALOR, &FAF::IDTERCERO, &FAF::N_CBTE, &FAF::CTA_BCO),
                ElementsAre("CS 60 S1", "EF 5 S2 77", "TC 7 S2 77 destino"));
    EXPECT_EQ(stored(bill).VALOR_PAGADO, 72);

    remove(bill, bill.items()[1]);
    // Removing the item that brought the voucher in sets the voucher's state to "A".
    EXPECT_EQ(db::find<CIG>("V1")->ESTADO, "A");
}

TEST_F(Recomputing, OnAClosedDocumentAConceptsPaymentsAreBornSettledOrDeferred)
{
    db::insert(CPJ{.CPTCDJ = "CUOTA", .REQFPAGO = "F", .FORMAPAGO = "CS", .NTZ = "DB"});
    db::insert(CPJ{.CPTCDJ = "ABONO", .REQFPAGO = "I", .FORMAPAGO = "EF", .NTZ = "DB"});
    db::insert(CIG{.CNSCIG = "V1", .N_CBTE = "77", .IDTERCERO = "S2"});
    db::insert(CIGD{.CNSCIG = "V1", .FORMAPAGO = "EF", .VALOR = 5});
    for (const auto& document : {sale().closed(), sale()}) {
        add(document, FAIJ{.ARTICULO = "CUOTA", .Q_FACTURA = 1, .PRECIO = 30});
        add(document, FAIJ{.ARTICULO = "ABONO", .Q_FACTURA = 1, .PRECIO = 5, .CNSCIG = "V1"});
    }
    // The first pair belongs to the closed bill, where the credit is deferred (D) and the cash
    // settled (1). On the open bill both states stay blank.
    EXPECT_THAT(listed(db::select<FAF>("ORDER BY CNSFAF"), &FAF::FORMAPAGO, &FAF::ESTADO),
                ElementsAre("CS D", "EF 1", "CS", "EF"));
}

TEST_F(Recomputing, StockFollowsEachItemWhereTheDeskSaysSoAndAlwaysComesBack)
{
    set_desk(&CDJ::IND_BALANCEO, discharge::by_item);
    const auto bill = sale();
    add(bill, FAIJ{.ARTICULO = "CAFE", .Q_FACTURA = 2});
    EXPECT_EQ(stock_of("CAFE"), 98);

    const FAIJ was = bill.items()[0];
    db::execute("UPDATE FAIJ SET Q_FACTURA = 5");
    follow(bill, Request::change, was, bill.items()[0]);
    // Two units had left already, so the change to 5 takes just the other 3.
    EXPECT_EQ(stock_of("CAFE"), 95);

    set_desk(&CDJ::IND_BALANCEO, discharge::at_closing);
    remove(bill, bill.items()[0]);
    // The desk no longer discharges by item, yet the 5 units that did leave must come back.
    EXPECT_EQ(stock_of("CAFE"), 100);
}

// Other workstations wait for the warehouse while an item's stock moves: it is held for two round trips, one that
// locks and reads, and one with the writes and the commit.
TEST_F(Recomputing, AnItemHoldsTheWarehouseForTwoRoundTripsWhileItsStockMoves)
{
    set_desk(&CDJ::IND_BALANCEO, discharge::by_item);
    const auto bill = sale().line("CAFE", 3000, 2); // that has not left yet
    open_counter();
    const struct {
        const char* step;
        std::function<void()> writes;
        double cafe, wine;
    } cases[] = {
        {"changed",
         [&] {
             user.clicks("?Change");
             user.types("?FAIJ:Q_FACTURA", "5");
             user.clicks("?OK");
         },
         95, 100},
        {"inserted",
         [&] {
             user.clicks("?Insert");
             user.chooses("?FAIJ:TIPO_P", "Articulos");
             user.types("?FAIJ:ARTICULO", "VINO");
             user.types("?FAIJ:Q_FACTURA", "1");
             user.clicks("?OK");
         },
         95, 99},
        {"deleted",
         [&] {
             user.highlights(items, "CAFE");
             user.clicks("?Delete");
             user.clicks("?OK");
             user.answers(ui::Answer::yes);
         },
         100, 99},
    };
    for (const auto& [step, writes, cafe, wine] : cases) {
        SCOPED_TRACE(step);
        const auto held = count_trips_holding("BDG");
        writes();
        refuse_nothing();
        EXPECT_EQ(stock_of("CAFE"), cafe);
        EXPECT_EQ(stock_of("VINO"), wine);
        // Without a recorded count there is nothing to compare, and ASSERT ends the test here
        // instead of going on to the next case.
        ASSERT_TRUE(held->has_value());
        if (on_postgresql()) {
            EXPECT_EQ(*held, 2);
        }
    }
    EXPECT_THAT(listed(bill.items(), &FAIJ::ARTICULO, &FAIJ::Q_FACTURA, &FAIJ::NROINVENT),
                ElementsAre("VINO 1 2", "IVA16 1"));
    // Just the wine is left: 40000 plus 16% tax, 6400.
    EXPECT_EQ(stored(bill).TOTAL_FRA, 46400);
}

TEST_F(Recomputing, AnArticleAddedAfterItsDocumentsDischargeLeavesAsItIsSaved)
{
    const struct {
        const char* discharge;
        Document document;
        // An item leaves at once when the bill is already past the desk's discharge moment, and
        // otherwise waits for it. A completed bill is not yet a closed one, hence the 0 in the
        // last case.
        double leaves;
    } cases[] = {{discharge::at_completion, sale().closed(), 2},
                 {discharge::at_completion, sale(), 0},
                 {discharge::at_closing, sale().closed(), 2},
                 {discharge::at_closing, sale().complete(), 0}};
    for (const auto& [moment, document, leaves] : cases) {
        SCOPED_TRACE(concat(moment, " ", document.ESTADO));
        set_desk(&CDJ::IND_BALANCEO, moment);
        // Read anew for each case, as the earlier cases have already lowered the stock.
        const double before = stock_of("CAFE");
        add(document, FAIJ{.ARTICULO = "CAFE", .Q_FACTURA = 2});
        EXPECT_EQ(before - stock_of("CAFE"), leaves);
        EXPECT_EQ(document.items().at(0).NROINVENT.empty(), leaves == 0);
    }
}

} // namespace

} // namespace zolta
