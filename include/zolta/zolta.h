// ZOLTA, the cash-register module: everything that a host can call.
//
// A procedure runs on its caller's thread, and a window returns when it closes. Procedures hand things over through
// DICTA: the calling thread's record buffers ("the FACJ buffer"), its request code (insert, change, delete, select,
// view) and response code (completed, cancelled), and the process-wide GLO and HVK. Every window and report checks
// the user's access first, and a report answers completed only when it ran to its end. No exception leaves a procedure.
//
// Every procedure needs a database that `open_database` opened, and all but ONOMBREPAC, OVALIITEMAPL, OVALIPAGAPL and
// OBSCTRANS need `Windows` too. Called before, a procedure shows nothing and ends nothing: it tells why on standard
// error and through the error handler, and answers at once what it answers after a failure (a window or a report,
// cancelled). So does a procedure given a mode or an operation that it does not know. What it leaves behind, the host
// reads with `last_error`, `response` and `field`.
//
// ONOMBREPAC, OVALIITEMAPL, OVALIPAGAPL and OBSCTRANS may run on several threads at once, each thread with its own
// buffers and lists. Every other procedure writes GLO or HVK, which the whole process shares: one thread at a time.
//
//     #include <zolta/zolta.h>
//
//     int main()
//     {
//         zolta::INIT(nullptr, nullptr);
//         if (zolta::open_database("postgresql://servidor/caja", "CAJERO") != 0)
//             return 1;
//         const zolta::Windows windows; // or the host's own QApplication, made before it
//         zolta::INIAPERTURA();         // the cashier selects the working desk
//         zolta::BRWFACJ("N");          // and sells at the counter until he closes it
//         zolta::KILL();
//     }
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// All that this header declares is libzolta's interface, and the library exports it alone.
#pragma GCC visibility push(default)

namespace zolta::ui {
class Application;
} // namespace zolta::ui

namespace zolta {

// ---- Loading ----

class ErrorHandler;
class Settings;

/// Starts the module and its sibling libraries with the host's error handler and settings, which must outlive their
/// use; only the first call acts. A null argument, as in `INIT({}, {})`, keeps the module's own.
void INIT(ErrorHandler* errors, Settings* settings);

/// Shuts the sibling libraries down; only the first call acts.
void KILL();

/// Opens the database at `address`, a file's path or a `postgresql://` address (the password best in ~/.pgpass), for
/// every thread, and signs `user` in to `company` at `site` as the program does when it starts: GLO and HVK then name
/// them, and an empty `user` is the login name. A new database gets its tables, and must then be given its company.
/// Returns 0; or 255 after telling why, with no database open, no user signed in and no file left of one that it made.
std::uint8_t open_database(std::string_view address, std::string_view user, std::string_view company = "01",
                           std::string_view site = "01");

/// Closes the database for every thread and signs its user out, GLO and HVK blank again: a procedure then answers as
/// it does before one is open, and another database can be opened.
void close_database();

/// The window system, for as long as this lives: the host's QApplication when it has made one already, otherwise the
/// module's own. Either gets the module's look and Spanish buttons, and the host's has its own back at the end. Make it
/// on the thread that is to show the windows. Without a display (or QT_QPA_PLATFORM=offscreen), or beside a host's
/// application that is not a QApplication, it does not start: it tells why on standard error, through the error
/// handler and in `last_error`, `started()` is false, and the procedures answer as they do without it.
class Windows {
public:
    Windows();
    ~Windows();
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    bool started() const;

private:
    std::unique_ptr<ui::Application> application_;
};

// ---- What a host hears and reads ----

/// What the procedures answer, and what GLO.ERROR and `last_error` hold. Each procedure's comment says which it may.
namespace code {
enum : std::uint8_t {
    done = 0,                  // done; from a check, the operation may go on
    problem = 1,               // OACTMVM, O_CREAFCT: a problem was logged or shown, and the caller should roll back
    locked = 1,                // OVALIITEMAPL, OVALIPAGAPL: the document has a line applied, or it could not be read
    no_desk = 1,               // OVALI_TU: the desk GLO.CAJA is unknown
    no_centre,                 //   its cash centre is unknown
    no_shift_now,              //   none of its shifts is on at this hour
    not_assigned,              //   the cashier is not assigned to the shift
    not_active,                //   the cashier's assignment is not active
    day_off,                   //   the desk does not open today
    no_cashier,                //   the cashier GLO.USUARIO is unknown
    earlier_opening_open = 10, // OVAL_APE: an opening of an earlier day is still open, and GLO.FEC_APERT names it
    already_open = 11,         //   "A": the shift is open already
    cannot_reopen = 12,        //   "A": the shift was closed
    already_closed = 13,       //   "C", "M": the shift was closed
    selected_closed = 14,      //   "I": the shift was closed
    never_opened = 15,         //   "C", "M": the desk is not open on GLO.FEC_APERT
    no_period = 16,            //   the desk's warehouse has no inventory period for GLO.FEC_APERT
    no_warehouse = 17,         //   the desk's warehouse is unknown
    to_be_opened = 88,         //   "A", "I": the desk is yet to be opened on GLO.FEC_APERT
    cancelled = 99,            // INIAPERTURA, in GLO.ERROR: the user cancelled
    unknown_argument = 254,    // a mode or an operation that the procedure does not know: nothing was done or shown
    failed = 255,              // the database failed, or the host had not opened one or made the windows
};
} // namespace code

/// How the window that the calling thread opened last ended.
enum class Response : std::uint8_t { none = 0, completed = 1, cancelled = 2 };

/// What the window that the calling thread opened last was asked to do, or has done: INIAPERTURA leaves `insert` when
/// the desk was accepted.
enum class Request : std::uint8_t { none = 0, insert = 1, change = 2, remove = 3, select = 4, view = 6 };

/// A failure, as the module tells its host.
struct Error {
    std::uint8_t code = code::done; // `unknown_argument` or `failed`; `done` when there was none
    std::string text;               // the module's words, or the database's code and message
    std::string procedure;          // the exported procedure, window or report in which it happened
    std::string statement;          // the statement that the database refused; empty for any other failure
};

/// A host's error handler. It is called on the thread of the failure, and a procedure goes on as it would without it.
class ErrorHandler {
public:
    virtual ~ErrorHandler();

