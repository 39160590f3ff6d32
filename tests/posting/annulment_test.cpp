/*
 * Annuls cash documents through the user interface, either plainly or with a reversal of their
 * posted vouchers, and then compares the database with what it held before. The usual path is
 * sold(), then start() with one of the two reports, then its preview, log or message, and last
 * state(), which puts the document's mark, the stock and the cash voucher into one string. Whether
 * a document was posted first decides which kind applies: the plain kind refuses a posted one, so
 * the place of post() among the sales matters.
 */
#include "books.h"
#include "ledger/stock.h"
#include "runtime/db/database.h"

namespace zolta {

namespace {

using namespace testing;
using support::Document;
using ui::Answer;

struct Annulment : support::Books {
    // by_item is the setting under which an annulment puts the stock back. The case that wants the
    // stock left out changes the desk after sold() has run.
    Annulment() { set_desk(&CDJ::IND_BALANCEO, discharge::by_item); }

    /// Two coffees that have left the stock, and a dinner with the cash voucher "V1".
    Document sold()
    {
        // A case may call sold() twice. The second call then finds "V1" and goes on instead of
        // failing on a duplicate key, and both documents share the voucher.
        db::insert_if_absent(CIG{.CNSCIG = "V1"});
        FAIJ with_voucher = dinner(500, "BAR");
        with_voucher.CNSCIG = "V1";
        // Two coffees at 3,000 and the dinner at 500 make the 6,500 that is paid; the amounts
        // expected further down rest on this sum.
        const auto document = sale().line("CAFE", 3'000, 2).line(with_voucher).paid("EF", 6'500).closed();
        // Takes the coffees from 100 to 98, so that the annulment has something to return.
        EXPECT_TRUE(ledger::StockRun{desk()}.discharge(document));
        return document;
    }

    void start(void (*annulment)(int), const FACJ& document, const std::string& destination = {})
    {
        // The consecutive is copied into the closure, so the closure keeps no reference to the
        // document.
        user.opens([annulment, consecutive = document.CNSFACJ] { annulment(consecutive); });
        user.accepts_device(destination);
    }

    static double stock_of_coffee() { return db::value<double>("SELECT EXIST FROM SAI WHERE ARTICULO = 'CAFE'"); }

