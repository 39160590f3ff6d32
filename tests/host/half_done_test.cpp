// Nothing is left half done. Each operation that writes is done at its real window over and over, with the database
// refusing its first statement, then its second, and so on to its last.

#include <csignal>
#include <regex>
#include <set>

#include <sys/wait.h>
#include <unistd.h>

#include "ledger/stock.h"
#include "posting/books.h"
#include "runtime/db/database.h"
#include "suite/dicta/tables.h"
#include "support/bare_windows.h"
#include "support/routines.h"
#include "support/snapshot.h"

namespace zolta {

namespace {

using namespace testing;
using support::Clerk;
using support::Document;
using support::Snapshot;
using support::Texts;

/// The club, and the states of it that the operations start from. The first document of each is number 1.
class Scenes : public support::Books {
public:
    void a_new_day() {}

    void a_new_day_with_a_base()
    {
        set_desk(&CDJ::CPTFOFI, "BASE");
        set_desk(&CDJ::MONT_FOFI, 200);
    }

    /// Its next item leaves the stock at once, and changes its tax and its total.
    void a_bill_with_tax()
    {
        open_desk();
        set_desk(&CDJ::IND_BALANCEO, discharge::by_item);
        db::insert(IPF{.COMPANIA = "01", .IMPUTACION = "IVA16", .TASA = 16});
        db::execute("UPDATE ART SET IVA = 'IVA16'");
        sale()
            .line({.ARTICULO = "VINO", .Q_FACTURA = 1, .PRECIO = 100, .APLICA_IVA = "1"})
            .line({.ARTICULO = "IVA16", .Q_FACTURA = 1, .PRECIO = 16, .QIMPTOS = 1, .BASE = 100, .TASA = 16});
    }

    void a_bill_paid_by_two()
    {
        open_desk();
        set_desk(&CDJ::IND_BALANCEO, discharge::at_completion);
        set_desk_variable("Cdj:GenCbte", 1);
        db::insert(GCSS{"01", "CCIG", "01", 30});
        sale().line("CAFE", 100, 2).line("VINO", 800).paid("EF", 400, "S1").paid("TC", 600, "S2");
    }

    void three_bills()
    {
        open_desk();
        sale().line("CENA", 100);
        sale().line({.ARTICULO = "CAFE", .Q_FACTURA = 2, .PRECIO = 10, .NROINVENT = "55"}).paid("EF", 20);
        sale().line("CENA", 300).paid("TC", 300);
    }

    /// With all that a closing settles: stock with a recipe, credit, a loan, a voucher for the bank and an advance.
    void a_days_sales()
    {
        open_desk();
        set_desk(&CDJ::IND_BALANCEO, discharge::at_closing);
        db::insert(ART{.COMPANIA = "01", .BODEGA = "01", .ARTICULO = "DOBLE", .TIPO = "C"});
        db::insert(POCO{"01", "01", "DOBLE", "I", 1});
        db::insert(POCI{"01", "01", "DOBLE", "I", "", "CAFE", 2});
        db::insert(PORP{"01", "01", "VENTA", "1", "SV"});
        db::insert(FPF{.FORMAPAGO = "PE", .NTZ = "DB", .TIPO_FP = "Pr", .PLAZO = 12, .AMORTIZACION = 1});
        db::insert(CNS{.MODULO = "TNP"});
        db::insert(CPJ{.CPTCDJ = "ANT", .NTZ = "DB", .IND_ANTICIPO = "1"});
        db::insert(GCSS{"01", "NDC", "01", 70});
        sale().line("DOBLE", 500).paid("CS", 500).complete();
        sale().line(with_voucher("ANT", 900)).paid("PE", 600).paid("EF", 300).complete();
    }

