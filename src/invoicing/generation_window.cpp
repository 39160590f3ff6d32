// The window that turns deferred credit payments into commitments, and takes commitments out again.

#include "frame/codes.h"
#include "frame/controls.h"
#include "frame/module.h"
#include "frame/module_state.h"
#include "frame/operation_log.h"
#include "frame/screen.h"
#include "frame/variables.h"
#include "invoicing/conditions.h"
#include "invoicing/extraction.h"
#include "ledger/commitments.h"
#include "platform/muran2.h"
#include "zolta/zolta.h"

namespace zolta::invoicing {
namespace {

// Generation compares the chosen process with `real_run` alone, so any other value is passed on as
// a trial.
constexpr auto trial_run = "P", real_run = "F";
constexpr auto extraction_caption = "Extraccion de Compromisos";

/// The start date that a search without result leaves. It shows as blank.
constexpr Date after_any{99'999'999};

/// Which payments the window's dates were proposed from, which decides what it offers.
enum class Found { nothing, deferred, billed };

void warn(const std::string& text) { ui::message(text, "! Revise", ui::Icon::warning); }

// These options belong to the module and not to the window, so they are emptied both before it
// opens and when it closes. Otherwise the next opening would start with the additional transaction
// and the note of the last one.
void clear_options()
{
    own::GLO.GENADI = false;
    own::GLO.TRANSACCIONADI.clear();
    own::GLO.OBSERVACION.clear();
}

/// Sets GLO.F_I and GLO.F_F to the opening dates that the payments of every desk span, and tells whether there are any.
bool span_dates(const std::string& payments)
{
    // Set before the query so that, if it throws, the range runs from the highest date to an empty
    // one and selects no payment.
    GLO.F_I = after_any;
    GLO.F_F = {};
    // In one statement, since another workstation may be billing them.
    const auto [any, first, last] =
        db::rows<int, Date, Date>(concat("SELECT (SELECT 1 FROM FAF WHERE ", payments, " LIMIT 1), ",
                                         "(SELECT MIN(FEC_APERT) FROM FAF WHERE FEC_APERT > ? AND ", payments, "), ",
                                         "(SELECT MAX(FEC_APERT) FROM FAF WHERE ", payments, ")"),
                                  Date{})
            .front();
    // The MIN above skips empty opening dates, which would otherwise become the start. With
    // payments dated empty, 10 March and 20 March, the range is 10 to 20 March. If every date is
    // empty there is no minimum: the start becomes `after_any`, yet the function still returns
    // true because payments exist.
    GLO.F_I = first.empty() ? after_any : first;
    GLO.F_F = last;
    return any != 0;
}

/// All the commitments of GLO.F_I to GLO.F_F, or none. False when another workstation kept it from running.
bool generate(const ledger::CommitmentOptions& options)
try {
    // Without the commit below, the transaction ends uncommitted when it leaves scope, and so does
    // whatever was billed in it. The log and the wait cursor live inside `bill`, so they are
    // finished before the commit.
    db::Transaction transaction;
    const auto bill = [&] {
        const frame::OperationLog log{"Para el Proceso Generacion de Compromisos Zolta:WinGenFCT "};
        const ui::WaitCursor wait;
        return ledger::generate_commitments(GLO.F_I, GLO.F_F, options);
    };
    if (bill())
        transaction.commit();
    // True means that the generation ran, not that it billed: it is also returned when bill()
    // gives false and nothing is committed.
    return true;
} catch (const db::Error& error) {
    // Just a busy database is reported here and turned into false; any other error goes on to the
    // caller. The transaction has already been destroyed at this point, because the locals of a
    // function try block end before its handler starts.
    if (!error.busy)
        throw;
    frame::errors().report(error);
    return false;
}

void tell_what_stays(const std::vector<std::string>& kept)
{
    constexpr std::size_t most_in_a_message = 60;
    std::string text = "No se extraen estos compromisos, que ya tienen pagos o un estado, o cuyas facturas de caja "
                       "fueron borradas :";
    // The exchange yields the line break once and a comma from then on, so A, B and C come out on
    // one new line as "A, B, C".
    for (const char* separator = "\n"; const std::string& number : kept)
        text += std::exchange(separator, ", ") + number;
    // Up to 60 numbers fit in a message; from 61 on the text goes to show_text. With nothing kept,
    // neither appears.
    if (kept.size() > most_in_a_message)
        ui::show_text(extraction_caption, text);
    else if (!kept.empty())
        ui::message(text, extraction_caption, ui::Icon::warning);
}

// `found_` steers the window. Deferred payments offer the generation, billed ones the extraction
// if the system setting permits it, and neither button shows when nothing was found. Each run ends
// by proposing the opposite kind, so what was just generated can be taken out, and what was taken
// out can be generated again.
class Generation : public frame::Screen {
public:
    Generation()
        : Screen{"Zolta:WinGenFCT",
                 {"?GLO:F_I", "?Button3", "?GLO:F_F", "?Button4", "?GLO:TRANSACCIONADI", "?CallLookup", "?Button6",
                  "?OkButton", "?Button7", "?Close"}}
    {}

private:
    bool prepare() override
    {
        may_extract_ =
            frame::system_number("Zolta:WinGenFCTExt", "Permite extracion de Generacion de Compromisos", "0") != 0;
        trace_ = frame::system_number("Zolta:WinGenFCT", "Visualizar Generacion de Compromisos") != 0;
        const bool defers = frame::desk_number(frame::defers_commitments) != 0;
        clear_options();
        GLO.TREG = 0;

        if (!defers)
            warn(" Compromisos No se Difieren ");
        // A failed query does not keep the window from opening: prepare still returns true, and
        // the buttons that depend on `found_` stay hidden.
        frame::attempt([&] {
            // Any desk's closing defers a payment that it could not bill.
            if (defers || db::exists(concat("FAF WHERE ", deferred_payments)))
                propose(Found::deferred);
            // Billed payments are proposed only when no deferred ones were found, since pending
            // work comes first. This second search also replaces the dates that the first one left
            // in GLO.
            if (defers && found_ == Found::nothing)
                propose(Found::billed);
            if (found_ == Found::nothing)
                warn(" No existen Compromisos para Generar ");
        });
        return true;
    }

