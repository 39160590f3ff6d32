/*
 * Checks the posting run that nets a document's entries into one voucher, through the report and,
 * for locks, traffic and concurrency, by calling posting::VoucherMaker directly. Documents are
 * sold and closed, post() runs the report in mode "P", which shows the vouchers without writing
 * them, or "C", which writes them, and the outcome is read from the printed body, the stamps and
 * the balances. A stamped item is not posted again, so several cases run twice to show that what
 * was left over is posted once. The cases with threads use promises to put the two connections in
 * order.
 */
#include <future>
#include <thread>

#include "books.h"
#include "posting/voucher_maker.h"
#include "runtime/db/database.h"

namespace zolta {

namespace {

using namespace testing;
using namespace std::chrono_literals;
using Posting = support::Books;

TEST_F(Posting, PrePostingChangesNothingAndShowsWhatPostingThenWritesOnce)
{
    // 6,000 + 500 + 100.50 make one debit of 6,600.50, as 1105 asks for no dimension. 4140 asks
    // for the cost centre, so the 500 of BAR stay apart from the other 6,100.50.
    const auto first = sale().line("CAFE", 3'000, 2).line(dinner(500, "BAR")).line("CENA", 100.5).closed();
    const auto second = sale("S2").line("CENA", 70).closed();
    // Complete but not closed, so the run passes it over without a word.
    const auto unclosed = sale().line("CENA", 1).complete();

    EXPECT_THAT(post("P"),
                ElementsAre("1 1 10.03.2026 S1  Sofía Mora ING", "1105 Caja 6,600.50 DB", "4140 Ventas 6,100.50 CR 111",
                            "4140 Ventas 500.00 CR 111 BAR", "Total Debitos : 6,600.50 Total Creditos : 6,600.50",
                            "2 2 10.03.2026 S2  Sergio Paz ING", "1105 Caja 70.00 DB", "4140 Ventas 70.00 CR 222",
                            "Total Debitos : 70.00 Total Creditos : 70.00", "No hay inconsistencias"));
    // Not even a number is drawn, which is why the titles above end in "ING" and those of the real
    // posting in "ING 1" and "ING 2".
    for (const char* written : {"MCP", "MCH", "SAC", "CBTN", "FAIJ WHERE MCPCNS > ''"})
        EXPECT_FALSE(db::exists(written)) << written;

    EXPECT_THAT(post(), IsSupersetOf({"1 1 10.03.2026 S1  Sofía Mora ING 1", "2 2 10.03.2026 S2  Sergio Paz ING 2"}));
    EXPECT_TRUE(completed());
    EXPECT_THAT(voucher(1), ElementsAre("1105 DB 6600.5", "4140 CR 6100.5 111", "4140 CR 500 111 BAR"));
    EXPECT_THAT(voucher(2), ElementsAre("1105 DB 70", "4140 CR 70 222"));
    EXPECT_THAT(stamps(first), Each("1"));
    EXPECT_THAT(stamps(second), Each("2"));
    EXPECT_THAT(stamps(unclosed), Each(""));

    // This line sums three items and bears the detail of the first, the coffee.
    const MCH line = *db::first<MCH>("ORDER BY MCPCNS, NROASIENTO");
    EXPECT_EQ(
        concat(line.NROASIENTO, "|", line.DETALLE, "|", line.PROGRAMA, "|", line.TABLA, line.CNSTABLA, "|", line.DIA),
        "01#01###2026#03#10#3780001|VENTA ARTICULO CAFÉ|Zolta:RptContableFAI|FAIJ1|10");
    const MCP header = *db::find<MCP>("01", "2");
    EXPECT_EQ(concat(header.COMPROBANTE, header.DOCUMENTO, "|", header.ANO, header.MES, "|", header.DETALLE),
              "ING2|202603|AUTOMATICO DE CAJA");

    // All items are stamped by now. A second posting would double the balances below, 6,600.5 +
    // 70.
    start_posting();
    EXPECT_EQ(finds_nothing(), nothing_waiting);
    EXPECT_EQ(balance("1105"), 6'670.5);
    EXPECT_EQ(balance("4140"), -6'670.5);
}

TEST_F(Posting, EntriesOfOneAccountAreNettedUnlessTheDocumentIsAnotherCompanys)
{
    // 1105 gets 100 as debit and 30 as credit, which leaves DB 70. In the next document the
    // difference is -70, so the line changes its nature to CR and keeps a positive amount.
    sale().line("CENA", 100).line("GAS", 30).closed();
    sale().line("CENA", 30).line("GAS", 100).closed();
    // In binary fractions 0.1 + 0.2 - 0.3 is not quite zero. The expected "DB 0" needs the
    // remainder rounded away, and shows that a line netted to nothing is kept.
    sale().line("CENA", 0.1).line("CENA", 0.2).line("GAS", 0.3).closed();
    // Debits and credits of a document of company "02" stay apart, so it gets four lines where the
    // first one gets two.
    sale().line("CENA", 100).line("GAS", 30).closed().with(&FACJ::COMPANIA, "02");
    // An annulled document still gets its voucher, with amounts of zero.
    sale().line("CENA", 100).closed().with(&FACJ::ANULADO, annulled_mark);
    post();

    EXPECT_THAT(voucher(1), ElementsAre("1105 DB 70", "4140 CR 70 111"));
    EXPECT_THAT(voucher(2), ElementsAre("1105 CR 70", "4140 DB 70 111"));
    EXPECT_THAT(voucher(3), ElementsAre("1105 DB 0", "4140 CR 0 111"));
    EXPECT_THAT(voucher(4), ElementsAre("1105 DB 100", "4140 CR 100 111", "4140 DB 30 111", "1105 CR 30"));
    EXPECT_THAT(voucher(5), ElementsAre("1105 DB 0", "4140 CR 0 111"));
}

TEST_F(Posting, ALineKeepsTheDimensionsOfItsAccountAndIsExportedWithThem)
{
    require("1105", "SUBGRUPO");
    db::insert(CUI{"01", "1105", "AREA"}); // which the company does not analyse
    set_system_variable("OverCuma", 1);
    sale("X9")
        .line({.ARTICULO = "CENA", .Q_FACTURA = 1, .PRECIO = 5, .AREA = "A", .GRUPO = "G", .SUBGRUPO = "SG"})
        .line("BASE", 1)
        .closed();

    user.opens([] { zolta::RPTPRECONTABLEFACJ("P"); });
    user.accepts_device("Archivo");
    // One message for each account: 1105 asks for no third party and shows none, 4140 shows X9.
    EXPECT_EQ(user.dismisses_message(), " LOC:IDTERCERO ");
    EXPECT_EQ(user.dismisses_message(), " LOC:IDTERCERO X9");
    user.reads_preview();
    // On 1105 the subgroup SG brings its group G along, though only SUBGRUPO was required. The
    // area "A" is missing, because the account names AREA but the company has no TRC row for it.
    EXPECT_THAT(lines_of(file("reporte.syt")), ElementsAre(StartsWith("Cuenta de Contabilizacion para Item 2"),
                                                           ",1105,000000000005.00,,,,,,DB,Caja,,,SG,G,,,",
                                                           ",4140,000000000005.00,,,,X9,,CR,Ventas,,,,,,,"));
}

TEST_F(Posting, AnUnknownModeIsRefusedBeforeAnythingIsAsked)
{
    sale().line("CENA", 5).closed();
    // The mode is case-sensitive: "c" is refused like any unknown one. No window is left open, and
    // the reason is found in last_error.
    for (const char* mode : {"", "c", "X"}) {
        user.opens([=] { zolta::RPTPRECONTABLEFACJ(mode); });
        EXPECT_EQ(user.title(), "") << mode;
        EXPECT_FALSE(completed());
        EXPECT_EQ(user.gets(zolta::last_error).code, zolta::code::unknown_argument);
    }
    EXPECT_EQ(db::count("MCP"), 0);
}

TEST_F(Posting, APostedLineKeepsEveryDimensionAndTheCurrencyOfItsItem)
{
    // A dimension is kept on a line if its account requires it, so 1105 is made to require all of
    // these. The one called DEPTO here is the field DPTO of the item and of the line.
    for (const char* dimension : {"UBICACION", "CCOSTO", "AREA", "DEPTO", "GRUPO", "SUBGRUPO", "PRODUCTO", "SECCION",
                                  "SUCURSAL", "PROYECTO", "NIVEL", "DIVISION", "SUBDIVISION"})
        require("1105", dimension);
    sale()
        .line({.ARTICULO = "CENA",
               .Q_FACTURA = 1,
               .PRECIO = 5,
               .MONEDA = "USD",
               .CCOSTO = "CC",
               .PROYECTO = "PY",
               .UBICACION = "UB",
               .AREA = "AR",
               .DPTO = "DP",
               .SUCURSAL = "SU",
               .SECCION = "SE",
               .GRUPO = "GR",
               .SUBGRUPO = "SG",
               .PRODUCTO = "PR",
               .NIVEL = "NI",
               .DIVISION = "DI",
               .SUBDIVISION = "SD"})
        .closed();
    post();

    // Each value is different, so two columns that changed places would show. at() throws if no
    // line was written, where an index would read past the end.
    const MCH line = db::select<MCH>("WHERE CUENTA = '1105'").at(0);
    EXPECT_EQ(concat(line.MONEDA, " ", line.UBICACION, " ", line.CCOSTO, " ", line.AREA, " ", line.DPTO, " ",
                     line.GRUPO, " ", line.SUBGRUPO, " ", line.PRODUCTO, " ", line.SECCION, " ", line.SUCURSAL, " ",
                     line.PROYECTO, " ", line.NIVEL, " ", line.DIVISION, " ", line.SUBDIVISION),
              "USD UB CC AR DP GR SG PR SE SU PY NI DI SD");
}

TEST_F(Posting, OnlyHandledItemsAreStampedAndTheRestGetsAVoucherOfItsOwnLater)
{
    // Items 1 and 2 can be handled. BASE has no policy, BAR is outside ANA's cost centre and NUEVO
    // is unknown; the coffee after NUEVO waits too, though nothing stands against it by itself.
    const auto mixed = sale()
                           .line("CENA", 10)
                           .line("PROP", 1)
                           .line("BASE", 20)
                           .line(dinner(40, "BAR"))
                           .line("NUEVO", 80)
                           .line("CAFE", 160)
                           .closed();
    // A document with nothing but a line for another module gets no voucher, so its item is not
    // stamped either, unlike the PROP item of the mixed document. It is not reported as an error.
    const auto tip_only = sale().line("PROP", 1).closed();
    sale().line({.TIPO_P = item_kind::article, .ARTICULO = "TE"}).closed();
    // These rows follow the items of document 1 with the same number: row 1 is stamped together
    // with item 1, and row 3 waits with item 3.
    db::insert(NDCH{.NDCCNS = "1", .ITEM = 1});
    db::insert(NDCH{.NDCCNS = "1", .ITEM = 3});
    db::insert(FSV{"ANA", "CCOSTO", "COCINA"});

    EXPECT_THAT(post(),
                ElementsAre("Cuenta de Contabilizacion para Item 3 de la Factura 1 No Ubicada, Concepto : BASE",
                            "Politica de Contabilización ó Concepto NUEVO para Item 5 de la Factura 1 No definido",
                            "Politica de Contabilización ó Articulo TE para Item 1 de la Factura 3 No definido",
                            "Factura Sin Items para Contabilizar 3", StartsWith("1 1 "), "1105 Caja 10.00 DB", _,
                            StartsWith("Total")));
    EXPECT_THAT(stamps(mixed), ElementsAre("1", "1", "", "", "", ""));
    EXPECT_THAT(stamps(tip_only), ElementsAre(""));
    EXPECT_THAT(db::values<std::string>("SELECT MCPCNS FROM NDCH ORDER BY ITEM"), ElementsAre("1", ""));

    // Frees NUEVO and the coffee behind it, which become voucher "1-2". BASE and the dinner follow
    // as "1-3" once the limit is gone and BASE has a policy.
    db::insert(CPJ{.CPTCDJ = "NUEVO", .POLCONTABLE = "VENTA"});
    post();
    db::execute("DELETE FROM FSV");
    db::execute("UPDATE CPJ SET POLCONTABLE = 'VENTA' WHERE CPTCDJ = 'BASE'");
    post();
    EXPECT_THAT(stamps(mixed), ElementsAre("1", "1", "1-3", "1-3", "1-2", "1-2"));
    // 10 + 240 + 60 over the three vouchers. The 1 of PROP makes no entry and is not in the sum.
    EXPECT_EQ(db::value<double>("SELECT SUM(VALOR) FROM MCH WHERE CNSTABLA = '1' AND TIPO = 'DB'"), 310);
    EXPECT_EQ(balance("1105"), 310);
}

TEST_F(Posting, ARestrictedUserPostsOnlyHerOwnDocuments)
{
    db::insert(USR{"ANA"});
    // The document of LUIS is still waiting, but for ANA it does not count: her second run says
    // that there is nothing of hers.
    const auto his = sale().line("CENA", 10).closed().with(&FACJ::USUARIO, "LUIS");
    sale().line("CENA", 20).closed();
    post();
    start_posting();
    EXPECT_EQ(finds_nothing(), nothing_of_hers);
    EXPECT_THAT(stamps(his), ElementsAre(""));
    EXPECT_EQ(balance("1105"), 20);
}

TEST_F(Posting, AFailureUndoesItsDocumentAloneAndTheNextRunPostsIt)
{
    int posted = 0;
    // One statement of each kind is spared. That is enough for the first document, while the
    // second and the third meet the refusal.
    for (const auto& [statement, spared, message] : {std::tuple{"INSERT INTO MCH", 1, "90 refused by the test"},
                                                     {"INSERT INTO SAC", 1, "90 refused by the test"},
                                                     {"UPDATE FAIJ", 1, "UPDATE FAIJ refused by the test"},
                                                     {"UPDATE NDCH", 1, "UPDATE NDCH refused by the test"}}) {
        for (int documents = 0; documents < 3; ++documents)
            sale().line("CENA", 10).closed();
        refuse(statement, spared);
        start_posting();
        // Two documents fail, but the user has one message to dismiss; the report then names both.
        EXPECT_EQ(user.dismisses_message(), message);
        EXPECT_THAT(body(user.reads_preview()), Contains(HasSubstr("no Contabilizada")).Times(2));
        EXPECT_FALSE(completed());
        refuse_nothing();
        // The rounds share one database, so the figures add up. In the second round 3 documents
        // are already posted, and the one that got through makes 4, with 8 lines.
        EXPECT_EQ(db::count("MCH"), 2 * (posted + 1));
        EXPECT_EQ(balance("1105"), 10 * (posted + 1));

        post();
        posted += 3;
        // As many CBTN rows as posted documents: the failed ones gave their numbers back with
        // everything else.
        for (const char* rows : {"MCP", "CBTN", "FAIJ WHERE MCPCNS > ''"})
            EXPECT_EQ(db::count(rows), posted) << rows;
        EXPECT_EQ(balance("4140"), -10 * posted);
    }
}

TEST_F(Posting, ARunThatLosesItsConnectionSaysSoOnceAndShowsWhatItPosted)
{
    for (int documents = 0; documents < 5; ++documents)
        sale().line("CENA", 10).closed();
    // The third document is cut off. The fourth and fifth are not tried, so the report shows two
    // vouchers and one loss.
    lose_connection_at("INSERT INTO MCP", 3);

    start_posting();
    const std::string lost = lost_words();
    EXPECT_EQ(user.dismisses_message(), lost + ". No se guardó nada de este paso: intente de nuevo.");
    const support::Texts shown = body(user.reads_preview());
    refuse_nothing();
    EXPECT_THAT(shown, Contains(HasSubstr(" ING ")).Times(2));
    EXPECT_THAT(shown, Contains(EndsWith("no Contabilizada : " + lost)).Times(1));
    EXPECT_FALSE(completed());
    EXPECT_EQ(db::count("MCP"), 2);

    // The three that are left get posted, and the two from before are not repeated: 5 times 10.
    post();
    EXPECT_EQ(db::count("MCP"), 5);
    EXPECT_EQ(balance("1105"), 50);
}

TEST_F(Posting, ARunWhoseCommitWentUnansweredGoesOnAndPostsEachDocumentOnce)
{
    if (!on_postgresql())
        GTEST_SKIP() << "the answer of a database in a file is not lost on the way";
    for (int documents = 0; documents < 3; ++documents)
        sale().line("CENA", 10).closed();
    // The commit takes effect but its answer is lost. The run finds this out by itself and goes
    // on, so the user sees neither a message nor an error line.
    lose_answer_to_commit(Loss::ended);

    start_posting();
    const support::Texts shown = body(user.reads_preview());
    EXPECT_THAT(shown, Contains(HasSubstr(" ING ")).Times(3));
    EXPECT_TRUE(completed());
    EXPECT_EQ(db::count("MCP"), 3);
    EXPECT_EQ(balance("1105"), 30);

    // Cut off, and with the user no longer waiting to be told, the run cannot tell whether the document posted;
    // posting again finishes it, once.
    for (int documents = 0; documents < 2; ++documents)
        sale().line("CENA", 10).closed();
    lose_answer_to_commit(Loss::cut_off);
    start_posting();
    user.turns_to("Esperando al servidor"); // for the fate of the commit
    user.clicks("Dejar de esperar");
    EXPECT_THAT(user.dismisses_message(), HasSubstr("Este paso pudo quedar guardado: revise antes de digitarlo"));
    EXPECT_THAT(
        body(user.reads_preview()),
        Contains(EndsWith(" sin confirmar : Se perdió la conexión con la base de datos; contabilice de nuevo")));
    EXPECT_FALSE(completed());
    // Lets the held commit come to its end before the next run. Whatever became of it, that run
    // must arrive at 3 + 2 vouchers.
    release_commit();

    post();
    EXPECT_EQ(db::count("MCP"), 5);
    EXPECT_EQ(balance("1105"), 50);
}

TEST_F(Posting, AUsedOrEmptyNumberHoldsBackOneDocumentOnly)
{
    // Number 1 is taken by a voucher that the numbering does not know of. The first document draws
    // it and is refused; the second draws the next number and is posted.
    db::insert(
        MCP{.COMPANIA = "01", .MCPCNS = "X", .COMPROBANTE = "ING", .DOCUMENTO = "1", .ANO = "2026", .MES = "03"});
    const auto first = sale().line("CENA", 10).closed();
    sale().line("CENA", 20).closed();
    EXPECT_THAT(post(), Contains("Factura 1 no Contabilizada : Numero 1 del Comprobante ING ya Utilizado"));
    EXPECT_EQ(balance("1105"), 20);

    // Without the year no number can be drawn. One document is left to try, so its refusal is the
    // whole report.
    GLO.ANOCNT = "";
    EXPECT_THAT(post(), ElementsAre("Factura 1 no Contabilizada : Comprobante ING sin Numero"));
    EXPECT_THAT(stamps(first), ElementsAre(""));
}

// From the second document on, whether the number is in use is asked in the trip that draws it.
TEST_F(Posting, ANumberFoundInUseWithItsDrawIsRefusedAndTheNextGoesOn)
{
    db::insert(
        MCP{.COMPANIA = "01", .MCPCNS = "X", .COMPROBANTE = "ING", .DOCUMENTO = "2", .ANO = "2026", .MES = "03"});
    sale().line("CENA", 10).closed();
    const auto refused = sale().line("CENA", 20).closed();
    sale().line("CENA", 30).closed();
    sale().line("CENA", 40).closed();

    EXPECT_THAT(post(), Contains("Factura 2 no Contabilizada : Numero 2 del Comprobante ING ya Utilizado"));
    EXPECT_THAT(stamps(refused), ElementsAre(""));
    EXPECT_THAT(db::values<std::string>("SELECT DOCUMENTO FROM MCP WHERE MCPCNS <> 'X' ORDER BY MCPCNS"),
                ElementsAre("1", "3", "4"));
    // The refused number 2 stays drawn, which is why the third document gets 3. Had it been given
    // back, each later document would draw 2 again and be refused.
    EXPECT_EQ(db::count("CBTN"), 4);
    EXPECT_EQ(balance("1105"), 80);
}

TEST_F(Posting, ADocumentTypeWithoutVoucherTypeIsRefusedAndDrawsNoNumber)
{
    // The type names no voucher type, so there is nothing to number under. Posted anyway, it would
    // leave a CBTN row with an empty COMPROBANTE, which the count below rules out.
    db::insert(JTFJ{.TIPO_FAC = "SC", .DESCRIPCION = "Sin comprobante"});
    const auto unposted = sale().line("CENA", 10).closed().with(&FACJ::TIPO_FAC, "SC");
    sale().line("CENA", 20).closed();

    // "P" has to come first: "C" posts the second document, which would then no longer be waiting.
    for (const char* mode : {"P", "C"}) {
        EXPECT_THAT(post(mode), AllOf(Contains("Factura 1 no Contabilizada : Tipo de Factura SC sin Comprobante"),
                                      Contains(StartsWith("2 2 10.03.2026"))))
            << mode;
        EXPECT_FALSE(completed());
    }
    EXPECT_THAT(stamps(unposted), ElementsAre(""));
    EXPECT_EQ(db::count("CBTN"), 1);
    EXPECT_EQ(db::count("CBTN WHERE COMPROBANTE = ''"), 0);
    EXPECT_EQ(balance("1105"), 20);
}

TEST_F(Posting, APeriodClosedAfterTheWindowCheckedItTakesNothing)
{
    sale().line("CENA", 10).closed();
    sale().line("CENA", 20).closed();
    db::execute("UPDATE CPC SET CERRADO = 1 WHERE ANO = '2026' AND MES = '03'");

    // The second document is not mentioned, so the run ends at the closed period instead of
    // refusing each document in turn.
    EXPECT_THAT(post(), ElementsAre("Factura 1 no Contabilizada : Periodo Ya Cerrado"));
    EXPECT_FALSE(completed());
    for (const char* written : {"MCP", "MCH", "SAC", "CBTN", "FAIJ WHERE MCPCNS > ''"})
        EXPECT_FALSE(db::exists(written)) << written;
}

// A period's closing holds the period and then goes through its documents, so a posting that waits for the period
// must hold none of them meanwhile.
TEST_F(Posting, OneThatWaitsForItsPeriodHoldsNoDocumentMeanwhile)
{
    if (!on_postgresql())
        GTEST_SKIP() << "SQLite lets one workstation write at a time";
    const auto document = sale().line("CENA", 10).closed();
    // Plays the closing: this transaction keeps the period locked until its commit, so the posting
    // in the other thread has to wait.
    db::Transaction closing;
    db::lock<CPC>("01", "2026", "03");

    // Brings over the server process of the other thread's connection, by which its waiting can be
    // recognised.
    std::promise<int> connected;
    auto other = std::async(std::launch::async, [&] {
        connected.set_value(db::value<int>("SELECT pg_backend_pid()"));
        return posting::VoucherMaker{}.post(document.CNSFACJ).objection;
    });
    const int posting = connected.get_future().get();
    // Goes on once the server reports that the posting is waiting for a lock. A posting that never
    // waited would keep this loop running.
    while (!db::exists("pg_stat_activity WHERE pid = ? AND wait_event_type = 'Lock'", posting))
        std::this_thread::sleep_for(1ms);

    // SKIP LOCKED leaves out rows held by others, so getting the key back shows that the document
    // is free. If it were held, the list would be empty; without SKIP LOCKED the two sides could
    // wait for each other.
    EXPECT_THAT(db::values<int>("SELECT CNSFACJ FROM FACJ WHERE CNSFACJ = ? FOR UPDATE SKIP LOCKED", document.CNSFACJ),
                ElementsAre(document.CNSFACJ));
    // Must come before other.get(), since the posting cannot finish while the period is held.
    closing.commit();
    EXPECT_EQ(other.get(), "");
    EXPECT_EQ(db::count("MCP"), 1);
}

TEST_F(Posting, EveryLineOfARunHasAKeyOfItsOwn)
{
    sale().line("CENA", 10).closed();
    // The counter at the end of the key runs on into this document with 3 and 4. Starting again at
    // 1 would repeat the first document's keys, as the rest of the key is the same.
    sale().line("CENA", 20).line("GAS", 5).closed();
    post();
    EXPECT_THAT(db::values<std::string>("SELECT NROASIENTO FROM MCH ORDER BY MCPCNS, NROASIENTO"),
                ElementsAre("01#01###2026#03#10#3780001", "01#01###2026#03#10#3780002", "01#01###2026#03#10#3780003",
                            "01#01###2026#03#10#3780004"));
}

// After the first, a run locks, reads and numbers each document in the trip that commits the one before.
TEST_F(Posting, ARunTakesOneTripADocumentAfterTheFirst)
{
    GLO.ANO = "2026";
    GLO.MES = "03";
    // Counts the traffic of the postings alone: the sales are made before the first reading. One
    // maker serves the whole run, because the work done ahead for the next document passes from
    // one call to the next.
    const auto traffic_of_run = [&](int documents) {
        std::vector<int> keys;
        for (int each = 0; each < documents; ++each)
            keys.push_back(sale().line("CENA", 10).line("GAS", 5).closed().CNSFACJ);
        posting::VoucherMaker maker;
        const db::Traffic before = db::traffic();
        // Each call also names the document that follows, so that it can be prepared along with
        // the commit. The last one has none to name.
        for (std::size_t each = 0; each < keys.size(); ++each)
            maker.post(keys[each], each + 1 < keys.size() ? std::optional{keys[each + 1]} : std::nullopt);
        return db::traffic() - before;
    };
    const db::Traffic two = traffic_of_run(2), six = traffic_of_run(6);
    // Subtracting the run of two from the run of six removes what the first document costs extra
    // and leaves four ordinary ones.
    EXPECT_EQ(six.statements - two.statements, 4 * (on_postgresql() ? 12 : 11)); // a server is asked each one's id
    // On a server the 12 statements of a document travel in one trip; with a database in a file
    // each of the 11 counts as a trip.
    EXPECT_EQ(six.trips - two.trips, 4 * (on_postgresql() ? 1 : 11));
    EXPECT_EQ(db::count("MCP"), 8);
}

TEST_F(Posting, CancellingStopsBetweenDocuments)
{
    const auto first = sale().line("CENA", 10).line("CENA", 5).closed(), second = sale().line("CENA", 20).closed();
    // Cancels in the middle of the first document, at the writing of its header. That document is
    // still finished, with 10 + 5, and the second is not begun.
    db::on_statement([this](const db::Sql& statement) {
        if (statement.text.starts_with("INSERT INTO MCP"))
            user.interrupts_with("Cancelar");
    });
    start_posting();
    EXPECT_FALSE(completed());
    EXPECT_THAT(stamps(first), Each("1"));
    EXPECT_THAT(stamps(second), Each(""));
    EXPECT_EQ(balance("1105"), 15);
    // Nor does the run hold the document that it was to post next.
    EXPECT_NO_THROW(std::async(std::launch::async, [&] {
                        // A thread of its own has a connection of its own, so a lock left behind
                        // by the run would stand in its way here.
                        db::Transaction other;
                        db::lock<FACJ>(second.CNSFACJ);
                        other.commit();
                    }).get());
}

TEST_F(Posting, TwoWorkstationsAtOncePostOnce)
{
    const auto first = sale().line("CENA", 10).closed();
    sale().line("CENA", 20).closed();

    // The other one holds the first document, not yet committed, until this one has listed it as waiting.
    std::promise<void> written, listed;
    // armed remembers whether the statement before was the listing, so the promise is kept at the
    // statement after it, when the list has been read. It can be kept once: another listing
    // followed by a statement would make set_value() throw.
    db::on_statement([&, armed = false](const db::Sql& statement) mutable {
        if (std::exchange(armed, statement.text.starts_with("SELECT CNSFACJ FROM FACJ")))
            listed.set_value();
    });
    auto other = std::async(std::launch::async, [&] {
        // The outer transaction keeps the finished posting uncommitted until this workstation has
        // read its list, in which the first document therefore still appears.
        db::Transaction transaction;
        posting::VoucherMaker{}.post(first.CNSFACJ);
        written.set_value();
        listed.get_future().wait();
        transaction.commit();
    });
    // Without this wait, this run could reach the first document before the other one holds it.
    written.get_future().wait();
    const support::Texts printed = post();
    other.get();
    refuse_nothing();

    // The first document was listed but is found posted when its turn comes, and is left out
    // without a complaint. Number 1 went to the other workstation, so the second document gets
    // "ING 2".
    EXPECT_THAT(printed, ElementsAre("2 2 10.03.2026 S1  Sofía Mora ING 2", _, _, _, "No hay inconsistencias"));
    EXPECT_EQ(db::count("MCP"), 2);
    EXPECT_EQ(balance("1105"), 30);
}

} // namespace

} // namespace zolta