    /// Its coffees have left the stock, and its voucher has paid off part of a commitment.
    void a_closed_sale()
    {
        set_desk(&CDJ::IND_BALANCEO, discharge::by_item);
        const Document sold = sale().line("CAFE", 100, 2).line(with_voucher("CENA", 900)).paid("EF", 1'100).closed();
        EXPECT_TRUE(ledger::StockRun{desk()}.discharge(sold));
    }

    void a_posted_sale()
    {
        a_closed_sale();
        EXPECT_TRUE(clerk.posts());
    }

    /// They share neither a series of vouchers nor an account.
    void a_sale_and_a_tip()
    {
        db::insert(JTFJ{.TIPO_FAC = "PR", .APLICA_A = "J", .COMPROBANTE = "PRO"});
        db::insert(CUMA{"01", "FAIJ", "PROP", 2, "CON", "2805", "DB", 100});
        db::insert(CUMA{"01", "FAIJ", "PROP", 3, "CON", "2815", "CR", 100});
        db::insert(NDCH{.NDCCNS = "1", .ITEM = 2});
        sale().line("CAFE", 100).line("CENA", 200).closed();
        sale().line("PROP", 30).closed().with(&FACJ::TIPO_FAC, "PR");
    }

    void deferred_credit()
    {
        set_desk_variable("Cdj:DiferirFCT", 1);
        set_desk_variable("Cdj:ChgPrecio", 1);
        sale("S1").line("CAFE", 400).paid(deferred(100)).paid(deferred(300)).closed();
        sale("S1").line("VINO", 500).paid(deferred(500, "S2")).closed();
    }

    void billed_credit()
    {
        deferred_credit();
        set_system_variable("Zolta:WinGenFCTExt", 1);
        EXPECT_TRUE(clerk.generates());
    }

protected:
    Scenes()
    {
        set_system_variable("IPF:CONSUMOS", "CONSUMO");
        db::insert(IPF{"01", "CONSUMO"});
    }

    Clerk clerk{user};

private:
    static FAIJ with_voucher(const char* code, double value)
    {
        db::insert(FCT{.CNSFCT = "F1", .ACUM_PAG = value});
        db::insert(CIG{.COMPANIA = "01", .CNSCIG = "V1", .CLASE = document_class::income, .VALOR = value});
        db::insert(
            CIGD{.CNSCIG = "V1", .CNSFCT = "F1", .FORMAPAGO = "EF", .VALOR = value, .ESTADO = "1", .VR_ABONO = value});
        return {.ARTICULO = code, .Q_FACTURA = 1, .PRECIO = value, .CNSCIG = "V1"};
    }

    static FAF deferred(double value, const char* payer = "")
    {
        return {.FORMAPAGO = "CS", .VALOR = value, .ESTADO = payment_state::deferred, .IDTERCERO = payer};
    }
};

/// Some of an operation's work that a refusal may leave out, whole, while the rest stands.
struct Piece {
    const char* fields;      // those that it writes, as a pattern for the start of a change
    const char* logged = ""; // how the log names a step that is undone alone; any other piece is made up for later
    std::vector<std::string> instead{}; // the changes that take its place

    bool is_undone_alone() const { return *logged != '\0'; }
};

/// Apart from its pieces, it is done whole or not at all.
struct Operation {
    const char* name;
    void (Scenes::*scene)();
    void (*routine)(Clerk&);
    Clerk::Button button; // the one that sets it off
    const char* tables;   // those that it writes
    std::vector<Piece> pieces{};

