/*
 * Checks how a desk's balance is worked out from its opening and the payments of its complete
 * documents. Tests store documents through the club fixture, call recompute(), and compare the
 * closing lines in CIE, the day balance in MEJ and the amounts kept in GLO. Others look at the
 * cost of a run, as statements, trips to the server and query plans, and at what is left behind
 * when a run fails or is rolled back.
 */
#include "ledger/balance.h"

#include "frame/operation_log.h"
#include "rows.h"
#include "runtime/db/database.h"
#include "support/club.h"

namespace zolta {

namespace {

using namespace testing;
using support::Texts;

class Balance : public support::Club {
protected:
    void recompute(bool trace = false)
    {
        user.opens([=] {
            const frame::OperationLog log;
            zolta::BALANCAJA("N", trace);
        });
    }

    /// How the engine would reach the documents of a balance's sums: a line for each table of its plan.
    static Texts plan_of(const db::Sql& query)
    {
        // The query is copied with its bound values, and only its text gets the EXPLAIN prefix.
        // SQLite gives a row per step, whose last column describes it. PostgreSQL gives indented
        // text, from which the lines naming a table and those with a condition are kept, so a
        // condition follows the table it belongs to.
        Texts plan;
        if (!on_postgresql()) {
            db::Sql explained = query;
            explained.text = "EXPLAIN QUERY PLAN " + explained.text;
            for (const auto& [id, parent, unused, detail] : db::rows<int, int, int, std::string>(explained))
                plan.push_back(detail);
            return plan;
        }
        db::Sql explained = query;
        explained.text = "EXPLAIN (COSTS OFF) " + explained.text;
        for (const std::string& line : db::values<std::string>(explained))
            if (line.find(" on ") != std::string::npos || line.find("Cond:") != std::string::npos)
                plan.push_back(line.substr(line.find_first_not_of(' ')));
        return plan;
    }
};

TEST_F(Balance, EachFormGetsALineAndItsClassDecidesTheSums)
{
    // The codes are in mixed case on purpose: "db" and "b" must work like "DB" and "B". CAJA and
    // GIRO each count in one pair of the day balance, and NADA gets a line with no amounts.
    db::insert(FPF{.FORMAPAGO = "CAJA", .NTZ = "db", .IND_SALDO = "b"});
    db::insert(FPF{.FORMAPAGO = "GIRO", .NTZ = "CR", .IND_SALDO = "T"});
    db::insert(FPF{.FORMAPAGO = "NADA", .NTZ = "NO", .IND_SALDO = "A"});
    // Yesterday's line must survive the run, and today's VIEJA must be replaced.
    db::insert(CIE{"01", "NN", the_day - 1, "AYER", 9});
    db::insert(CIE{"01", "NN", the_day, "VIEJA", 9});
    open_desk({.base = 200});
    sale().paid("EF", 50.25).paid({.FORMAPAGO = "TC", .BANCO = "B2", .VALOR = 70}).paid("CAJA", 8).complete();
    sale().paid({.FORMAPAGO = "TC", .BANCO = "B1", .CTA_BCO = "77", .VALOR = 5}).paid("NADA", 3).complete();
    // OTRA is not among the payment forms, so its 1000 gets no line and enters no sum.
    expense().paid("DEV", 30).paid("GIRO", 11).paid("OTRA", 1000).complete();

    // None of the payments from here to the recompute may count: wrong document states first, then
    // another desk, another shift and another opening date. At 1000 each, one that slipped in
    // would show at once.
    for (const char* state : {"", "2", "R", "D"})
        sale().paid("EF", 1000).with(&FACJ::ESTADO, state);
    sale()
        .paid({.CAJA = "02", .FORMAPAGO = "EF", .VALOR = 1000})
        .paid({.FORMAPAGO = "EF", .TURNO = "M", .VALOR = 1000})
        .paid({.FORMAPAGO = "EF", .FEC_APERT = the_day - 1, .VALOR = 1000})
        .complete();

    recompute();

    // EF is the opening of 200 plus 50.25, and TC joins 70 and 5 from two banks in one line.
    EXPECT_THAT(closing_lines(),
                ElementsAre("AYER|9|0", "CAJA|8|0", "DEV|0|30", "EF|250.25|0", "GIRO|0|11", "NADA|0|0", "TC|75|0"));
    EXPECT_THAT(rows("WHERE FORMAPAGO = 'TC'", &CIE::BANCO, &CIE::CTA_BCO), ElementsAre("B1|77"));
    // The first pair is EF 250.25 + CAJA 8 = 258.25 against DEV 30. The second is EF 250.25
    // against DEV 30 + GIRO 11 = 41, which leaves the 209.25 available below. Card payments enter
    // neither pair.
    EXPECT_EQ(day_balance(), "258.25|30|250.25|41");
    EXPECT_EQ(own::GLO.VLR_DISPON, 209.25);
    EXPECT_EQ(own::GLO.VLR_EFEC, 200);
    EXPECT_EQ(db::count("FAF WHERE ESTADO <> ''"), 0);
    EXPECT_EQ(user.title(), "");
}

// The opening and the day balance are locked in the trip that sums the payments; the lines go with the commit.
TEST_F(Balance, ABalanceTakesTwoTripsOnAServer)
{
    open_desk({.base = 200});
    sale().paid("EF", 50).paid("TC", 20).complete();
    recompute(); // what is read once is known
    const db::Traffic before = db::traffic();
    recompute();
    const db::Traffic sent = db::traffic() - before;
    EXPECT_EQ(sent.statements, on_postgresql() ? 11 : 10); // a server is also asked the transaction's id
    // Without a server every statement is a trip of its own.
    EXPECT_EQ(sent.trips, on_postgresql() ? 2 : 10);
    EXPECT_EQ(day_balance(), "250|0|250|0");
}

TEST_F(Balance, TheTakingsAreExactToTheCent)
{
    // Each payment counts to the cent, halves away from zero as it reads in decimal, though a hundred times 1.005 falls
    // a hair below the half and 0.125 lies on it: summing first, or rounding the double as it stands, is off.
    db::insert(FPF{.FORMAPAGO = "NOTA", .NTZ = "DB", .TIPO_FP = "No"});
    // For DS, three times 0.005 counts as 0.03, then 2.68, 1.01 and 0.13, which makes 3.85;
    // summing first would give 3.82. The negative NOTA amounts round away from zero too and lower
    // the debits: 10 - 0.01 - 2.68 - 0.13 = 7.18.
    const std::tuple<const char*, std::vector<double>, double, double> cases[] = {
        {"TC", std::vector<double>(10, 0.1), 1, 0},
        {"DS", {0.005, 0.005, 0.005, 2.675, 1.005, 0.125}, 3.85, 0},
        {"NOTA", {-0.005, -2.675, 10, -0.125}, 7.18, 0},
        {"DEV", {1.115, 1.115, 0.045}, 0, 2.29},
    };
    open_desk({.base = 200});
    for (const auto& [form, amounts, debits, credits] : cases)
        for (const double amount : amounts)
            sale().paid(form, amount).complete();

    recompute();

    for (const auto& [form, amounts, debits, credits] : cases) {
        SCOPED_TRACE(form);
        EXPECT_EQ(db::value<double>("SELECT VLR_DB FROM CIE WHERE FORMAPAGO = ?", form), debits);
        EXPECT_EQ(db::value<double>("SELECT VLR_CR FROM CIE WHERE FORMAPAGO = ?", form), credits);
    }
    EXPECT_EQ(db::value<double>("SELECT VLR_CR_EF FROM MEJ"), 2.29);
}

TEST_F(Balance, PaymentsInFormsNoLongerHeldGetNoLine)
{
    open_desk({.base = 200});
    sale().paid("OTRA", 40).complete();
    // The opening is cash, so without the form EF even its 200 has no line to go to and the day
    // balance is zero.
    db::execute("DELETE FROM FPF WHERE FORMAPAGO = 'EF'");

    recompute();

    EXPECT_FALSE(user.sees_message());
    EXPECT_THAT(closing_lines(), IsEmpty());
    EXPECT_EQ(day_balance(), "0|0|0|0");
}

TEST_F(Balance, AnAnnulledCompleteDocumentIsClosedWithAllItsPayments)
{
    open_desk({.base = 200});
    const auto annulled = sale().paid("EF", 50).paid("CS", 20).complete().with(&FACJ::ANULADO, annulled_mark);

    recompute();

    EXPECT_EQ(stored(annulled).ESTADO, document_state::closed);
    // The first row belongs to the opening and stays as it was; the other two are the annulled
    // document's payments.
    EXPECT_THAT(rows("ORDER BY CNSFAF", &FAF::ESTADO), ElementsAre("", "1", "1"));
    EXPECT_THAT(closing_lines(), ElementsAre("EF|200|0"));
}

// A club sells at many desks at once, and a desk's balance is worked out after each of its sales.
TEST_F(Balance, ADeskCountsItsOwnDocumentsWhateverTheOtherDesksHave)
{
    open_desk({.base = 200});
    // Every fifteenth of the 30000 documents belongs to desk 01, which makes 2000 with a payment
    // of 1 each. With the opening of 200 the desk must reach 2200.
    const db::Sql numbers{"WITH RECURSIVE N (N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM N WHERE N < ?)", 30000};
    db::execute(db::Sql{"INSERT INTO FACJ (FACTURA, CAJA, ESTADO)"} + numbers +
                db::Sql{"SELECT 'F' || N, CASE WHEN N % 15 = 0 THEN '01' ELSE '02' END, '1' FROM N"});
    db::execute("INSERT INTO FAF (CNSFACJ, CAJA, FEC_APERT, TURNO, FORMAPAGO, VALOR) "
                "SELECT CNSFACJ, CAJA, ?, 'NN', 'EF', 1 FROM FACJ WHERE FACTURA LIKE 'F%'",
                the_day);
    if (on_postgresql())
        db::execute("ANALYZE");
    db::Sql sums;
    // Keeps the statement as it was sent, with its values, for plan_of to explain. The callback
    // refers to the local variable, so it must not be called once this test has ended.
    db::on_statement([&](const db::Sql& statement) {
        if (statement.text.starts_with("SELECT SUMS.FORMAPAGO"))
            sums = statement;
    });
    recompute();
    refuse_nothing();
    ASSERT_THAT(sums.text, Not(IsEmpty()));
    EXPECT_THAT(closing_lines(), ElementsAre("EF|2200|0"));

    // The documents are reached from the desk, or one by one from its payments.
    const Texts plan = plan_of(sums);
    const auto reads_documents = [](const std::string& line) {
        return line.find("FACJ") != std::string::npos || line.find(" on facj") != std::string::npos;
    };
    for (auto line = plan.begin(); line != plan.end(); ++line)
        if (reads_documents(*line)) {
            // SQLite names the table and its condition in one line, whereas PostgreSQL puts the
            // condition in the next. A full read of the documents has no such condition and fails
            // the check.
            const std::string bound = on_postgresql() && line + 1 != plan.end() ? *(line + 1) : *line;
            EXPECT_THAT(bound, AnyOf(HasSubstr("CAJA="), HasSubstr("caja ="), HasSubstr("caja = ANY"),
                                     HasSubstr("rowid=?"), HasSubstr("cnsfacj = faf.cnsfacj")))
                << testing::PrintToString(plan);
        }

    // The desk has fewer documents than its share of the day, and its sums are planned once all the same: they are
    // read at every completion, and planning them each time added a third to their reading.
    if (on_postgresql()) {
        // By default PostgreSQL plans the first five executions of a prepared statement for their
        // own values, and from then on may settle on a generic plan. Ten more runs leave enough
        // executions after those five to see that it did.
        for (int balance = 0; balance < 10; ++balance)
            recompute();
        std::vector<std::tuple<int, int>> plans;
        // PG_PREPARED_STATEMENTS shows the statements of the current session alone, so it is
        // queried from within the program, as the balances were.
        user.opens([&] {
            plans = db::rows<int, int>("SELECT GENERIC_PLANS, CUSTOM_PLANS FROM PG_PREPARED_STATEMENTS "
                                       "WHERE STATEMENT LIKE 'SELECT SUMS.FORMAPAGO%'");
        });
        ASSERT_THAT(plans, SizeIs(1));
        const auto [planned_before, planned_again] = plans.front();
        EXPECT_GE(planned_before, 5);
        EXPECT_LE(planned_again, 6);
    }
}

TEST_F(Balance, CashOutsideTheLimitsIsWarnedOf)
{
    const char *too_little = "Caja con Saldo  ! inferior ! al MONTO MINIMO ",
               *too_much = "Caja con Saldo  ! Superior ! al MONTO MAXIMO ";
    open_desk({.base = 0.1});
    sale().paid("EF", 0.2).complete();
    // The cash is 0.10 + 0.20, which as doubles lies a hair above 0.3, so the first case would
    // warn if the sum were not exact to the cent. In the second case 0.30 is below the minimum and
    // above the maximum, and the shortage is what gets reported.
    for (const auto& [least, most, warning] :
         {std::tuple{0.3, 0.3, ""}, {0.31, 0.1, too_little}, {0.0, 0.29, too_much}}) {
        own::GLO.MONT_MIN = least;
        own::GLO.MONT_MAX = most;
        recompute();
        EXPECT_EQ(user.sees_message() ? user.dismisses_message() : "", warning);
    }
}

TEST_F(Balance, TheLogGetsTheTraceAndAMissingOpening)
{
    open_desk({.base = 200});
    sale().paid("EF", 50).complete();
    // Removes the opening record after the desk was opened: the run still writes its line and the
    // day balance, and logs the missing key as desk, shift and date.
    db::execute("DELETE FROM SCJ");

    recompute(true);

    const std::string line = concat(", CIE:CAJA = 01 CIE:TURNO = NN CIE:FEC_MOV = ", the_day, " CIE:FORMAPAGO = EF");
    EXPECT_THAT(user.reads_log(),
                ElementsAre("CIE CREADO" + line, "CIE ACTUALIZADO" + line,
                            "MEJ ACTUALIZADO, MEJ:CAJA = 01 MEJ:VLR_CR_EF = 0 MEJ:FEC_MOV = 10.03.2026",
                            "SCJ no encontrado para 01NN10.03.2026"));
}

TEST_F(Balance, ARunThatFailsOrWhoseCallerRollsBackLeavesTheLastOne)
{
    open_desk({.base = 200});
    recompute();
    sale().paid("EF", 50).complete();
    // Below either balance, so a run that got as far as warning about the limits would show
    // another message than the refusal.
    own::GLO.MONT_MAX = 10;

    user.opens([] {
        // Without a commit the transaction is undone at the end of the block: the 250 is returned
        // to the caller but must not stay stored.
        db::Transaction undone;
        EXPECT_EQ(ledger::recompute_balance().VLR_DB_EF, 250);
    });
    refuse("UPDATE MEJ");
    recompute();

    EXPECT_THAT(user.dismisses_message(), HasSubstr("refused by the test"));
    EXPECT_THAT(closing_lines(), ElementsAre("EF|200|0"));
    EXPECT_EQ(day_balance(), "200|0|200|0");
    // The amount in memory must match the last stored balance, not the one that failed.
    EXPECT_EQ(own::GLO.VLR_DISPON, 200);
}

} // namespace

} // namespace zolta