    ui::Window layout() override
    {
        return {"Generacion de Compromisos",
                ui::Column{
                    ui::Label{"Facturas de Caja Emitidas"}.large(),
                    ui::Tabs{
                        ui::Tab{"Parametros", ui::Column{parameters(), ui::Spacer{}, actions()}},
                        ui::Tab{"Observación General",
                                ui::Column{ui::Label{"Observación para asignar a cada Factura"},
                                           ui::Entry{"?GLO:OBSERVACION", "", own::GLO.OBSERVACION, "s255"}.width(60)}}},
                    ui::Label{"Visualizar General con ===> Zolta:WinGenFCT"},
                    ui::Label{"Visualizar Particular con ===> Zolta:WinGenFCTpro"},
                    ui::Row{ui::Progress{GLO.TREG}, ui::CloseButton{"?Close", "Salir"}}}};
    }

    ui::Control parameters()
    {
        const auto choose_transaction = [this] {
            // The browse receives the company and the transaction typed so far. Leaving it without
            // a choice keeps that transaction and returns false.
            const auto chosen = choose(muran2::BRWTRF, TRF{GLO.CIAUSR, own::GLO.TRANSACCIONADI});
            if (chosen)
                own::GLO.TRANSACCIONADI = chosen->TRANSACCION;
            return chosen.has_value();
        };
        const auto is_known = [] { return db::find<TRF>(GLO.CIAUSR, own::GLO.TRANSACCIONADI).has_value(); };
        return ui::Form{
            frame::date_range({"?GLO:F_I", "Del :", GLO.F_I, "?Button3"}, {"?GLO:F_F", "Al :", GLO.F_F, "?Button4"}),
            ui::DropList{
                "?LOC:PROCESO", "Proceso :", process_, {{"PreFacturación", trial_run}, {"Facturación", real_run}}},
            ui::CheckBox{"?GLO:GENADI", "Generacion de Imputaciones Adicionales ?", own::GLO.GENADI},
            ui::Entry{"?GLO:TRANSACCIONADI", "Transaccion :", own::GLO.TRANSACCIONADI, "s20"}
                .lookup("?CallLookup", choose_transaction, is_known)
                .visible_when([this] { return own::GLO.GENADI && found_ != Found::nothing; })};
    }