    friend void PrintTo(const Operation& operation, std::ostream* out) { *out << operation.name; }
};

FACJ first_document() { return db::find<FACJ>(1).value(); }

/// A line can be added any number of times, so the clerk first looks whether it is there.
bool lacks_item(const char* code) { return !db::exists("FAIJ WHERE ARTICULO = ?", code); }

const Piece discharge_of_first{"MVI|MVM|SAI|FAIJ . (NROINVENT|CNSMVI)",
                               "DE FACTURA 1 DEL TERCERO S1 NO GENERADO EN INVENTARIOS"};

/// A completion numbers the payments in one transaction, and does the rest in another once the receipt is printed. The
/// receipt is on file from its numbers to the end, but for one that did not print.
constexpr auto settling = "MVI|MVM|SAI|FAIJ . (NROINVENT|CNSMVI)|FACJ 1 ESTADO|CIE|MEJ";
const Piece printing{settling};
const Piece after_printing{settling,
                           "",
                           {"PRINTED_RECEIPT 1 CNSFACJ +1", "PRINTED_RECEIPT 1 CNSFAF +2",
                            "PRINTED_RECEIPT 1 TOTAL_FRA +1000", "PRINTED_RECEIPT 1 VALOR_PAGADO +1000"}};

const std::vector<Piece> each_voucher{{"CBTN 01 ING|MC[PH] 01 (FAIJ)?1 |SAC 01 (1105|4140)|FAIJ [12]|NDCH"},
                                      {"CBTN 01 PRO|MC[PH] 01 (FAIJ)?2 |SAC 01 (2805|2815)|FAIJ 3"}};

const Operation operations[] = {
    {"Opening",
     &Scenes::a_new_day,
     [](Clerk& clerk) { clerk.opens_desk(); },
     {"Apertura de Caja", "Abrir Caja"},
     "MEJ SCJ"},
    {"Base",
     &Scenes::a_new_day_with_a_base,
     [](Clerk& clerk) { clerk.opens_desk(); },
     {"Base de Apertura de Caja", "Aceptar"},
     "CIE FACJ FAF FAIJ GCSS MEJ"},
    {"Recomputing",
     &Scenes::a_bill_with_tax,
     [](Clerk& clerk) {
         lacks_item("CAFE") && clerk.adds(1, support::Item{"CAFE", 2});
     },
     {"Items Factura", "?OK"},
     "CPJ FACJ FAIJ MVI MVM SAI",
     {discharge_of_first}},
    {"Completion",
     &Scenes::a_bill_paid_by_two,
     [](Clerk& clerk) { clerk.completes(1); },
     {"Movimientos de Caja", "Cerrar Factura"},
     "CIE CIG CIGD FACJ FAF FAIJ GCSS MEJ MVI MVM SAI",
     {discharge_of_first, printing, after_printing}},
    {"Merge",
     &Scenes::three_bills,
     [](Clerk& clerk) {
         clerk.merges(1, {2, 3});
     },
     {"Unir Cuentas", "Unir"},
     "FACJ FAF FAIJ"},
    {"Split",
     &Scenes::a_bill_paid_by_two,
     [](Clerk& clerk) { clerk.splits(1); },
     {"Dividir Cuentas", "Generar Facturas"},
     "FACJ FAF FAIJ GCSS MVI MVM SAI"},
    {"Tip",
     &Scenes::deferred_credit,
     [](Clerk& clerk) { lacks_item("PROP") && clerk.tips(first_document(), "PROP", 40); },
     {"Items Factura", "?OK"},
     "FACJ FAF FAIJ"},
    {"Closing",
     &Scenes::a_days_sales,
     [](Clerk& clerk) { clerk.closes_desk(); },
     {"Cierre de Caja", "?Button3"},
     "CDJ CIGD CLOSED_SHIFT CNS FACJ FAF FAIJ FCT FCTI GCSS MBC MBCD MSP MVI MVM NDC NDCH SAI SCJ",
     {discharge_of_first,
      {"FCT|GCSS 01 FCT|FAF 1", "Factura 1 PAGO DIFERIDO", {"FAF 1 ESTADO +D"}},
      {"MSP|CNS|FAF 2", "Factura 2 PRESTAMO NO CREADO"},
      {"MBC|CIGD", "Factura 2 MOVIMIENTOS? BANCARIOS? NO GENERADO"},
      {"NDC|GCSS 01 NDC", "Factura 2 NOTA DE ANTICIPO NO GENERADA"}}},
    {"Annulment",
     &Scenes::a_closed_sale,
     [](Clerk& clerk) { clerk.annuls(first_document()); },
     {"Anulacion de Facturas", "?OkButton"},
     "CIG CIGD FACJ FCT MVI MVM SAI"},
    {"Reversal",
     &Scenes::a_posted_sale,
     [](Clerk& clerk) { clerk.annuls(first_document()); },
     {"Anulacion de Facturas", "?OkButton"},
     "CBTN CIG CIGD FACJ FCT MCH MCP MVI MVM SAC SAI"},
    {"Posting",
     &Scenes::a_sale_and_a_tip,
     [](Clerk& clerk) { clerk.posts(); },
     {"Contabilización Movimientos de Caja", "?OkButton"},
     "CBTN FAIJ MCH MCP NDCH SAC",
     each_voucher},
    {"PostingByEntries",
     &Scenes::a_sale_and_a_tip,
     [](Clerk& clerk) { clerk.posts_by_entries(); },
     {"Dispositivo de Salida", "?OK"},
     "CBTN FAIJ MCH MCP SAC",
     each_voucher},
    {"Generation",
     &Scenes::deferred_credit,
     [](Clerk& clerk) { clerk.generates(); },
     {"Generacion de Compromisos", "?OkButton"},
     "FAF FCT FCTI GCSS"},
    {"Extraction",
     &Scenes::billed_credit,
     [](Clerk& clerk) { clerk.extracts(); },
     {"Generacion de Compromisos", "Extraer"},
     "FAF FCT FCTI"},
    {"ChangeOfThirdParty",
     &Scenes::deferred_credit,
     [](Clerk& clerk) { clerk.moves_documents("S1", "S2"); },
     {"Cambio de Tercero en Facturas de Caja", "?Ok"},
     "FACJ FAF FAIJ"},
};

/// As `Snapshot::changes_since` words them.
using Changes = std::multiset<std::string>;

std::string tables_in(const Changes& changes)
{
    std::string tables;
    for (const std::string& change : changes)
        if (const std::string table = " " + change.substr(0, change.find(' ')); !tables.ends_with(table))
            tables += table;
    return std::string{trim(tables)};
}

Changes without(const Piece& piece, Changes changes)
{
    std::erase_if(changes, [fields = std::regex{piece.fields}](const std::string& change) {
        return std::regex_search(change, fields, std::regex_constants::match_continuous);
    });
    changes.insert(piece.instead.begin(), piece.instead.end());
    return changes;
}

/// The key of a ledger entry ends in its place in the run, as in "#00000003", which is another in a second run.
std::string without_entry_counters(std::string change)
{
    for (std::size_t at = 0; (at = change.find("#000000")) != change.npos;)
        change.erase(at, 9);
    return change;
}

/// A voucher line's key ends in the clock, which the lines that the run posted before it have moved on.
std::string without_line_clocks(std::string change)
{
    static const std::regex clock{"(###[0-9]{4}#[0-9]{2}#[0-9]{2}#)[0-9]+"};
    return change.starts_with("MCH ") ? std::regex_replace(change, clock, "$1") : change;
}

/// Does an operation any number of times, each from the same rows.
class Rehearsals : public Scenes {
protected:
    explicit Rehearsals(const Operation& operation) : operation{operation} {}