    /// The annulment mark, the coffees in stock and the cash voucher's state.
    static std::string state(const Document& document)
    {
        // The voucher is dereferenced without a check, so sold() must have run before. An unmarked
        // document with 98 coffees and a voucher without a state gives "|98|".
        return concat(stored(document).ANULADO, "|", stock_of_coffee(), "|", db::find<CIG>("V1")->ESTADO);
    }
    static constexpr auto untouched = "|98|", annulled = "A|100|A";
};

TEST_F(Annulment, APlainOneReturnsStockAnnulsVouchersAndHappensOnce)
{
    const auto document = sold();
    start(zolta::RPTFACJANULA, document, "Archivo");
    EXPECT_THAT(user.reads_preview().lines(),
                IsSupersetOf({"1 10.03.2026 S1  Sofía Mora 6,500.00", "CAFE Café 2.00 3,000.00 6,000.00",
                              "No hay inconsistencias"}));
    // The exported figures are padded with zeros: price 3,000, total 6,000 and, after the article,
    // the quantity 2.
    EXPECT_EQ(lines_of(file("reporte.syt")).front(), "Café,000000003000.00,000000006000.00,CAFE,000000000002.00,");
    EXPECT_EQ(state(document), annulled);

    // If the second run returned the stock again, the state would show 102 coffees.
    start(zolta::RPTFACJANULA, document);
    EXPECT_EQ(finds_nothing(), nothing_waiting);
    EXPECT_EQ(state(document), annulled);
}

TEST_F(Annulment, StockStaysOutAtOtherDesksAndNoThirdPartyIsNeeded)
{
    const auto document = sold().with(&FACJ::IDTERCERO, "").with(&FACJ::RAZ_SOCIAL, "De paso");
    const auto affiliates = sale("A7").line("CENA", 1).with(&FACJ::TABLA, "A").with(&FACJ::RAZ_SOCIAL, "Alba");
    // Changed after the discharge, when the coffees are already out. "A|98|A" then says that the
    // mark and the voucher changed while the stock stayed.
    set_desk(&CDJ::IND_BALANCEO, discharge::at_completion);

    start(zolta::RPTFACJANULA, document);
    EXPECT_THAT(user.reads_preview().text(), HasSubstr("De paso"));
    EXPECT_EQ(state(document), "A|98|A");
    start(zolta::RPTFACJANULA, affiliates);
    EXPECT_THAT(user.reads_preview().text(), HasSubstr("A7  Alba"));
}

TEST_F(Annulment, EveryRollbackOfAPlainOneShowsItsCause)
{
    const auto document = sold();
    // Runs one annulment that must fail with the given line in its log. The refusal is lifted
    // before the state is read, so that it cannot hit the check's own statements, and the line is
    // added to a failure to tell which cause it was.
    const auto is_refused_with = [&](const char* line) {
        start(zolta::RPTFACJANULA, document);
        EXPECT_THAT(user.reads_log(), Contains(ContainsRegex(line)));
        refuse_nothing();
        EXPECT_FALSE(completed());
        EXPECT_EQ(state(document), untouched) << line;
    };
    refuse("FROM FAIJ");
    is_refused_with("^ERROR EN SENTENCIA SELECT .* refused by the test$");
    refuse("UPDATE FACJ");
    is_refused_with("^ERROR ACTUALIZAR ESTADO DE FACTURA 1");
    refuse("DELETE FROM MVM");
    is_refused_with("^ERROR AL ACTUALIZAR ARTICULO CAFE DE LA FACTURA 1$");
    // From here on the causes are lasting and pile up: no third party, then also posted, then also
    // an unknown cash desk. Each must still get its own line into the log.
    db::execute("DELETE FROM PRO");
    is_refused_with("^ERROR TERCERO S1 NO ENCONTRADO$");
    post();
    is_refused_with("YA CONTABILIZADA");
    GLO.CAJA = "09";
    is_refused_with("^ERROR CAJA 09 NO DEFINIDA$");
}

// Two articles of one movement give their header back with statements that read alike: the log names the one whose
// statement was refused.
TEST_F(Annulment, AStockStatementRefusedWithTheCommitNamesItsOwnArticle)
{
    const auto document = sale().line("CAFE", 3'000).line("VINO", 40'000).paid("EF", 43'000).closed();
    ASSERT_TRUE(ledger::StockRun{desk()}.discharge(document));
    // Spares one statement: the first article's goes through and the second's, VINO, is refused.
    // The blank at the end keeps the match to this table.
    refuse("DELETE FROM MVI ", 1);
    start(zolta::RPTFACJANULA, document);
    EXPECT_THAT(user.reads_log(), Contains(HasSubstr("ERROR AL ACTUALIZAR ARTICULO VINO")));
    refuse_nothing();
    EXPECT_FALSE(completed());
    EXPECT_EQ(stored(document).ANULADO, "");
}

TEST_F(Annulment, ADocumentThatAnotherWorkstationHoldsIsLeftAlone)
{
    const auto document = sold();
    user.opens([&] { zolta::RPTFACJANULA(document.CNSFACJ); });

    // Answers each locking statement with a lock error, which stands in for a second workstation.
    // The reads in state() ask for no lock and pass.
    db::on_statement([](const db::Sql& statement) {
        if (statement.text.find("FOR UPDATE") != std::string::npos)
            throw db::Error{"5", "locked", statement.text, true};
    });
    user.accepts_device();
    EXPECT_THAT(user.dismisses_message(), StartsWith("Las tablas para este proceso estan siendo usadas"));
    EXPECT_EQ(state(document), untouched);
}

TEST_F(Annulment, APostingAndItsReversalLeaveEveryAccountWhereItStarted)
{
    const auto document = sold();
    // Limits ANA to the cost centre COCINA, so this run posts the 6,000 of the coffees and leaves
    // the dinner of BAR for the next one.
    db::insert(FSV{"ANA", "CCOSTO", "COCINA"});
    post();
    db::execute("DELETE FROM FSV");
    post(); // the dinner, in a second voucher
    // The limit is back before the reversal, which must take the BAR lines along all the same;
    // otherwise 500 would stay in both accounts.
    db::insert(FSV{"ANA", "CCOSTO", "COCINA"});
    // A line of another table, "FCT", with the same number 1 as the document. Picked by number
    // alone, it would add a fifth line to the reversal.
    db::insert(MCH{.COMPANIA = "01", .MCPCNS = "OTRO", .CUENTA = "1105", .VALOR = 9, .TABLA = "FCT", .CNSTABLA = "1"});
    // Occupies the key ending in 0001, so that the reversal has to move on to 0002.
    db::insert(MCP{.COMPANIA = "01", .MCPCNS = "0101202603123780001"});
    // Two days on, the reversal's lines bear day 12, while their month 04 comes from what the user
    // types.
    set_clock(Moment{the_day + 2, now()});

    open_on(document, zolta::WINFACJANULA);
    EXPECT_EQ(user.reads("?LOC:MENSAJE"), "Anulacion de Factura Con Reversion Contable");
    user.clicks("Aceptar");
    // The question comes before the fields are checked, so a yes with empty fields leads to the
    // message, and the window stays open to be filled in.
    EXPECT_EQ(user.answers(Answer::yes), "Desea Anular el Recibo de Caja Nro 1");
    EXPECT_EQ(user.dismisses_message(), "Debe Indicar Campos Solicitados ");
    user.types("?GLO:ANO", "2026");
    user.types("?GLO:MES", "4");
    user.types("?GLO:COMPROBANTE", "ANU");
    user.clicks("Aceptar");
    user.answers(Answer::yes);
    const support::Printout printout = user.prints();
    EXPECT_THAT(printout.lines(), IsSupersetOf({"Período 2026 04", "1 1 10.03.2026 S1  Sofía Mora ANU 1",
                                                "Total Debitos : 6,500.00 Total Creditos : 6,500.00"}));
    EXPECT_EQ(user.title(), "");

    EXPECT_EQ(state(document), annulled);
    // balance() sums over all periods, so the debits of March and the credits of April cancel out.
    EXPECT_EQ(balance("1105"), 0);
    EXPECT_EQ(balance("4140"), 0);
    const auto key = "0101202603123780002";
    EXPECT_THAT(voucher(key), ElementsAre("1105 CR 6000", "4140 DB 6000 111", "1105 CR 500", "4140 DB 500 111 BAR"));
    EXPECT_EQ(db::count("MCH WHERE MCPCNS = ? AND MES = '04' AND DIA = '12' AND FECHACTABLE = ?", key, today()), 4);
    EXPECT_EQ(db::find<MCP>("01", key)->DETALLE, "Anulación Factura Caja 1");
    // "ANU" is numbered per month, so the reversal takes number 1 of 202604.
    EXPECT_TRUE(db::find<CBTN>("01", "ANU", "202604", 1));

    start(zolta::RPTCONTABLEFACJANULA, document);
    EXPECT_EQ(finds_nothing(), nothing_waiting);
}

TEST_F(Annulment, AReversalThatIsBarredOrFailsChangesNothing)
{
    const auto document = sold().with(&FACJ::USUARIO, "LUIS");
    post();
    // Posting nets 6,500 on 1105 and keeps 6,000 and 500 apart on 4140 by cost centre, hence 3
    // lines. A reversal that fails must leave these as they are.
    const auto changed_nothing = [&] {
        refuse_nothing();
        EXPECT_EQ(state(document), untouched);
        EXPECT_EQ(db::count("MCH"), 3);
        EXPECT_EQ(balance("1105"), 6'500);
    };

    refuse("DELETE FROM MVM");
    start(zolta::RPTCONTABLEFACJANULA, document);
    EXPECT_THAT(user.reads_log(), Contains("ERROR AL ACTUALIZAR ARTICULO CAFE DE LA FACTURA 1"));
    EXPECT_FALSE(completed());
    changed_nothing();

    refuse("INSERT INTO MCH");
    start(zolta::RPTCONTABLEFACJANULA, document);
    EXPECT_EQ(user.dismisses_message(), "90 refused by the test");
    changed_nothing();

    // The posting took number 1 and the failed reversals gave theirs back, so the next draw is 2,
    // which this header already has. It brings no lines, so the count of 3 still holds.
    db::insert(
        MCP{.COMPANIA = "01", .MCPCNS = "X", .COMPROBANTE = "ING", .DOCUMENTO = "2", .ANO = "2026", .MES = "03"});
    start(zolta::RPTCONTABLEFACJANULA, document);
    EXPECT_EQ(user.dismisses_message(), "Numero 2 del Comprobante ING ya Utilizado");
    EXPECT_FALSE(completed());
    changed_nothing();

    // Limits ANA to S2. The document of S1 is then not an error for her but simply not found.
    db::insert(FSV{"ANA", "TERCERO", "S2"});
    start(zolta::RPTCONTABLEFACJANULA, document);
    EXPECT_EQ(finds_nothing(), nothing_waiting);

    db::execute("DELETE FROM FSV");
    // Restricts ANA to her own documents, and this one belongs to LUIS. The limit by third party
    // is gone by now, so the new message is due to this row.
    db::insert(USR{"ANA"});
    for (const auto annulment : {zolta::RPTCONTABLEFACJANULA, zolta::RPTFACJANULA}) {
        start(annulment, document);
        EXPECT_EQ(finds_nothing(), nothing_of_hers);
    }
    changed_nothing();
}

// Other workstations wait for the warehouse while an annulment gives its stock back.
TEST_F(Annulment, EitherKindHoldsTheWarehouseForTwoRoundTrips)
{
    // The first sale is posted before the second is made, which leaves one document for each kind
    // of annulment.
    const auto posted = sold();
    post();
    const auto plain = sold();
    for (const auto& [annulment, document] :
         {std::pair{&zolta::RPTCONTABLEFACJANULA, posted}, {&zolta::RPTFACJANULA, plain}}) {
        SCOPED_TRACE(document.CNSFACJ);
        // Two sales leave 96 coffees and the first annulment raises them to 98, so each round is
        // measured from its own start and not against the fixed figures of state().
        const double before = stock_of_coffee();
        const auto held = count_trips_holding("BDG");
        start(annulment, document);
        user.reads_preview();
        refuse_nothing();
        EXPECT_EQ(stored(document).ANULADO, annulled_mark);
        EXPECT_EQ(stock_of_coffee() - before, 2);
        ASSERT_TRUE(held->has_value());
        if (on_postgresql()) {
            EXPECT_EQ(*held, 2);
        }
    }
}

TEST_F(Annulment, EachReportsPageListBeginsWithItsOwnGeometry)
{
    const auto page_list = [&](std::function<void()> report) {
        // The page list is read right after each report, since all three leave it under the same
        // name.
        user.opens(std::move(report));
        user.prints("MetaFile");
        return lines_of(file("reporte.wsy")).front();
    };
    // The posting report in the middle takes the closed document, which gives the reversal after
    // it a voucher to reverse; those two cannot change places.
    const int unposted = sale().line("CENA", 1).complete().CNSFACJ, posted = sale().line("CENA", 1).closed().CNSFACJ;

    EXPECT_EQ(page_list([=] { zolta::RPTFACJANULA(unposted); }),
              "#REPORT,AT(344,1760,7875,8802),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,188)");
    EXPECT_EQ(page_list([] { zolta::RPTPRECONTABLEFACJ("C"); }),
              "#REPORT,AT(344,1906,7875,8656),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,313)");
    EXPECT_EQ(page_list([=] { zolta::RPTCONTABLEFACJANULA(posted); }),
              "#REPORT,AT(344,2188,7875,8375),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,219)");
}

TEST_F(Annulment, TheBrowseListsFindsAndKeepsItsRangeAfterAnAnnulment)
{
    const auto document = sold();
    sale()
        .line("CENA", 1)
        .paid({.FORMAPAGO = "EF", .VALOR = 1, .N_CBTE = "1230"})
        .complete()
        .with(&FACJ::FACTURA, "A55");
    sale("S2")
        .line("CENA", 1)
        .paid({.FORMAPAGO = "EF", .VALOR = 1, .N_CBTE = "0123"})
        .closed()
        .with(&FACJ::FACTURA, "B9");
    // This one and the next two stay off the list: neither complete nor closed, already annulled,
    // and issued a day before the range.
    sale().line("CENA", 1);
    sale().closed().with(&FACJ::ANULADO, annulled_mark);
    sale().closed().with(&FACJ::F_EMISION, the_day - 1);

    user.opens(zolta::WINSLCANULA);
    user.clicks("Aceptar");
    EXPECT_EQ(user.dismisses_message(), "Diligencie las Fechas");
    // Fills in the final date. As 11.03 is then too late for a first date and 10.03 is accepted,
    // the range is the single day 10.03.
    user.clicks("?Button5");
    user.presses("Return");
    user.types("?GLO:F_I", "11.03.2026");
    user.clicks("Aceptar");
    EXPECT_EQ(user.dismisses_message(), "Fecha Inicial Mayor a la Fecha Final");
    user.types("?GLO:F_I", "10.03.2026");
    user.clicks("Aceptar");
    EXPECT_THAT(user.column("?Browse:1", "Factura"), ElementsAre("1", "A55", "B9"));
    EXPECT_THAT(user.column("?List", "Total"), ElementsAre("6,000.00", "500.00"));

    // The "5" stands inside "A55", so the search is not bound to the beginning of the number.
    user.types("?LOC:FACTURA", "5");
    EXPECT_THAT(user.highlighted("?Browse:1"), Contains("A55"));
    user.opens_tab("Por Pagare");
    // Both "1230" of A55 and "0123" of B9 contain these digits; the search lands on B9.
    user.types("?LOC:PAGARE", "123");
    EXPECT_THAT(user.highlighted("?Browse:1"), Contains("B9"));

    user.highlights("?Browse:1", "6,500.00");
    // Hits the reading done as the window opens. The window reports it and can still be used, so
    // the annulment goes on once the refusal is lifted.
    refuse("FROM FAIJ");
    user.clicks("Anular");
    refuse_nothing();
    EXPECT_EQ(user.dismisses_message(), "FAIJ 90 refused by the test");
    EXPECT_EQ(user.reads("?LOC:MENSAJE"), "Anulacion de Factura 1");
    // The document was not posted, so there is no reversal and no period to ask for.
    EXPECT_FALSE(user.can_use("?GLO:MES"));
    user.clicks("Aceptar");
    user.answers(Answer::yes);
    user.prints();
    user.clicks("Cancelar");

    EXPECT_EQ(state(document), annulled);
    EXPECT_THAT(user.column("?Browse:1", "Factura"), ElementsAre("A55", "B9"));
    user.clicks("Salir");
    EXPECT_EQ(user.reads("?GLO:F_I"), "10.03.2026");
}

} // namespace

} // namespace zolta
