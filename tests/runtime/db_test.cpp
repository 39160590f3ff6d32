#include <array>
#include <chrono>
#include <future>

#include "runtime/db/database.h"
#include "runtime/db/pages.h"
#include "runtime/os/files.h"
#include "support/workstation.h"

namespace zolta {

namespace {

using namespace testing;
using namespace std::chrono_literals;
using Database = support::Workstation;

std::vector<std::string> currencies() { return db::values<std::string>("SELECT MONEDA FROM MND ORDER BY MONEDA"); }

std::string refusal_of(const std::string& address)
{
    try {
        dicta::open_database(address);
    } catch (const db::Error& error) {
        return error.what();
    }
    return "it opened";
}

TEST_F(Database, RowsComeBackAsTheyWentIn)
{
    FACJ document{.FACTURA = "a'b\\c%d?",
                  .RAZ_SOCIAL = std::string(59, 'x') + "ñé",
                  .F_EMISION = the_day,
                  .TOTAL_FRA = 0.1 + 0.2,
                  .CNSANULA = -7};
    document.CNSFACJ = db::insert(document);

    const auto found = db::first<FACJ>("WHERE FACTURA = ? AND F_EMISION = ? AND F_ANULA = ? AND ESTADO = ?",
                                       "a'b\\c%d?", the_day, Date{}, " ");
    ASSERT_TRUE(found);
    EXPECT_FALSE(db::differs(*found, document));
    EXPECT_EQ(found->RAZ_SOCIAL, std::string(59, 'x') + "ñ");
    EXPECT_EQ(db::value<Date>("SELECT MAX(F_EMISION) FROM FACJ WHERE CAJA = '?'"), Date{});
}

TEST_F(Database, TextsSortByByteAndLikeIgnoresCase)
{
    for (const char* name : {"ñu", "Zorro", "abeja", "50%_\\"})
        db::insert(PRO{.IDTERCERO = name});
    const auto matching = [](const std::string& condition, const std::string& value) {
        return db::values<std::string>("SELECT IDTERCERO FROM PRO WHERE " + condition + " ORDER BY IDTERCERO", value);
    };

    EXPECT_THAT(matching("IDTERCERO LIKE ?", "%"), ElementsAre("50%_\\", "Zorro", "abeja", "ñu"));
    EXPECT_THAT(matching("IDTERCERO LIKE ?", "Ñ_"), ElementsAre("ñu"));
    EXPECT_THAT(matching("IDTERCERO LIKE ?", db::containing("%_\\")), ElementsAre("50%_\\"));
    EXPECT_THAT(matching("IDTERCERO NOT LIKE ?", "%R%"), SizeIs(3));
    EXPECT_THAT(matching("UPPER(IDTERCERO) = UPPER(?)", "Ñu"), ElementsAre("ñu"));
}

TEST_F(Database, NumericRoundingGoesHalfAwayFromZeroAsTheNumberReadsAndAQueryReadsBesideRows)
{
    // A hundred times 1.005 is a hair below 100.5, and 0.3 times a hundred a hair above 30.
    const std::array amounts{1.005 * 100, 12.5, 2.5, -0.5, -12.5, (0.1 + 0.2) * 100};
    for (const double amount : amounts)
        db::insert(FAF{.VALOR = amount});

    const auto [payments, rounded] = db::select_together<FAF, db::Query<double, double>>(
        "ORDER BY CNSFAF", "SELECT VALOR, ROUND(CAST(VALOR AS NUMERIC)) FROM FAF ORDER BY CNSFAF");

    EXPECT_EQ(payments.size(), amounts.size());
    EXPECT_THAT(rounded, ElementsAre(FieldsAre(amounts[0], 101), FieldsAre(12.5, 13), FieldsAre(2.5, 3),
                                     FieldsAre(-0.5, -1), FieldsAre(-12.5, -13), FieldsAre(amounts[5], 30)));
}

TEST_F(Database, AnIdentityIsNeverGivenTwice)
{
    const int first = db::insert(MVM{});
    db::remove(MVM{db::find<MVM>(first).value()});
    EXPECT_GT(db::insert(MVM{}), first);
    EXPECT_EQ(db::value<int>("SELECT CNS FROM MVM"), db::last_identity("MVM"));
}

TEST_F(Database, DrawnIdentitiesAreNeverGivenAgain)
{
    for (const bool first_use : {true, false}) {
        db::Transaction transaction;
        const auto drawn = db::identities<MVM>(2);
        ASSERT_EQ(drawn.size(), 2U);
        EXPECT_LT(drawn[0], drawn[1]);
        const std::array lines{MVM{.CNSMVM = drawn[1], .ARTICULO = "B"}, MVM{.CNSMVM = drawn[0], .ARTICULO = "A"}};
        db::execute_together(db::insertions_with_identities<MVM>(lines));
        EXPECT_GT(db::insert(MVM{}), drawn[1]) << first_use;
        transaction.commit();
        EXPECT_EQ(db::find<MVM>(drawn[0]).value().ARTICULO, "A");
    }
    // Those of a transaction that went back may be given again, since no row can hold them.
    const int kept = db::value<int>("SELECT MAX(CNS) FROM MVM");
    {
        db::Transaction transaction;
        db::identities<MVM>(5);
    }
    db::Transaction transaction;
    EXPECT_GT(db::identities<MVM>(1).front(), kept);
}

TEST_F(Database, AnUpdateLeavesTheColumnsThatItDoesNotName)
{
    const PRO before{.IDTERCERO = "S1", .RAZONSOCIAL = "Sofía"};
    db::insert(before);
    db::execute("UPDATE PRO SET NIT = 'theirs'");

    EXPECT_TRUE(db::update_changes(before, PRO{.IDTERCERO = "S1", .RAZONSOCIAL = "Sofía Mora"}));
    EXPECT_EQ(stored(before).NIT, "theirs");
    EXPECT_EQ(stored(before).RAZONSOCIAL, "Sofía Mora");
    EXPECT_FALSE(db::update(PRO{.IDTERCERO = "gone"}, &PRO::NIT));
}

TEST_F(Database, AnInnerTransactionRollsBackAloneAndWorkGoesOnAfterARefusalInIt)
{
    std::vector<std::string> told;
    db::Transaction outer;
    db::insert(MND{"A"});
    {
        db::Transaction inner;
        db::insert(MND{"B"});
        db::after_commit([&] { told.push_back("B is stored"); });
        db::after_transaction([&] { told.push_back("B was tried"); });
        EXPECT_THROW(db::insert(MND{"A"}), db::Error);
    }
    {
        db::Transaction inner;
        EXPECT_THROW(db::execute("SELECT NOTHING FROM NOWHERE"), db::Error);
    }
    {
        db::Transaction inner;
        db::insert(MND{"C"});
        db::after_commit([&] { told.push_back("C is stored"); });
        inner.commit();
    }
    EXPECT_THAT(told, IsEmpty());
    outer.commit();

    EXPECT_THAT(currencies(), ElementsAre("A", "C"));
    EXPECT_THAT(told, ElementsAre("B was tried", "C is stored"));
}

// As PostgreSQL would have it: SQLite alone would let the transaction go on and commit.
TEST_F(Database, ARefusedStatementSpoilsItsTransactionOnEitherEngine)
{
    for (const char* refused : {"INSERT INTO MND (MONEDA) VALUES ('A')", "SELECT NOTHING FROM NOWHERE"}) {
        db::Transaction outer;
        db::insert(MND{"A"});
        {
            db::Transaction inner;
            db::insert(MND{"B"});
            EXPECT_THROW(db::execute(refused), db::Error);
            EXPECT_THROW(db::insert(MND{"C"}), db::Error);
            EXPECT_THROW(inner.commit(), db::Error);
        }
        EXPECT_THROW(db::execute(refused), db::Error);
        EXPECT_THROW(db::execute_held([] { return std::vector{db::Sql{"INSERT INTO MND (MONEDA) VALUES ('E')"}}; }),
                     db::Error);
        EXPECT_THAT([] { db::insert(MND{"D"}); },
                    Throws<db::Error>(Property(&db::Error::what, StrEq("La base de datos canceló la transacción"))));
        EXPECT_THROW(outer.commit(), db::Error);
    }
    EXPECT_THAT(currencies(), IsEmpty());
}

/// What `work` was refused for, if anything.
template <class Work>
std::optional<db::Error> error_of(Work work)
{
    try {
        work();
    } catch (const db::Error& error) {
        return error;
    }
    return std::nullopt;
}

TEST_F(Database, StatementsRunTogetherAreOneAndTellWhichWasRefused)
{
    const auto insert = [](const char* currency) { return db::Sql{"INSERT INTO MND (MONEDA) VALUES (?)", currency}; };
    db::execute_together(std::array{insert("A"), insert("B")});
    const auto refused = [&] { db::execute_together(std::array{insert("C"), insert("A"), insert("D")}); };
    const auto second = AllOf(Field(&db::Error::statement, "INSERT INTO MND (MONEDA) VALUES ('A')"),
                              Field(&db::Error::place, 1U), Field(&db::Error::spoils, db::Error::Spoils::innermost));
    EXPECT_THAT(refused, Throws<db::Error>(second));
    {
        db::Transaction transaction;
        db::execute_held(std::array{insert("E")}); // travels ahead of them
        EXPECT_THAT(refused, Throws<db::Error>(second));
    }
    EXPECT_THAT(currencies(), ElementsAre("A", "B"));
}

TEST_F(Database, TheConnectionCountsItsStatementsAndTheTripsThatTheyTook)
{
    const auto insert = [](const char* currency) { return db::Sql{"INSERT INTO MND (MONEDA) VALUES (?)", currency}; };
    db::count("MND"); // connected
    const db::Traffic before = db::traffic();
    {
        db::Transaction transaction;
        db::execute_together(std::array{insert("A"), insert("B"), insert("C")});
        transaction.commit();
    }
    const db::Traffic sent = db::traffic() - before;

    // BEGIN, three inserts, COMMIT; on PostgreSQL the BEGIN travels with the inserts, and behind them the question of
    // the transaction's id, which tells after a lost answer whether the commit went through.
    EXPECT_EQ(sent.statements, on_postgresql() ? 6 : 5);
    EXPECT_EQ(sent.trips, on_postgresql() ? 2 : 5);
}

// Some thousands of a voucher's lines hold more values than either engine takes in one statement.
TEST_F(Database, ThousandsOfRowsGoInTogetherAndAllOrNone)
{
    const auto lines_of = [](const char* voucher) {
        std::vector<MCH> lines(4000);
        for (int line = 0; line < std::ssize(lines); ++line)
            lines[line] = {.COMPANIA = "01", .MCPCNS = voucher, .NROASIENTO = concat(line), .VALOR = line + 0.5};
        return lines;
    };
    const auto seven = lines_of("7"), eight = lines_of("8");
    auto one_taken = seven;
    one_taken.push_back(seven.front());
    const auto stored = [] { return db::rows<int, double>("SELECT COUNT(*), SUM(VALOR) FROM MCH").front(); };

    EXPECT_THROW(db::insert_all<MCH>(one_taken), db::Error);
    EXPECT_THROW(db::execute_together(db::joined(db::insertions_of<MCH>(eight), db::insertions_of<MCH>(one_taken))),
                 db::Error);
    EXPECT_EQ(std::get<0>(stored()), 0);

    db::insert_all<MCH>(seven);
    db::execute_together(
        db::joined(db::insertions_of<MCH>(eight), std::array{db::Sql{"DELETE FROM MCH WHERE NROASIENTO = ?", "0"}}));
    EXPECT_EQ(stored(), std::tuple(7998, 15'999'999.0));
}

TEST_F(Database, RowsInsertedTogetherKeepWhatEachOfThemHolds)
{
    // Each fills columns that the others leave blank, the first and the last of the table among them.
    const std::vector<MCH> lines{{.COMPANIA = "01", .NROASIENTO = "1", .FECHACTABLE = the_day, .VALOR = 0.5},
                                 {.ANO = "2026", .NROASIENTO = "2", .CANTIDAD = 3, .N_CUOTA = 4, .IMPUTACION = "X"},
                                 {.NROASIENTO = "3", .DETALLE = "sola", .VALOR = -2}};
    db::insert_all<MCH>(std::span{lines}.first(2));
    db::insert_all<MCH>(std::span{lines}.last(1));

    const auto stored = db::select<MCH>("ORDER BY NROASIENTO");
    ASSERT_THAT(stored, SizeIs(3));
    for (std::size_t line = 0; line < stored.size(); ++line)
        EXPECT_FALSE(db::differs(stored[line], lines[line])) << line;
}

TEST_F(Database, HeldStatementsTravelWithTheCommitAndGoBackWithTheirWork)
{
    const auto insert = [](const char* currency) { return db::Sql{"INSERT INTO MND (MONEDA) VALUES (?)", currency}; };
    db::insert(MND{"A"});
    const db::Traffic before = db::traffic();
    {
        db::Transaction transaction;
        db::execute_held(std::array{insert("B")});
        {
            db::Transaction step;
            db::execute_held(std::array{insert("X")});
        }
        db::execute_held(std::array{insert("C")});
        transaction.commit();
    }
    // On PostgreSQL: BEGIN with B, as a savepoint begins; the savepoint and its rollback; C with the commit.
    EXPECT_EQ((db::traffic() - before).trips, on_postgresql() ? 3 : 7);
    EXPECT_THAT(currencies(), ElementsAre("A", "B", "C"));

    {
        db::Transaction transaction;
        db::execute_held(std::array{insert("D"), insert("A")});
        EXPECT_THAT([&] { transaction.commit(); },
                    Throws<db::Error>(Field(&db::Error::statement, "INSERT INTO MND (MONEDA) VALUES ('A')")));
    }
    EXPECT_THAT(currencies(), ElementsAre("A", "B", "C"));
}

// A held statement that is refused is told by the number that it was held under, whichever trip took it along; one of
// the statements that the call itself was given is told by its place among them.
TEST_F(Database, ARefusedHeldStatementIsToldByItsNumberWhicheverTripTookIt)
{
    const auto insert = [](const char* currency) { return db::Sql{"INSERT INTO MND (MONEDA) VALUES (?)", currency}; };
    const auto told = [](std::optional<std::size_t> held, std::optional<std::size_t> place) {
        return Throws<db::Error>(AllOf(Field(&db::Error::held, held), Field(&db::Error::place, place)));
    };
    db::insert(MND{"A"});
    const std::tuple<const char*, std::function<void(db::Transaction&)>> senders[] = {
        {"the commit", [](db::Transaction& transaction) { transaction.commit(); }},
        {"statements together", [&](db::Transaction&) { db::execute_together(std::array{insert("Z")}); }},
        {"a statement", [](db::Transaction&) { db::count("MND"); }},
        {"a savepoint", [](db::Transaction&) { db::Transaction step; }},
        {"sending now", [](db::Transaction&) { db::send_held(); }},
    };
    for (const auto& [sender, send] : senders) {
        SCOPED_TRACE(sender);
        db::Transaction transaction;
        db::execute_held(std::array{insert("B")});
        const std::size_t first = db::held_so_far() + 1;
        db::execute_held(std::array{insert("C"), insert("A"), insert("D")});
        EXPECT_THAT([&] { send(transaction); }, told(first + 1, std::nullopt));
    }
    {
        db::Transaction transaction;
        db::execute_held(std::array{insert("B")});
        EXPECT_THAT([&] { db::execute_together(std::array{insert("C"), insert("A")}); }, told(std::nullopt, 1));
    }
    {
        db::Transaction transaction;
        std::size_t first = 0;
        std::optional<std::size_t> told_apart;
        db::execute_held_apart(
            [&] {
                first = db::held_so_far() + 1;
                db::execute_held(std::array{insert("C"), insert("A")});
            },
            [&](const db::Error& error) { told_apart = error.held; });
        transaction.commit();
        EXPECT_EQ(told_apart, first + 1);
    }
    EXPECT_THAT(currencies(), ElementsAre("A"));
}

// A step held apart goes in the commit's trip in a savepoint of its own: refused there for a reason of its own, it
// alone is undone, and the rest commits in one more trip.
TEST_F(Database, AStepHeldApartThatTheCommitsTripRefusesIsUndoneAloneAndTheRestCommits)
{
    const auto insert = [](const char* currency) { return db::Sql{"INSERT INTO MND (MONEDA) VALUES (?)", currency}; };
    const auto refusing = [](db::Error refusal) {
        return [refusal] {
            db::on_statement([refusal](const db::Sql& statement) {
                if (statement.text.ends_with("VALUES (?)") && statement.values.front().text() == "Y")
                    throw refusal;
            });
        };
    };
    const std::string duplicate = "INSERT INTO MND (MONEDA) VALUES ('A')",
                      own = "INSERT INTO MND (MONEDA) VALUES ('Y')";
    const struct {
        const char* refusal;
        std::function<void()> refuse;
        std::vector<std::string> kept, told;
        int trips; // on PostgreSQL
    } cases[] = {
        {"by the engine", [] {}, {"A", "B", "C", "D", "E"}, {duplicate}, 2},
        {"before the trip leaves", refusing({"90", "refused by the test", own}), {"A", "B", "C", "D", "E"}, {own}, 1},
        {"as busy", refusing({"5", "locked by the test", own, true}), {"A"}, {}, 0},
        {"spoiling the transaction",
         refusing({"13", "database or disk is full", own, false, db::Error::Spoils::transaction}),
         {"A"},
         {},
         0},
    };
    for (const auto& [refusal, refuse, kept, told, trips] : cases) {
        SCOPED_TRACE(refusal);
        db::execute("DELETE FROM MND");
        db::insert(MND{"A"});
        std::vector<std::string> steps_told;
        const auto tell = [&](const db::Error& error) { steps_told.push_back(error.statement); };
        db::Traffic sent;
        {
            db::Transaction transaction;
            db::execute_held(std::array{insert("B")});
            db::execute_held_apart([&] { db::execute_held(std::array{insert("C")}); }, tell);
            db::execute_held_apart([&] { db::execute_held(std::array{insert("Y"), insert("A")}); }, tell);
            db::execute_held(std::array{insert("D")});
            db::execute_held_apart([&] { db::execute_held(std::array{insert("E")}); }, tell);
            refuse();
            const db::Traffic before = db::traffic();
            if (kept.size() > 1)
                EXPECT_NO_THROW(transaction.commit());
            else
                EXPECT_THROW(transaction.commit(), db::Error);
            sent = db::traffic() - before;
        }
        refuse_nothing();
        EXPECT_THAT(currencies(), ElementsAreArray(kept));
        EXPECT_THAT(steps_told, ElementsAreArray(told));
        if (on_postgresql()) {
            EXPECT_EQ(sent.trips, trips);
        }
    }
}

// A held statement goes in the trip of the commit or of statements run together; anything else sent first sends it
// ahead of itself in a trip of its own, but for a statement or a selection while a read is held with it.
TEST_F(Database, HeldStatementsGoWithACommitOrStatementsRunTogetherAndAloneAheadOfAnythingElse)
{
    if (!on_postgresql())
        GTEST_SKIP() << "on SQLite every statement is a trip of its own";
    const auto insert = [](std::string currency) { return db::Sql{"INSERT INTO MND (MONEDA) VALUES (?)", currency}; };
    using Send = std::function<void(db::Transaction&)>;
    const std::tuple<const char*, bool, Send, int> senders[] = {
        {"the commit", false, [](db::Transaction& transaction) { transaction.commit(); }, 1},
        {"statements together", false, [&](db::Transaction&) { db::execute_together(std::array{insert("Y")}); }, 1},
        {"a statement", false, [](db::Transaction&) { db::count("MND"); }, 2},
        {"an insert", false, [](db::Transaction&) { db::insert(FACJ{}); }, 2},
        {"a selection", false, [](db::Transaction&) { db::select_together<MND>(db::Sql{}); }, 2},
        {"identities", false, [](db::Transaction&) { db::identities<FACJ>(1); }, 2},
        {"a savepoint", false,
         [](db::Transaction&) {
             db::Transaction step;
             db::count("MND");
             step.commit();
         },
         2},
        {"a statement behind a read", true, [](db::Transaction&) { db::count("MND"); }, 1},
        {"a selection behind a read", true, [](db::Transaction&) { db::select_together<MND>(db::Sql{}); }, 1},
        {"an insert behind a read", true, [](db::Transaction&) { db::insert(FACJ{}); }, 2},
    };
    int held = 0;
    for (const auto& [sender, reads, send, trips] : senders) {
        db::Transaction transaction;
        db::count("FACJ"); // begun
        std::vector<std::tuple<int>> read;
        const db::Traffic before = db::traffic();
        db::execute_held(std::array{insert(concat(++held))});
        if (reads)
            db::rows_held(read, "SELECT COUNT(*) FROM MND");
        send(transaction);
        EXPECT_EQ((db::traffic() - before).trips, trips) << sender;
    }
    EXPECT_THAT(currencies(), ElementsAre("1"));
}

TEST_F(Database, TheTransactionBegunBehindACommitIsTakenOverOrRolledBackBeforeAnythingElse)
{
    const auto insert = [](const char* currency) { return db::Sql{"INSERT INTO MND (MONEDA) VALUES (?)", currency}; };
    std::vector<std::string> undone;
    const auto commit_and_begin = [&](const char* now, const char* next) {
        db::Transaction transaction;
        db::execute_held(std::array{insert(now)});
        std::vector<MND> read;
        EXPECT_FALSE(transaction.commit_and_begin([&] {
            db::select_held(read, "WHERE MONEDA = ? FOR UPDATE", now);
            db::execute_held(std::array{insert(next)});
            db::on_rollback([&, next] { undone.push_back(next); });
            db::send_held();
        }));
        return read;
    };

    db::count("MND"); // connected
    const db::Traffic before = db::traffic();
    EXPECT_THAT(commit_and_begin("A", "B"), ElementsAre(Field(&MND::MONEDA, "A")));
    // BEGIN, A, COMMIT, BEGIN, the read and B.
    EXPECT_EQ((db::traffic() - before).trips, on_postgresql() ? 1 : 6);
    {
        db::Transaction taken{db::begun_ahead};
        EXPECT_TRUE(taken.took_over());
        db::insert(MND{"C"});
        taken.commit();
    }
    EXPECT_THAT(currencies(), ElementsAre("A", "B", "C"));

    // Whatever else comes first is refused, in every build, and the one begun ahead is rolled back: no lock outlives
    // the fault, and what is sent after it works.
    const std::tuple<const char*, const char*, std::function<void()>> misuses[] = {
        {"D", "E", [] { db::count("MND"); }},
        {"F", "G", [] { db::Transaction other; }},
    };
    for (const auto& [now, next, misuse] : misuses) {
        commit_and_begin(now, next);
        EXPECT_THROW(misuse(), std::logic_error) << next;
        db::Transaction after{db::begun_ahead};
        EXPECT_FALSE(after.took_over());
        db::count("MND");
        after.commit();
    }
    commit_and_begin("H", "I");
    db::drop_ahead();
    EXPECT_THAT(currencies(), ElementsAre("A", "B", "C", "D", "F", "H"));
    EXPECT_THAT(undone, ElementsAre("E", "G", "I"));
}

TEST_F(Database, ARefusedCommitUndoesTheWorkAndTheNextOneWhileARefusalBehindItIsTheNextOnesAlone)
{
    const auto insert = [](const char* currency) { return db::Sql{"INSERT INTO MND (MONEDA) VALUES (?)", currency}; };
    db::insert(MND{"A"});
    {
        db::Transaction transaction;
        db::execute_held(std::array{insert("B"), insert("A")});
        EXPECT_THAT([&] { transaction.commit_and_begin([&] { db::execute(insert("C")); }); },
                    Throws<db::Error>(Field(&db::Error::statement, "INSERT INTO MND (MONEDA) VALUES ('A')")));
    }
    EXPECT_THAT(currencies(), ElementsAre("A"));

    db::Transaction transaction;
    db::execute_held(std::array{insert("B")});
    const std::exception_ptr refusal = transaction.commit_and_begin([&] {
        db::execute_held(std::array{insert("C")});
        db::execute(insert("A"));
    });
    EXPECT_THAT([&] { std::rethrow_exception(refusal); },
                Throws<db::Error>(Field(&db::Error::statement, "INSERT INTO MND (MONEDA) VALUES ('A')")));
    db::Transaction next{db::begun_ahead};
    EXPECT_FALSE(next.took_over());
    EXPECT_THAT(currencies(), ElementsAre("A", "B"));
}

TEST_F(Database, NothingIsWrittenAfterTheEngineGaveTheTransactionUp)
{
    {
        db::Transaction transaction;
        db::insert(MND{"A"});
        if (on_postgresql())
            EXPECT_THROW(db::execute("SELECT pg_terminate_backend(pg_backend_pid())"), db::Error);
        else
            EXPECT_THROW(db::execute("INSERT OR ROLLBACK INTO MND (MONEDA) VALUES ('A')"), db::Error);
        EXPECT_THROW(db::insert(MND{"B"}), db::Error);
        EXPECT_THROW(transaction.commit(), db::Error);
    }
    db::insert(MND{"C"});
    EXPECT_THAT(currencies(), ElementsAre("C"));
}

TEST_F(Database, ACommitWhoseAnswerWasLostIsAskedAfterAndGoesOnAsDone)
{
    if (!on_postgresql())
        GTEST_SKIP() << "the answer of a database in a file is not lost on the way";
    const auto insert = [](const char* currency) { return db::Sql{"INSERT INTO MND (MONEDA) VALUES (?)", currency}; };
    const std::pair<const char*, std::function<void(db::Transaction&)>> commits[] = {
        {"alone",
         [&](db::Transaction& transaction) {
             db::execute(insert("A"));
             transaction.commit();
         }},
        {"with what was held for it",
         [&](db::Transaction& transaction) {
             db::execute_held(std::array{insert("B")});
             transaction.commit();
         }},
        {"with the next transaction behind it", [&](db::Transaction& transaction) {
             db::execute(insert("C"));
             EXPECT_FALSE(transaction.commit_and_begin([&] { db::execute_held(std::array{insert("D")}); }));
             db::Transaction next{db::begun_ahead};
             EXPECT_TRUE(next.took_over());
             next.commit();
         }}};
    for (const auto& [how, commit] : commits) {
        lose_answer_to_commit(Loss::ended, true);
        {
            db::Transaction transaction;
            EXPECT_NO_THROW(commit(transaction)) << how;
        }
        refuse_nothing();
        release_commit();
    }
    EXPECT_THAT(currencies(), ElementsAre("A", "B", "C", "D"));
}

/// Ends this thread's connection from another one, as a server that restarts or an administrator would.
void end_connection()
{
    const int server = db::value<int>("SELECT pg_backend_pid()");
    std::async(std::launch::async, [=] {
        db::execute("SELECT pg_terminate_backend(CAST(? AS INTEGER), 5000)", server);
    }).get();
}

/// More values than the server's protocol carries, which the client library refuses to send.
db::Sql too_long()
{
    db::Sql sql{"SELECT 'too long' WHERE 0 IN (?", 1};
    for (int value = 2; value <= 70'000; ++value) {
        sql.text += ", ?";
        sql.values.emplace_back(value);
    }
    return sql + db::Sql{")"};
}

/// The statement, up to its conditions, for which those run together were refused.
std::string refusal(std::span<const db::Sql> statements)
{
    try {
        db::execute_together(statements);
    } catch (const db::Error& error) {
        return error.statement.substr(0, error.statement.find(" WHERE"));
    }
    return "none";
}

TEST_F(Database, ARefusedCommitIsItselfAloneOrBehindStatementsThatWaitedForIt)
{
    db::execute("CREATE TABLE OWNER (X INTEGER PRIMARY KEY)");
    db::execute("CREATE TABLE OWNED (X INTEGER REFERENCES OWNER DEFERRABLE INITIALLY DEFERRED)");
    if (!on_postgresql())
        db::execute("PRAGMA foreign_keys = ON");
    const db::Sql orphan{"INSERT INTO OWNED VALUES (1)"};

    for (const bool behind_others : {false, true}) {
        db::Transaction owing;
        behind_others ? db::execute_held(std::array{orphan}) : static_cast<void>(db::execute(orphan));
        const auto refused = error_of([&] { owing.commit(); });
        ASSERT_TRUE(refused) << behind_others;
        EXPECT_EQ(refused->statement, "COMMIT") << behind_others;
        EXPECT_EQ(refused->place, std::nullopt) << behind_others;
    }
}

TEST_F(Database, AConnectionLostWhileIdleIsOpenedAgainUnseenButAWriteOfUnknownFateIsNotSentAgain)
{
    if (!on_postgresql())
        GTEST_SKIP() << "only a server ends a connection";
    const auto insert = [](const char* currency) { return db::Sql{"INSERT INTO MND (MONEDA) VALUES (?)", currency}; };

    end_connection();
    EXPECT_EQ(refusal(std::array{insert("A"), insert("B")}), "none"); // its BEGIN had not reached the server
    end_connection();
    EXPECT_EQ(db::value<std::string>("SELECT current_setting('lock_timeout') || current_setting('enable_seqscan')"),
              "1soff");
    end_connection();
    EXPECT_THAT([&] { db::execute(insert("C")); },
                Throws<db::Error>(Field(&db::Error::spoils, db::Error::Spoils::connection)));
    db::insert(MND{"D"});
    EXPECT_THAT(currencies(), ElementsAre("A", "B", "D"));
}

TEST_F(Database, AStatementThatCannotBeSentOrWhoseServerEndsIsTheOneRefusedAndTheNextOneWorks)
{
    if (!on_postgresql())
        GTEST_SKIP() << "statements travel together to a server only";
    const auto insert = [](const char* currency) { return db::Sql{"INSERT INTO MND (MONEDA) VALUES (?)", currency}; };
    const auto lost = Field(&db::Error::spoils, db::Error::Spoils::connection);

    EXPECT_EQ(refusal(std::array{insert("C"), too_long(), insert("D")}), "SELECT 'too long'");
    db::insert(MND{"E"});
    {
        db::Transaction transaction;
        db::insert(MND{"F"});
        end_connection();
        const auto refused = error_of([&] { db::execute_together(std::array{insert("G")}); });
        ASSERT_TRUE(refused);
        EXPECT_THAT(*refused, AllOf(Field(&db::Error::statement, "INSERT INTO MND (MONEDA) VALUES ('G')"), lost,
                                    Field(&db::Error::place, 0U)));
        EXPECT_THAT([] { db::insert(MND{"H"}); }, Throws<db::Error>(lost));
        EXPECT_THAT([] { db::Transaction inner; }, Throws<db::Error>(lost));
        EXPECT_THROW(transaction.commit(), db::Error);
    }
    {
        db::Transaction transaction;
        db::insert(MND{"I"});
        end_connection();
        db::Transaction step;
        EXPECT_THAT([] { db::insert(MND{"J"}); },
                    Throws<db::Error>(AllOf(Field(&db::Error::statement, "SAVEPOINT step"), lost,
                                            Field(&db::Error::place, std::nullopt))));
    }
    {
        db::Transaction transaction;
        db::insert(MND{"K"});
        {
            db::Transaction inner;
            EXPECT_EQ(refusal(std::array{insert("L"), too_long()}), "SELECT 'too long'");
        }
        db::insert(MND{"M"});
        transaction.commit();
    }
    EXPECT_EQ(refusal(std::array{insert("N"), db::Sql{"SELECT pg_terminate_backend(pg_backend_pid())"}, insert("O")}),
              "SELECT pg_terminate_backend(pg_backend_pid())");
    db::insert(MND{"P"});
    EXPECT_THAT(currencies(), ElementsAre("E", "K", "M", "P"));
}

TEST_F(Database, AHeldLockReportsBusyAfterASecond)
{
    db::insert(MND{"A"});
    db::Transaction holder;
    db::lock<MND>("A");

    const auto started = std::chrono::steady_clock::now();
    auto other = std::async(std::launch::async, [] {
        db::Transaction transaction;
        db::lock<MND>("A");
    });
    EXPECT_THAT([&] { other.get(); }, Throws<db::Error>(Field(&db::Error::busy, true)));
    EXPECT_THAT(std::chrono::steady_clock::now() - started, AllOf(Ge(950ms), Lt(5s)));
}

TEST_F(Database, PagesVisitEveryRowOnceDespiteTies)
{
    db::Transaction transaction;
    for (int number = 0; number < 1100; ++number)
        db::insert(CNS{concat(number), number % 2});
    transaction.commit();

    std::vector<std::pair<int, std::string>> seen;
    db::for_each<CNS>({"MODULO <> ?", "7"}, "CONSECUTIVO",
                      [&](const CNS& row) { seen.emplace_back(row.CONSECUTIVO, row.MODULO); });
    EXPECT_THAT(seen, SizeIs(1099));
    EXPECT_EQ(std::ranges::adjacent_find(seen, std::greater_equal{}), seen.end());
}

bool has_index(const std::string& name, bool on_postgresql)
{
    return on_postgresql ? db::exists("pg_indexes WHERE schemaname = current_schema() AND indexname = LOWER(?)", name)
                         : db::exists("sqlite_master WHERE type = 'index' AND name = ?", name);
}

TEST_F(Database, AnOlderVersionGetsItsNewTablesAndIndexesAndKeepsItsRows)
{
    // As the first version made it: without the tables and the indexes that came since.
    constexpr const char* added_since[] = {"FACJ_COMPLETE", "FACJ_DESK_COMPLETE"};
    FACJ document{.FACTURA = "F-1", .TOTAL_FRA = 3000, .ESTADO = "1"};
    document.CNSFACJ = db::insert(document);
    for (const char* index : added_since)
        db::execute(concat("DROP INDEX ", index));
    for (const char* table : {"CLOSED_SHIFT", "PRINTED_RECEIPT"})
        db::execute(concat("DROP TABLE ", table));
    db::execute("UPDATE SCHEMA_VERSION SET VERSION = 1");

    dicta::open_database(database);

    EXPECT_EQ(db::value<int>("SELECT VERSION FROM SCHEMA_VERSION"), 5);
    for (const char* index : added_since)
        EXPECT_TRUE(has_index(index, on_postgresql())) << index;
    for (const char* table : {"CLOSED_SHIFT", "PRINTED_RECEIPT"})
        EXPECT_EQ(db::count(table), 0) << table;
    EXPECT_FALSE(db::differs(stored(document), document));
    EXPECT_GT(db::insert(FACJ{.FACTURA = "F-2"}), document.CNSFACJ);
}

TEST_F(Database, OneThatCannotBeUsedIsNamedAndLeftAlone)
{
    db::execute("UPDATE SCHEMA_VERSION SET VERSION = 99");
    EXPECT_THAT(refusal_of(database), HasSubstr("versión 99"));

    const std::string letter = std::string(2000, '.');
    os::write_file(file("letter.txt"), letter);
    EXPECT_THAT(refusal_of(file("letter.txt")), AllOf(HasSubstr("letter.txt"), HasSubstr("not a database")));
    EXPECT_EQ(os::read_file(file("letter.txt")), letter);

    EXPECT_THAT(refusal_of(file("missing/zolta.db")), StartsWith("No se puede abrir la base de datos"));
    for (const char* address :
         {"postgresql://ana:secreto@127.0.0.1:1/caja", "postgresql://ana:a@secreto@127.0.0.1:1/caja",
          "postgresql://127.0.0.1:1/caja?password=secreto%zz"})
        EXPECT_THAT(refusal_of(address), AllOf(HasSubstr("127.0.0.1"), Not(HasSubstr("secreto"))));
}

} // namespace

} // namespace zolta