    /// Its run without a refusal is what the others are held against.
    void SetUp() override
    {
        (this->*operation.scene)();
        scene_.emplace();
        ASSERT_TRUE(starts_over()) << PrintToString(clerk.told);
        ready_.emplace();
        press_refusing(0);
        statements = std::move(seen_);
        everything = changes();
        usual_words = clerk.told;
        ASSERT_EQ(tables_in(everything), operation.tables);
    }

    /// Leaves the clerk about to press the operation's button.
    bool starts_over()
    {
        clerk.leaves();
        scene_->restore();
        rewind_identities();
        return clerk.gets_ready(operation.routine, operation.button);
    }

    /// Statements count from 1. A busy refusal is the one for a lock that another workstation held too long.
    void press_refusing(std::size_t number, bool busy = false)
    {
        seen_.clear();
        db::on_statement([=, this](const db::Sql& statement) {
            seen_.push_back(statement.text);
            if (seen_.size() == number)
                throw busy ? db::Error{"5", "locked by the test", statement.text, true}
                           : db::Error{"90", "refused by the test", statement.text};
        });
        clerk.told.clear();
        clerk.printed = {};
        clerk.presses(operation.button);
        refuse_nothing();
    }

    /// With the same button while it is at hand, and otherwise from the start.
    void do_it_again()
    {
        rewind_identities();
        if (!clerk.presses(operation.button))
            operation.routine(clerk);
    }

    /// Since the button was first at hand. A desk's variables are left out: merely reading one records it.
    Changes changes() const
    {
        Changes changes;
        for (const std::string& change : Snapshot{}.changes_since(*ready_))
            if (!change.starts_with("VGS"))
                changes.insert(without_line_clocks(without_entry_counters(change)));
        return changes;
    }

    const Operation& operation;
    Texts statements, usual_words;
    Changes everything;

private:
    /// The database gives no identity twice, so the same work would not leave the same rows.
    static void rewind_identities()
    {
        db::Transaction transaction;
        for (const db::Table* table : dicta::tables()) {
            if (!table->has_identity())
                continue;
            const std::string &name = table->name(), &column = table->primary_key().front().name;
            const std::string last = concat("(SELECT COALESCE(MAX(", column, "), 0) FROM ", name, ")");
            if (on_postgresql())
                db::execute("SELECT setval(pg_get_serial_sequence(?, lower(?)), " + last + " + 1, false)", name,
                            column);
            else
                db::execute("UPDATE sqlite_sequence SET seq = " + last + " WHERE name = ?", name);
        }
        transaction.commit();
    }

    support::BareWindows bare_windows_;
    std::optional<Snapshot> scene_, ready_;
    Texts seen_;
};

struct Refusal : WithParamInterface<Operation>, Rehearsals {
    Refusal() : Rehearsals{GetParam()} {}