    /// Hears of every statement that the database refuses, whether or not the procedure has words of its own for it.
    virtual void noted(const Error& error);

    /// Tells the user of a failure for which the procedure has no words of its own, and of what a host got wrong. This
    /// one does as the module's own: it shows the failure in a message when there are windows, and otherwise writes it
    /// on standard error, where what a host got wrong is already.
    virtual void report(const Error& error);
};

/// A settings manager: values by section and name in an INI file, a file without a folder lying in the user's own. The
/// module keeps the zoom of its previews there; its own is on "ZOLTA.INI". A host may keep them elsewhere.
class Settings {
public:
    explicit Settings(std::string file);
    virtual ~Settings();

    const std::string& file() const { return file_; }
    virtual std::string fetch(std::string_view section, std::string_view name) const;
    virtual void update(std::string_view section, std::string_view name, std::string_view value);

private:
    std::string file_;
};

/// The last failure of the procedure that the calling thread called last, or of the procedures that it called; its
/// code is `done` when there was none.
Error last_error();

Response response();
Request request();

/// A field that a procedure fills, as text: a column of the calling thread's record buffer ("FACJ:CNSFACJ"), a variable
/// of the suite or of the module ("GLO:TURNO", "GLO:VLR_DISPON", "HVK:PROCESO"), or a field of the entry `entry`
/// of one of the module's lists ("QPORP:TRANS"). "FACJ.CNSFACJ" is the same name. A number or an amount reads in its
/// shortest form, a date as its day number (4 is 1 January 1801) and a time of day as hundredths of a second after
/// midnight, plus one. Nothing for a name that is unknown, or an entry that is not there.
std::optional<std::string> field(std::string_view name, std::size_t entry = 0);

/// The entries of one of the module's lists: "QPORP" and "QPORE" that OBSCTRANS fills, "QFP" that WINCONSOLIDADO
/// does. 0 for a name that is unknown.
std::size_t entries(std::string_view list);

// ---- Validations and lookups ----

/// Validates the desk GLO.CAJA, the cashier GLO.USUARIO and the shift; sets GLO.TURNO, GLO.FEC_APERT and the CDJ and
/// CCJ buffers. Returns 0, or 1 to 7 after showing what is wrong; 255 after a failure of the database.
std::uint8_t OVALI_TU();

/// After OVALI_TU, checks the desk's opening for "A" opening it, "M" the counter, "C" a count or closing, "I" its
/// selection or "S" leaving it. Returns 0 to go on, 88 when it is yet to be opened, 10 to 17 after a refusal, 254 for
/// another mode, 255 after a failure of the database.
std::uint8_t OVAL_APE(std::string_view mode);

/// The name of a third party, cut to 25 characters. Empty when it is unknown, or when the document in the FACJ buffer
/// is an affiliate's, or after a failure, which it shows to nobody; `kind` is not read.
std::string ONOMBREPAC(std::string_view kind, std::string_view third_party);

/// 1 when an item of the document in the FACJ buffer has left the stock, or after a failure; otherwise 0. A refused
/// statement is a stop message when there are windows.
std::uint8_t OVALIITEMAPL();

/// 1 when a payment of the document in the FACJ buffer has its receipt number, or after a failure; otherwise 0. A
/// refused statement is a stop message when there are windows.
std::uint8_t OVALIPAGAPL();

// ---- Balance, stock and commitments ----

/// Rebuilds the closing lines and the day balance of GLO.CAJA, GLO.TURNO and GLO.FEC_APERT. Mode "S" is the final
/// closing, which also settles the payments and closes the documents and the opening.
void BALANCAJA(std::string_view mode, bool trace);

/// Moves the stock of the document in the FACJ buffer, at the desk in CDJ: 1 discharges its items, 2 discharges a
/// changed item again, 3 takes back the item in FAIJ. Returns 0, 1 after a problem, or 254 for another operation.
/// `movement`, `trace`: not read.
std::uint8_t OACTMVM(std::uint8_t operation, std::string_view movement, bool trace, bool in_transaction = false);

/// OACTMVM without a transaction or a result; a refused statement is shown instead of logged. Another operation does
/// nothing, and is told to the host as in OACTMVM.
void OACTMVM_COPY(std::uint8_t operation, std::string_view movement, bool trace);

/// Finds the transactions and dimensions under which the desk in the CDJ buffer moves `article`, which is either
/// `item_article` or one of its components. Leaves them in the calling thread's lists QPORP and QPORE. A refused
/// statement is two stop messages when there are windows.
void OBSCTRANS(std::string_view article, std::string_view item_article, bool trace);

/// Bills credit payments as commitments: for scope "G" the deferred ones of GLO.F_I to GLO.F_F, for "U" the one in
/// the FAF buffer. Process "F" writes them, "P" only shows them. Returns 0, 1 when the caller should roll back, or 254
/// for another scope or process.
std::uint8_t O_CREAFCT(std::string_view scope, bool trace, std::string_view process);

// ---- The cash shift ----

/// Selects the working desk. GLO.ERROR tells the outcome (0, 88 yet to be opened, 99 cancelled, or the refusal), and
/// the request code is 1 when the desk was accepted.
void INIAPERTURA();

/// Opens the working desk for the shift, or cancels an opening that has no documents.
void WINAPERTURA();

/// Confirms the opening base of the desk in the CDJ buffer and records it as a document.
void AJUSTFOFI();

/// The cash count: recomputes and shows the shift's totals, and prints a partial closing.
void WINCUADRE();

/// The final closing of the working desk.
void WINCIERRE();

/// Adds up the payments of a desk or of its whole centre over a range of dates.
void WINCONSOLIDADO();

/// Shows the last consolidation; does nothing when there is none.
void WINPAGCONS();

/// Selects a cash user into the USJ buffer, and one of that user's assignments into UTJ.
void SLCUSJ();

/// Signs an administrator on to the working desk, or off. Leaves the name in GLO.USJADM.
void WINSLCADM();

/// Chooses the cashier, shift and date of a past closing, and prints its duplicate.
void CAJ600();

/// Prints the duplicate of the closing chosen in CAJ600, for the cashier in the USJ buffer.
void CAJ601R();

/// Prints the closing of the working shift on a page.
void CAJ610R();

/// Prints the closing of the working shift on tape, with its ranges of receipt numbers.
void CAJ610RTIRILLA();

/// Prints the partial closing of the working shift.
void CAJ650R();

// ---- The counter ----

/// The cashier's main screen. Mode "N" works on the open documents, "M" on the closed ones of GLO.F_I to GLO.F_F.
void BRWFACJ(std::string_view mode);

/// The form of the document header in the FACJ buffer. Mode "N" locks a header whose lines are applied; "M" gives
/// the header's third party to all its lines.
void FRMFACJ(std::string_view mode);

/// Merges other open documents of the desk into the one in the FACJ buffer. Answers completed after a merge.
void WINUNIR();

/// Splits the document in the FACJ buffer into one document for each payer.
void WINDIVIDIR();

/// Asks for a range of dates and opens the main screen on the closed documents in it.
void WINMODFACJ();

/// The change calculator.
void CALCULADORA();

// ---- Lines and tips ----

/// The form of the item line in the FAIJ buffer, of the document in FACJ at the desk in CDJ.
void FRMFAIJ();

/// Selects an article of GLO.BODEGA into the ART buffer, showing its prices and stock.
void SLCARTRLP();

/// The form of the payment line in the FAF buffer, of the document in FACJ at the desk in CDJ. Mode "M" is for a
/// document that is already closed.
void FRMFAF(std::string_view mode = {});

/// Adds tips to documents whose credit is not billed yet, and spreads them over the payments.
void BRWFACJPROP();

/// The form of the tip line in the FAIJ buffer, of the document in FACJ at the desk in CDJ.
void FRMFAIJPROP();

// ---- Printed documents ----

/// Prints the cash receipt of the document in the FACJ buffer.
void CAJ630R();

/// Prints the expense voucher of the document in the FACJ buffer.
void CAJ640R();

/// Prints the document in the FACJ buffer as a page invoice, grouped by payer.
void RPTFACTURA();

/// Prints the items of the document in the FACJ buffer as a promissory note, grouped by member.
void RPTFAIJ();

/// The same list with the cashier's name and a line for the member's signature.
void RPTFAIJT();

/// Prints the receipt tape of the document in the FACJ buffer, a ticket for each payer. Mode "R": a pre-invoice.
void RPTTIRILLA(std::string_view mode = {});

/// The same tickets as an invoice tape, with the invoicing resolution.
void RPTTIRILLAMN(std::string_view mode = {});

/// Prints the item lines of every document.
void RECIBO();

namespace rpt {

/// Prints the payments of every document.
void RECICAJA();

/// Prints the cash receipt of the document in the FACJ buffer, with its balance in words.
void RECIBOCAJA();

} // namespace rpt

// ---- Document queries ----

/// Browses the documents of every desk with their payments and items.
void SLCFAC();

/// Selects a document issued from GLO.F_I to GLO.F_F into the FACJ buffer.
void SLCFACJITEMS();

/// Reprints the documents of a range of numbers and dates.
void WINIMPFACJ();

/// Asks which cash vouchers to list: those of a range of dates or those of the working shift.
void CAJ830();

/// Lists the cash vouchers that CAJ830 asked for, with their count and sum; called alone, all of them.
void CAJ831C();

// ---- Annulment and posting ----

/// Asks for a range of dates and opens BRWFACJANULA on it.
void WINSLCANULA();

/// Browses the documents issued from GLO.F_I to GLO.F_F that can be annulled.
void BRWFACJANULA();

/// Annuls the document in the FACJ buffer after a confirmation, reversing its ledger entries when it was posted.
void WINFACJANULA();

/// Annuls a document that is not posted, with its vouchers and stock movements, and prints it.
void RPTFACJANULA(int document);

/// Annuls a posted document and prints its reversal, a voucher of the chosen type in GLO.ANO and GLO.MES.
void RPTCONTABLEFACJANULA(int document);

/// Chooses an accounting period and pre-posts or posts the closed documents.
void WINCONTFACJ();

/// Prints the vouchers of the closed documents that are not posted, for GLO.ANO and GLO.MES. Mode "C" also posts
/// them; "P" changes nothing; another is refused, and answers cancelled.
void RPTPRECONTABLEFACJ(std::string_view mode);

/// Posts those documents through the ledger library's entry service, and prints their vouchers. It takes the
/// period from GLO.ANO and GLO.MES, and the year of the number series from GLO.ANOCNT.
void RPTCONTABLEFACJ();

/// WINCONTFACJ, whose posting is RPTCONTABLEFACJ: the run that a host offers comes after the window's rights, checks
/// and questions, and draws a voucher number for each document.
void post_by_entries();

/// Sets the module's numbering mode, which a host cannot reach otherwise. Only with "Automatico" does RPTCONTABLEFACJ
/// draw a voucher type and number for each document.
void set_voucher_numbering(std::string_view mode);

// ---- Commitments and invoicing control ----

/// Generates the commitments of deferred payments, or takes generated ones out again.
void WINGENFCT();

/// Asks for the dates and third parties of the invoicing control report, and runs it.
void WINRPTFCT();

/// Prints the credit payments of GLO.F_I to GLO.F_F that meet the condition GLO.FILTRADO, with their items.
void RPTFAFPRO();

/// Authorises the pending lines of cash vouchers.
void TAGCIG();

/// Moves closed documents from one third party to another.
void WINCHGFACJ();

/// Creates the periodic charge variables of chosen imputations for every third party.
void WINCPJPRO();

/// Browses those variables, or selects one into the VGSD buffer.
void SLCVGSDPRO();

/// Lists the commitments and cash documents of one third party, with their balances.
void WINSLCFCTYFACJ();

/// Lists the lines of a cash document (origin "FACJ", its consecutive as key) or of a commitment (origin "FCT").
void WINSLCITEMS(std::string_view key, std::string_view origin);

/// Asks for the items, dates and desks of the item report, and runs it.
void WINRPTFAIJ();

/// Prints the closed documents of those dates and desks that have an item meeting the condition GLO.FILTRADO.
void RPTFAIJSOL();

/// Asks for the dates and desks of the invoicing report by desk, and runs it.
void WINRPTFACJ();

/// Prints the closed documents of those dates and desks; kind "D" adds their items.
void RPTFACJ(std::string_view kind);

} // namespace zolta

#pragma GCC visibility pop