    ui::Control actions()
    {
        return ui::Row{
            ui::Button{"?Button6", "Informe de Verificacion", zolta::WINRPTFCT}.visible_when(
                [this] { return found_ != Found::nothing; }),
            ui::Spacer{},
            ui::Button{"?OkButton", "Aceptar", [this] { run_generation(); }}.as_default().writes().visible_when(
                [this] { return found_ == Found::deferred; }),
            ui::Button{"?Button7", "Extraer", [this] { run_extraction(); }}.writes().visible_when(
                [this] { return found_ == Found::billed && may_extract_; })};
    }

    void closed() override
    {
        clear_options();
        if (GLO.F_I == after_any) // the next window would show no start date, and yet list nothing
            GLO.F_I = {};
    }

    void propose(Found wanted)
    {
        const std::string payments = wanted == Found::deferred
                                         ? deferred_payments
                                         : concat(billed_payments, " AND FAF.ESTADO = '", payment_state::settled, "'");
        // Reset before the search so that, if span_dates throws, the window does not go on
        // offering actions for the payments found earlier.
        found_ = Found::nothing;
        if (span_dates(payments))
            found_ = wanted;
    }

    bool has_valid_fields()
    {
        // A reversed range loses its start, so the test below rejects it: 20 March to 10 March
        // leaves an empty start and brings up the warning. The same happens to `after_any`, which
        // lies after any real end date, and to a range whose end is empty.
        if (GLO.F_F < GLO.F_I)
            GLO.F_I = {};
        // An additional transaction is required only while its checkbox is on.
        if (!GLO.F_I.empty() && !(own::GLO.GENADI && own::GLO.TRANSACCIONADI.empty()))
            return true;
        warn(" Diligencie Campos Solicitados ");
        control("?GLO:F_I").focus();
        return false;
    }

    void run_generation()
    {
        if (!has_valid_fields())
            return;
        // The type of `ran` must stay bool: generate gives false for a busy database, and the
        // second argument stands in when the work fails with another error. In both cases the
        // proposal stays as it was, so the user can try again.
        const bool ran = frame::guarded(
            [this] {
                return generate(
                    {process_ == real_run, own::GLO.GENADI, own::GLO.TRANSACCIONADI, own::GLO.OBSERVACION, trace_});
            },
            false);
        // GLO.TREG feeds the progress bar, so it goes back to zero whether or not the run
        // succeeded.
        GLO.TREG = 0;
        if (ran)
            frame::attempt([this] { propose(Found::billed); });
    }

    void run_extraction()
    {
        if (!has_valid_fields())
            return;
        if (!ui::confirm("Extrae Compromisos ? ", extraction_caption, ui::Icon::warning))
            return ui::message(" Proceso NO ejecutado ", "Atencion ", ui::Icon::error);
        frame::guarded([this] {
            // The extraction commits before it returns, so its transaction is not held open while
            // the user reads which commitments stay.
            tell_what_stays(extract_commitments(GLO.F_I, GLO.F_F, own::GLO.TRANSACCIONADI));
            // Has its own attempt because the extraction is already committed here; an error in
            // the new search concerns the proposal alone.
            frame::attempt([this] { propose(Found::deferred); });
        });
        GLO.TREG = 0;
    }

    Text<3> process_ = trial_run;
    Found found_ = Found::nothing;
    bool may_extract_ = false, trace_ = false;
};

} // namespace
} // namespace zolta::invoicing

void zolta::WINGENFCT() { invoicing::Generation{}.run(); }