    /// He has read something that he does not read when all goes well, and nothing that claims more than was `done`.
    void expect_clerk_told(const Changes& done) const
    {
        EXPECT_THAT(clerk.told, Not(IsSubsetOf(usual_words)));
        if (done != everything) {
            EXPECT_THAT(clerk.told, Not(Contains("Cambio Realizado")));
            EXPECT_THAT(clerk.printed.text(), Not(HasSubstr("No hay inconsistencias")));
        }
        if (done.empty()) {
            EXPECT_THAT(clerk.printed.lines(), IsEmpty());
        }
    }

    /// Refuses each statement in turn, and then does it again. Notes the pieces that were left out alone.
    void refuse_each_statement(bool busy, std::set<const Piece*>& ever_left_out)
    {
        std::map<Changes, const Piece*> partial_results;
        for (const Piece& piece : operation.pieces)
            partial_results[without(piece, everything)] = &piece;

        for (std::size_t number = 1; number <= statements.size(); ++number) {
            if (busy && !waits_for_locks(statements[number - 1]))
                continue;
            SCOPED_TRACE(concat("statement ", number, ": ", statements[number - 1]));
            ASSERT_TRUE(starts_over());
            press_refusing(number, busy);

            const Changes done = changes();
            const Piece* left_out = partial_results.contains(done) ? partial_results[done] : nullptr;
            if (left_out) {
                ever_left_out.insert(left_out);
            } else if (!done.empty()) {
                ASSERT_THAT(done, ContainerEq(everything));
            }
            expect_clerk_told(done);
            if (busy) {
                EXPECT_THAT(clerk.told, Contains(ContainsRegex(in_use)));
                EXPECT_THAT(clerk.told, Each(AnyOf(Not(HasSubstr("locked by the test")), ContainsRegex(in_use))));
            }

            const bool undone_alone = left_out && left_out->is_undone_alone();
            if (undone_alone && !busy) {
                EXPECT_THAT(clerk.told, Contains(ContainsRegex(left_out->logged)));
            }
            do_it_again();
            if (const Changes in_the_end = changes(); !undone_alone || in_the_end != done) {
                ASSERT_THAT(in_the_end, ContainerEq(everything));
            }
        }
    }

    /// A plain reading never waits for another workstation, on either engine.
    static bool waits_for_locks(std::string_view statement)
    {
        return std::regex_search(std::string{statement}, std::regex{"^(BEGIN|INSERT|UPDATE|DELETE)|FOR UPDATE"});
    }

    /// How the user is told that another workstation is using the data, and that he can try again.
    static constexpr auto in_use = "Otra estación está usando estos datos. Intente de nuevo.|estan siendo usadas";
};

TEST_P(Refusal, OfAnyStatementLeavesNothingHalfDone)
{
    std::set<const Piece*> ever_left_out;
    refuse_each_statement(false, ever_left_out);
    EXPECT_EQ(ever_left_out.size(), operation.pieces.size()) << "a piece is never left out alone";
}

TEST_P(Refusal, ForALockSaysTheDataIsInUseAndLeavesTheStepToBeTriedAgain)
{
    std::set<const Piece*> left_out;
    refuse_each_statement(true, left_out);
}

INSTANTIATE_TEST_SUITE_P(Each, Refusal, ValuesIn(operations), PrintToStringParamName());

struct Killing : Rehearsals {
    Killing() : Rehearsals{*std::ranges::find(operations, std::string_view{"Closing"}, &Operation::name)} {}

    /// Closes the desk in a process of its own, which gets kill -9 at that statement. Gives the signal that ended it.
    int close_until(std::string_view statement)
    {
        db::close(); // no connection may cross a fork
        user.opens(db::close);
        const pid_t workstation = fork();
        if (workstation == 0) {
            alarm(60); // should it hang
            dicta::open_database(database);
            db::on_statement([=](const db::Sql& each) { each.text.starts_with(statement) && raise(SIGKILL); });
            zolta::BALANCAJA("S", false);
            _exit(EXIT_SUCCESS);
        }
        int status = 0;
        waitpid(workstation, &status, 0);
        dicta::open_database(database);
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
};

TEST_F(Killing, AClosingLeavesNothingAndHoldsNothingBack)
{
    // After the commitment; after the loan and the stock's movements, before its balances; after the last write.
    for (const char* statement : {"INSERT INTO MSP", "INSERT INTO MBC", "COMMIT"}) {
        SCOPED_TRACE(statement);
        ASSERT_TRUE(starts_over());
        clerk.leaves();
        ASSERT_EQ(close_until(statement), SIGKILL);
        EXPECT_THAT(changes(), IsEmpty());

        do_it_again();
        EXPECT_THAT(changes(), ContainerEq(everything));
    }
}

} // namespace

} // namespace zolta
