/*
 * Exercises the routines that turn a document's items into stock movements. A run writes an MVI
 * header for each transaction, MVM lines under it, the new stock in SAI and the links NROINVENT
 * and CNSMVI back into the FAIJ items. The tests pass operation 1 to move a document, 2 to redo an
 * item and 3 to take one back, then read those tables. OACTMVM undoes everything when a step
 * fails, whereas OACTMVM_COPY keeps what it has done.
 */
#include "ledger/stock.h"

#include <future>

#include "support/club.h"

namespace zolta {

namespace {

using support::Document;
using support::Texts;
using testing::ElementsAre;
using testing::EndsWith;
using testing::FieldsAre;
using testing::IsEmpty;

class Stock : public support::Club {
protected:
    /// "COPA" is made, two at a time, of half a "VINO" and one "CAFE".
    Stock()
    {
        db::insert(ART{.COMPANIA = "01", .BODEGA = "01", .ARTICULO = "COPA", .UND = "COP"});
        // A component moves the quantity sold, divided by this 2, times its own amount: three COPA
        // take 3 / 2 * 0.5 = 0.75 VINO and 1.5 CAFE.
        db::insert(POCO{"01", "01", "COPA", "I", 2});
        db::insert(POCI{"01", "01", "COPA", "I", "", "VINO", 0.5});
        db::insert(POCI{"01", "01", "COPA", "I", "", "CAFE", 1});
        db::insert(PORP{"01", "01", "VENTA", "1", "SV"});
    }

    // The handler works on copies of its arguments. Only OACTMVM sets `result`; after the copy it
    // keeps its former value.
    void start(int operation, const FACJ& document, const FAIJ& item = {}, bool copy = false)
    {
        open_on(document, [=, this] {
            dicta::buffer<FAIJ>() = item;
            if (copy)
                zolta::OACTMVM_COPY(operation, "", false);
            else
                result = zolta::OACTMVM(operation, "", false);
        });
    }

    int update(int operation, const FACJ& document, const FAIJ& item = {})
    {
        // Reset first, so that the answer of an earlier call cannot stand in for a handler that
        // never ran.
        result = -1;
        start(operation, document, item);
        EXPECT_EQ(user.title(), "");
        return result;
    }

    /// The lines after the title of the log of an update that fails.
    Texts problems_of(int operation, const FACJ& document, const FAIJ& item = {})
    {
        start(operation, document, item);
        const Texts log = user.reads_log();
        EXPECT_EQ(log.at(0), "Para el Proceso OACTMVM - Actualizacion de Transacciones de Inventario 10.03.2026");
        EXPECT_EQ(result, 1);
        return {log.begin() + 2, log.end()};
    }

    static double stock(const char* article)
    {
        return db::value<double>("SELECT EXIST FROM SAI WHERE ARTICULO = ?", article);
    }

    static Texts movements()
    {
        // LOTE names the item of the bill that caused the movement, also for a component.
        Texts lines;
        for (const MVM& line : db::select<MVM>("ORDER BY CNS"))
            lines.push_back(concat(line.TRANS, " ", line.ARTICULO, " ", line.Q_MVMES, " item ", line.LOTE));
        return lines;
    }

    /// A part of a split bill, or the target of a merge.
    Document copy_of(const Document& source)
    {
        // The items are copied with their NROINVENT, so both documents then point to the same
        // movements.
        Document copy = sale("S2");
        for (const FAIJ& item : source.items())
            copy = copy.line(item);
        return copy;
    }

    int result = -1;
};

TEST_F(Stock, ADocumentIsDischargedOnceWithItsComponentsUnderOneHeader)
{
    // With COSTO at zero the movement is valued at COSTO_I: 20000 * 0.75 gives the COSTO_TOTAL of
    // 15000 below.
    db::execute("UPDATE SAI SET COSTO = 0, COSTO_I = 20000 WHERE ARTICULO = 'VINO'");
    const auto bill = sale().line("COPA", 9000, 3).line("CENA", 100).line("CAFE", 3000, 2);

    EXPECT_EQ(update(1, bill), 0);
    // The repeat succeeds but moves nothing; otherwise the quantities below would double.
    EXPECT_EQ(update(1, bill), 0);

    // Movements are numbered by article and not by line of the bill, so CAFE comes first although
    // COPA is item 1. CENA, item 2, moves nothing.
    EXPECT_THAT(movements(), ElementsAre("SV CAFE 1.5 item 000001", "SV CAFE 2 item 000003", "SV COPA 3 item 000001",
                                         "SV VINO 0.75 item 000001"));
    EXPECT_EQ(stock("CAFE"), 96.5);
    EXPECT_EQ(stock("VINO"), 99.25);
    EXPECT_EQ(stock("COPA"), -3);
    // NROINVENT holds the number of the item's own movement, 3 for COPA and 2 for the CAFE line;
    // the component movements are not named there.
    EXPECT_THAT((db::rows<std::string, std::string>("SELECT NROINVENT, CNSMVI FROM FAIJ ORDER BY ITEM_F")),
                ElementsAre(FieldsAre("3", "1"), FieldsAre("", ""), FieldsAre("2", "1")));
    EXPECT_THAT(db::select<MVI>("ORDER BY CNSMVI"),
                ElementsAre(FieldsAre(1, "01", "01", "2026", "03", "SV", the_day, "ANA", "CAJ", "10")));
    EXPECT_FALSE(db::differs(db::find<MVM>(4).value(), MVM{.CNSMVM = 4,
                                                           .COMPANIA = "01",
                                                           .BODEGA = "01",
                                                           .ANO = "2026",
                                                           .MES = "03",
                                                           .CNSMVI = 1,
                                                           .TRANS = "SV",
                                                           .F_TRANS = the_day,
                                                           .ARTICULO = "VINO",
                                                           .DOCTO = "1",
                                                           .PRIORIDAD = "2",
                                                           .CRONOLOGIA = "3780001",
                                                           .IDTERCERO = "S1",
                                                           .COSTO = 20'000,
                                                           .COSTO_TOTAL = 15'000,
                                                           .Q_MVMES = 0.75,
                                                           .UND = "UND",
                                                           .DB_CR = "CR",
                                                           .N_FACTURA = "1",
                                                           .LOTE = "000001",
                                                           .USUARIO = "ANA",
                                                           .FECHA = the_day,
                                                           .HORA = TimeOfDay::from(10, 30),
                                                           .PROGRAMA = "Zolta:BrwFAC",
                                                           .DIA = "10"}));
    EXPECT_EQ(db::find<MVM>(3)->COSTO, 0);
    EXPECT_EQ(GLO.TIPO_COSTO, "P");
}

TEST_F(Stock, WithoutARouteAnArticleMovesAsTheDeskSaysAndAComponentNotAtAll)
{
    // COPA has no route either, but as the article on the bill it takes the desk's transaction and
    // area. CAFE keeps its SV route, and VINO is left out.
    db::execute("DELETE FROM PORA WHERE ARTICULO = 'VINO'");
    set_desk(&CDJ::AREA, "BAR");
    const auto purchase = expense().line("COPA", 9000, 2);

    EXPECT_EQ(update(1, purchase), 0);

    EXPECT_THAT(movements(), ElementsAre("EC COPA 2 item 000001", "SV CAFE 1 item 000001"));
    // Two transactions need two headers; the desk's AREA goes only on the line that took its
    // transaction from the desk.
    EXPECT_THAT((db::rows<int, std::string>("SELECT CNSMVI, AREA FROM MVM ORDER BY CNS")),
                ElementsAre(FieldsAre(1, "BAR"), FieldsAre(2, "")));

    // Taking back the item also removes the component's line under the other header, and both
    // headers once they are empty.
    EXPECT_EQ(update(3, purchase, purchase.items()[0]), 0);
    EXPECT_EQ(db::count("MVM") + db::count("MVI"), 0);

    set_desk(&CDJ::IND_ITEMS, "0");
    EXPECT_EQ(update(1, sale().line("CAFE", 3000)), 0);
    EXPECT_THAT(movements(), IsEmpty());
}

TEST_F(Stock, ProcessesGiveEachAdmissibleRouteOnceAndInOrder)
{
    db::insert(PORE{.COMPANIA = "01", .BODEGA = "01", .PROCESO = "VENTA", .PRIORIDAD = "1"});
    db::insert(PORE{.COMPANIA = "01", .BODEGA = "01", .PROCESO = "VENTA", .PRIORIDAD = "2", .AREA = "A"});
    db::insert(PORP{"01", "01", "VENTA", "1", "ec"});
    db::insert(PORP{"01", "01", "VENTA", "2", "XX"});
    db::insert(PORA{"01", "01", "COCINA", "CAFE"});
    db::insert(PORE{.COMPANIA = "01", .BODEGA = "01", .PROCESO = "COCINA", .AREA = "B"});
    db::insert(PORP{"01", "01", "COCINA", "", "SV"});
    Texts found;
    // The first argument of OBSCTRANS is the article that moves, the second the article on the
    // bill: equal for a direct sale, different for a component.
    const auto routes = [&](const char* item_article) {
        found.clear();
        open_on(sale(), [&, item_article] {
            zolta::OBSCTRANS("CAFE", item_article, false);
            for (std::size_t entry = 0; entry < zolta::entries("QPORP"); ++entry)
                found.push_back(*zolta::field("QPORP:TRANS", entry) + "/" + *zolta::field("QPORP:AREA", entry));
        });
        return found;
    };

    // Sold by itself, an article gets each transaction once, so SV/B is dropped next to SV; as a
    // component of COPA it keeps both areas.
    EXPECT_THAT(routes("CAFE"), ElementsAre("SV/", "ec/"));
    EXPECT_EQ(user.gets([] { return zolta::entries("QPORE"); }), 2);
    EXPECT_THAT(routes("COPA"), ElementsAre("SV/", "SV/B", "ec/"));

    refuse("FROM PORP");
    routes("CAFE");
    EXPECT_THAT(user.dismisses_message(), EndsWith("PORP.PROCESO   = 'VENTA' AND  PORP.PRIORIDAD = '1'"));
    EXPECT_THAT(user.dismisses_message(), testing::HasSubstr(" PORP refused by the test SELECT * FROM PORP"));
    EXPECT_THAT(found, IsEmpty());
}

TEST_F(Stock, ADeskThatDischargesByItemMovesOnlyTheItemAtHand)
{
    set_desk(&CDJ::IND_BALANCEO, discharge::by_item);
    const auto bill = sale().line("VINO", 40000).line("CAFE", 3000, 2);

    EXPECT_EQ(update(1, bill, bill.items()[1]), 0);
    // Operation 2 must pick up the changed quantity: the old movement and its header go, and
    // header 2 with 5 CAFE replaces them.
    db::execute("UPDATE FAIJ SET Q_FACTURA = 5 WHERE ITEM_F = 2");
    EXPECT_EQ(update(2, bill, bill.items()[1]), 0);
    EXPECT_EQ(update(3, bill, bill.items()[0]), 0);

    EXPECT_THAT(movements(), ElementsAre("SV CAFE 5 item 000002"));
    EXPECT_THAT(db::values<int>("SELECT CNSMVI FROM MVI"), ElementsAre(2));
    EXPECT_EQ(bill.items()[1].NROINVENT, "2");
    EXPECT_EQ(stock("CAFE"), 95);

    // The item no longer moves stock, so redoing it only takes the old movement back and empties
    // its link.
    db::execute("UPDATE FAIJ SET TIPO_P = 'C', ARTICULO = 'CENA' WHERE ITEM_F = 2");
    EXPECT_EQ(update(2, bill, bill.items()[1]), 0);
    EXPECT_EQ(bill.items()[1].NROINVENT, "");
    EXPECT_EQ(stock("CAFE"), 100);
}

TEST_F(Stock, ATakeBackReachesTheItemsComponentsAndNothingElse)
{
    // Each pass ends without movements and with full stock, so the second one starts as the first
    // did.
    for (const int structure : {0, 1}) {
        set_desk_variable("Cdj:VerEstruc", structure);
        const auto bill = sale().line("COPA", 9000, 2).line("CAFE", 3000);
        // Same bill number and same item number as the other document: a search by those alone
        // would take this movement back too.
        const auto namesake = sale().with(&FACJ::FACTURA, bill.FACTURA).line("VINO", 40000);
        update(1, bill);
        update(1, namesake);

        EXPECT_EQ(update(3, bill, bill.items()[0]), 0);
        EXPECT_EQ(update(3, bill, bill.items()[0]), 0);
        EXPECT_THAT(movements(), ElementsAre("SV CAFE 1 item 000002", "SV VINO 1 item 000001"));
        EXPECT_EQ(db::count("MVI"), 2);

        const auto merged = copy_of(namesake);
        // Leaves the merged copy as the only carrier of the movement, which must still be enough
        // to reach it.
        db::execute("UPDATE FAIJ SET NROINVENT = '' WHERE CNSFACJ = ?", namesake.CNSFACJ);
        update(3, merged, merged.items()[0]);
        update(3, bill, bill.items()[1]);
        EXPECT_EQ(db::count("MVM") + db::count("MVI"), 0);
        EXPECT_THAT(db::values<double>("SELECT EXIST FROM SAI ORDER BY ARTICULO"), ElementsAre(100, 0, 100));
    }
}

TEST_F(Stock, AMovementThatASplitBillSharesGoesBackWithItsLastCarrier)
{
    const auto source = sale().line("CAFE", 3000, 2);
    update(1, source.with(&FACJ::ESTADO, document_state::split));
    const auto first = copy_of(source);
    FAIJ share = source.items()[0];
    share.ITEM_F = 0;
    // Besides the split source, four items now carry the one movement: one in `first` and three
    // here.
    const auto rejoined = sale().line(share).line(share).line(share);

    update(3, first.with(&FACJ::ANULADO, annulled_mark), first.items()[0]);
    const FAIJ deleted = rejoined.items()[0];
    db::remove(deleted);
    // The row is already gone, so the call works from the saved copy; two lines still carry the
    // movement and the stock stays at 98.
    update(3, rejoined, deleted);
    EXPECT_EQ(stock("CAFE"), 98);

    // After the first of these calls one carrier remains; only the second gives back the 2 CAFE.
    // Neither the split source nor the annulled part holds them.
    for (const FAIJ& item : rejoined.items())
        update(3, rejoined, item);
    EXPECT_EQ(stock("CAFE"), 100);
}

TEST_F(Stock, WhatIsNotDefinedIsLoggedAndNothingMoves)
{
    const auto bill = sale().line("CAFE", 3000).line(FAIJ{.TIPO_P = "A", .ARTICULO = "PAN"}).line("COPA", 9000);
    // COPA has no route and falls back on the desk's TRANSS, as this is a sale; TRANSE holds a
    // valid transaction that must not be used instead.
    set_desk(&CDJ::TRANSS, "XX");
    set_desk(&CDJ::TRANSE, "SV");

    EXPECT_THAT(problems_of(1, bill),
                ElementsAre("ARTICULO PAN NO DEFINIDO PARA COMPAÑIA 01 Y BODEGA 01",
                            "TRANSACCIÓN DE INVENTARISO XX NO DEFINIDO",
                            "ARTICULO PAN DE FACTURA 1 DEL TERCERO S1 NO GENERADO EN INVENTARIOS"));
    db::execute("DELETE FROM BDG");
    EXPECT_THAT(
        problems_of(1, sale().line("CAFE", 3000)),
        ElementsAre("BODEGA 01 NO DEFINIDA", "ARTICULO CAFE DE FACTURA 2 DEL TERCERO S1 NO GENERADO EN INVENTARIOS"));
    EXPECT_THAT(movements(), IsEmpty());

    // COPA itself stays out, as XX is unknown, but its components move for one piece: 0.5 CAFE and
    // 0.25 VINO. The deleted warehouse does not stop the copy either.
    start(1, bill, {}, true); // the copy passes over them
    EXPECT_THAT(movements(),
                ElementsAre("SV CAFE 1 item 000001", "SV CAFE 0.5 item 000003", "SV VINO 0.25 item 000003"));
}

TEST_F(Stock, ARefusedStatementLeavesEverythingAsItWas)
{
    const auto moved = sale().line("COPA", 9000, 2), waiting = sale().line("CAFE", 3000).line("VINO", 40000);
    update(1, moved);
    const Texts before = movements();

    // The third value is how many matching statements pass before one is refused. With 1 a first
    // row is already written, with 2 two of the three movements of `moved` are already deleted, so
    // the checks prove that earlier steps are undone.
    const std::tuple<int, const char*, int, const char*> cases[] = {
        {1, "INSERT INTO MVI", 0, "CONSECUTIVO DE INVENTARIO (MVM.CNSMVI) NO GENERADO"},
        {1, "INSERT INTO MVM", 1, "CONSECUTIVO DE INVENTARIO (MVM.CNSMVM) NO GENERADO"},
        {1, "UPDATE FAIJ", 1, "ERROR AL ACTUALIZAR ITEM 2 DE FACTURA 2"},
        {1, "UPDATE SAI", 1, "ERROR EN SENTENCIA SQL UPDATE SAI"},
        {3, "DELETE FROM MVM", 2, "ERROR AL BORRAR MOVIMIENTO DE INVENTARIOS refused by the test"},
        {3, "DELETE FROM MVI", 0, "ERROR AL BORRAR DOCUMENTO DE INVENTARIOS refused by the test"},
    };
    for (const auto& [operation, statement, spared, line] : cases) {
        const Document& document = operation == 1 ? waiting : moved;
        refuse(statement, spared);
        EXPECT_THAT(problems_of(operation, document, document.items()[0]),
                    ElementsAre(testing::StartsWith(line), EndsWith("NO GENERADO EN INVENTARIOS")));
        refuse_nothing();
        EXPECT_EQ(movements(), before);
        EXPECT_EQ(db::count("MVI"), 1);
        EXPECT_EQ(stock("CAFE"), 99);
        EXPECT_EQ(waiting.items()[0].NROINVENT, "");
    }

    refuse("INSERT INTO MVM", 1); // the copy has no transaction, and keeps what it had moved
    start(1, waiting, {}, true);
    EXPECT_THAT(user.dismisses_message(), testing::HasSubstr("refused by the testINSERT INTO MVM"));
    // The CAFE line was complete before the VINO insert failed; 99.5 is still the stock that
    // `moved` left.
    EXPECT_EQ(stock("CAFE"), 98);
    EXPECT_EQ(stock("VINO"), 99.5);
    EXPECT_NE(waiting.items()[0].NROINVENT, "");
    EXPECT_EQ(waiting.items()[1].NROINVENT, "");
}

TEST_F(Stock, AnUnknownOperationIsRefusedAndMovesNothing)
{
    const auto bill = sale().line("CAFE", 3000, 2);
    update(1, bill);

    for (const int operation : {0, 4, 255}) {
        EXPECT_EQ(update(operation, bill, bill.items()[0]), zolta::code::unknown_argument) << operation;
        start(operation, bill, bill.items()[0], true);
    }
    EXPECT_THAT(movements(), ElementsAre("SV CAFE 2 item 000001"));
    EXPECT_EQ(stock("CAFE"), 98);
}

TEST_F(Stock, TheLookupsRunOnTwoThreadsAtOnceEachWithItsOwnAnswers)
{
    const CDJ working_desk = desk();
    const FACJ bill = stored(sale("S2").line("CAFE", 3000));
    const auto looks_up = [&](const char* article, std::size_t routes) {
        // `async` forces a real thread; without it the work may be deferred to `get`, and the two
        // would run in turn.
        return std::async(std::launch::async, [=] {
            dicta::buffer<CDJ>() = working_desk;
            dicta::buffer<FACJ>() = bill;
            int strays = 0;
            // Failures are counted in the thread and asserted outside. An article with one route
            // runs against one with none, so an answer that leaks across shows as a wrong count.
            for (int call = 0; call < 300; ++call) {
                zolta::OBSCTRANS(article, article, false);
                strays += zolta::entries("QPORP") != routes || zolta::entries("QPORE") != routes;
                strays += zolta::ONOMBREPAC("", "S2") != "Sergio Paz" || zolta::OVALIITEMAPL() != 0 ||
                          zolta::OVALIPAGAPL() != 0;
            }
            return strays;
        });
    };
    auto coffee = looks_up("CAFE", 1), nothing = looks_up("NADA", 0);
    EXPECT_EQ(coffee.get(), 0);
    EXPECT_EQ(nothing.get(), 0);
}

TEST_F(Stock, StockThatAnotherWorkstationHoldsIsAMessage)
{
    const auto bill = sale().line("CAFE", 3000);
    // Holds the changed SAI rows until the end of the test, when its destructor runs; the update
    // under test meets them meanwhile.
    db::Transaction other;
    db::execute("UPDATE SAI SET EXIST = 100");

    start(1, bill);

    EXPECT_EQ(user.dismisses_message(), "El proceso esta siendo usado, espere un momento y vuelva a generar");
    EXPECT_EQ(result, 1);
    EXPECT_THAT(movements(), IsEmpty());
}

} // namespace

} // namespace zolta
