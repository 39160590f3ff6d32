/*
 * Works the program's real windows as a user would, one routine a task. A routine hands its steps
 * to in_window, which opens a procedure and closes it afterwards, or to at_counter, which stays on
 * the main screen for the next one. A step on a control first checks that it can be used and
 * throws Stopped otherwise, which those two turn into false after leaving the windows. Between
 * steps, heeds clears messages, logs and print dialogs out of the way and keeps what they say in
 * told and printed.
 */
#include "support/routines.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "frame/operation_log.h"
#include "runtime/values/picture.h"
#include "zolta/zolta.h"

namespace zolta::support {
namespace {

constexpr auto main_screen = "Movimientos de Caja";
constexpr auto documents = "?Browse:1";

} // namespace

// ---- The shift ----

bool Clerk::selects_desk(const std::string& desk)
{
    constexpr int yet_to_be_opened = 88;
    return in_window(zolta::INIAPERTURA, [&] {
        types("?GLO:CAJA", desk);
        clicks("Continuar");
        // The window must have closed by itself; with an error other than these two the desk was
        // not selected.
        insists_on(user_.title().empty() && (GLO.ERROR == 0 || GLO.ERROR == yet_to_be_opened));
    });
}

bool Clerk::opens_desk(std::optional<double> base)
{
    return in_window(zolta::WINAPERTURA, [&] {
        clicks("Abrir Caja");
        // The window for the base need not appear; when it does not, a given base goes unused.
        if (user_.title() == "Base de Apertura de Caja") {
            if (base)
                types("Valor Base :", *base);
            clicks("Aceptar");
        }
        expects("Apertura de Caja");
        insists_on(!user_.can_use("Abrir Caja"));
    });
}

bool Clerk::counts_cash() { return balances(zolta::WINCUADRE); }

bool Clerk::closes_desk() { return balances(zolta::WINCIERRE); }

bool Clerk::balances(void (*procedure)())
{
    return in_window(procedure, [&] {
        clicks("?Button3");
        insists_on(!user_.can_use("?Button3"));
    });
}

// ---- The counter ----

bool Clerk::goes_to_counter()
{
    if (user_.title() != main_screen) {
        leaves();
        user_.opens([] { dicta::request() = {}, zolta::BRWFACJ("N"); });
        heeds();
    }
    return user_.title() == main_screen;
}

int Clerk::starts(const Heading& heading)
{
    const bool started = at_counter(0, [&] {
        clicks("?Insert:2");
        expects("Registro de Facturas");
        if (heading.is_expense)
            chooses("?FACJ:CLASE_FAC", "P-Egreso");
        types("?FACJ:TIPO_FAC", heading.type);
        types("?FACJ:IDTERCERO", heading.party);
        if (!heading.destination.empty())
            types("?FACJ:DESTINO", heading.destination);
        clicks("?OK");
    });
    // The number comes from the record buffer, which must still hold the new document, so it is
    // read before anything else is opened.
    return started ? user_.gets([] { return dicta::buffer<FACJ>().CNSFACJ; }) : 0;
}

bool Clerk::adds(int document, const Item& item)
{
    return at_counter(document, [&] {
        clicks("?Insert");
        fills_in(item);
    });
}

void Clerk::fills_in(const Item& item)
{
    expects("Items Factura");
    if (user_.can_use("?FAIJ:TIPO_P"))
        chooses("?FAIJ:TIPO_P", item.is_concept ? "Conceptos" : "Articulos");
    types("?FAIJ:ARTICULO", item.code);
    types("?FAIJ:Q_FACTURA", item.quantity);
    // Typed after the code, so that it replaces the price proposed for it; without a price of its
    // own the item keeps that one.
    if (item.price)
        types("?FAIJ:PRECIO", *item.price);
    clicks("?OK");
}

bool Clerk::adds(int document, const Payment& payment)
{
    return at_counter(document, [&] {
        clicks("?Insert:3");
        expects("Actualiza Formas de Pago");
        types("?FAF:FORMAPAGO", payment.form);
        if (!payment.payer.empty())
            types("?FAF:IDTERCERO", payment.payer);
        // The same value is a percentage or an amount, by the entry shown: 10 means ten percent
        // where ?FAF:PORCTJ is seen.
        if (payment.value)
            types(user_.sees("?FAF:PORCTJ") ? "?FAF:PORCTJ" : "?FAF:VALOR", *payment.value);
        if (user_.sees("?FAF:N_CHEQUE"))
            types("?FAF:N_CHEQUE", "0042");
        clicks("?OK");
    });
}

bool Clerk::removes_item(int document, const std::string& code)
{
    return at_counter(document, [&] {
        highlights("?List", "Referencia", code);
        clicks("?Delete");
        expects("Items Factura");
        clicks("?OK");
    });
}

bool Clerk::completes(int document)
{
    return at_counter(document, [&] {
        clicks("Cerrar Factura");
        // A completed document leaves the list of open ones, so finding its number there means
        // failure.
        insists_on(std::ranges::count(user_.column(documents, "Consecutivo"), concat(document)) == 0);
    });
}

bool Clerk::merges(int target, const std::vector<int>& sources)
{
    return at_counter(target, [&] {
        clicks("Unir");
        expects("Unir Cuentas");
        for (const int source : sources) {
            // The row is looked up afresh for each source, as moving one may shift the rest.
            highlights("?Offered", "Cns", source);
            clicks(">");
        }
        clicks("Unir");
    });
}

bool Clerk::splits(int document)
{
    return at_counter(document, [&] {
        clicks("Dividir");
        expects("Dividir Cuentas");
        clicks("Dividir Cuentas");
        clicks("Generar Facturas");
        expects(main_screen);
        insists_on(std::ranges::count(user_.column(documents, "Consecutivo"), concat(document)) == 0);
    });
}

int Clerk::writes(const Sale& sale)
{
    const int document = starts(sale.heading);
    const auto add = [&](const auto& line) { return adds(document, line); };
    // all_of stops at the first line that fails. The 0 does not undo the document, which stays
    // with the lines added so far. Payments come last because one without a value takes what is
    // left to pay.
    return document != 0 && std::ranges::all_of(sale.items, add) && std::ranges::all_of(sale.payments, add) ? document
                                                                                                            : 0;
}

int Clerk::sells(const Sale& sale)
{
    const int document = writes(sale);
    return document != 0 && completes(document) ? document : 0;
}

// ---- The office ----

bool Clerk::tips(const FACJ& document, const std::string& tip_concept, double value)
{
    return in_window(zolta::BRWFACJPROP, [&] {
        types("?LOC:FACTURA", document.FACTURA);
        highlights(documents, "Factura", document.FACTURA);
        // Counted beforehand, as a longer list afterwards is the sign that the tip went in.
        const std::size_t items = user_.rows("?List").size();
        clicks("?Insert");
        fills_in(cash_concept(tip_concept, value));
        expects("Aplicar Propinas");
        insists_on(user_.rows("?List").size() > items);
    });
}

bool Clerk::annuls(const FACJ& document, const std::string& voucher_type)
{
    return in_window(zolta::WINSLCANULA, [&] {
        // Both ends of the range are the document's own date, so the list is kept to that day.
        types("?GLO:F_I", format(document.F_EMISION, "d6."));
        types("?GLO:F_F", format(document.F_EMISION, "d6."));
        clicks("?Ok");
        expects("Anulación Recibos / Facturas de Caja");
        types("?LOC:FACTURA", document.FACTURA);
        highlights(documents, "Consecutivo", document.CNSFACJ);
        clicks("Anular");
        expects("Anulacion de Facturas");
        if (user_.can_use("?GLO:COMPROBANTE")) {
            takes_todays_period();
            types("?GLO:COMPROBANTE", voucher_type);
        }
        prints_with("?OkButton");
    });
}

bool Clerk::generates()
{
    return in_window(zolta::WINGENFCT, [&] {
        chooses("?LOC:PROCESO", "Facturación");
        prints_with("?OkButton");
    });
}

bool Clerk::extracts()
{
    return in_window(zolta::WINGENFCT, [&] {
        clicks("Extraer");
        needs("?OkButton");
    });
}

bool Clerk::moves_documents(const std::string& party, const std::string& new_party)
{
    return in_window(zolta::WINCHGFACJ, [&] {
        types("?LOC:IDTERCERO", party);
        types("?LOC:F_I", format(today(), "d6."));
        types("?LOC:F_F", format(today(), "d6."));
        types("?LOC:CHG_IDTERCERO", new_party);
        clicks("Filtrar");
        clicks("Invertir Marcas");
        clicks("?Ok");
        insists_on(user_.rows("?List").empty());
    });
}

bool Clerk::posts()
{
    return in_window(zolta::WINCONTFACJ, [&] {
        // The lookup opens a window of its own, so the title is kept to check the way out and
        // back.
        const std::string title = user_.title();
        takes_todays_period();
        clicks("?CallLookup:2"); // he has to see the list of periods, which starts at the one he typed
        insists_on(user_.title() != title);
        user_.presses("Return");
        expects(title);
        chooses("?LOC:TIPO_CONT", "Contabilización");
        prints_with("?OkButton");
    });
}

bool Clerk::posts_by_entries()
{
    leaves();
    // This report is opened without a window to fill in, so its period and numbering are set
    // beforehand in the globals.
    GLO.ANO = GLO.ANOCNT = format(today().year(), "n04");
    GLO.MES = format(today().month(), "n02");
    zolta::set_voucher_numbering("Automatico");
    // Emptied first, or the last report would pass for a new one.
    printed = {};
    user_.opens(zolta::RPTCONTABLEFACJ);
    heeds();
    return !printed.pages.empty();
}

void Clerk::takes_todays_period()
{
    types("?GLO:ANO", today().year());
    types("?GLO:MES", today().month());
}

// ---- A routine in two halves ----

bool Clerk::gets_ready(const std::function<void(Clerk&)>& routine, const Button& button)
{
    awaited_ = button;
    try {
        // Ready is not a Stopped, so it passes through in_window and at_counter without closing
        // anything, and the window stays open for presses.
        routine(*this);
    } catch (const Ready&) {
        awaited_.reset();
    }
    // Still set means that the routine ended without reaching the button. Clearing it keeps later
    // clicks from being cut short.
    return !std::exchange(awaited_, {});
}

bool Clerk::presses(const Button& button)
{
    const bool can = user_.title() == button.window && user_.can_use(button.name);
    if (can)
        clicks(button.name);
    return can;
}

// ---- Working a window ----

void Clerk::leaves()
{
    heeds();
    user_.leaves();
}

bool Clerk::in_window(const std::function<void()>& procedure, const std::function<void()>& steps)
try {
    leaves();
    // The procedure is copied, as its window can outlive this call when gets_ready breaks off the
    // steps.
    user_.opens([=] { dicta::request() = {}, procedure(); });
    heeds();
    steps();
    leaves();
    return true;
} catch (const Stopped&) {
    leaves();
    return false;
}

bool Clerk::at_counter(int document, const std::function<void()>& steps)
try {
    insists_on(goes_to_counter());
    if (document != 0)
        highlights(documents, "Consecutivo", document);
    steps();
    // A form still open, for instance after a refused entry, fails the routine here.
    expects(main_screen);
    return true;
} catch (const Stopped&) {
    leaves();
    return false;
}

void Clerk::heeds()
{
    const std::string log = std::filesystem::path{frame::log_file()}.filename();
    // One thing may lead to another: the output dialog can give way to a preview, and that to a
    // message. The loop ends when none of them is in front.
    for (;;) {
        if (user_.sees_message()) {
            const Message message = user_.agrees();
            if (message.icon != ui::Icon::question)
                told.push_back(message.text);
        } else if (const std::string title = user_.title(); title == log) {
            std::ranges::copy(user_.reads_log(), std::back_inserter(told));
        } else if (title == "Dispositivo de Salida") {
            clicks("?OK");
        } else if (title == "Vista Previa") {
            printed = user_.reads_preview();
        } else {
            return;
        }
    }
}

void Clerk::clicks(const std::string& button)
{
    needs(button);
    // The window is compared too, since names such as ?OK occur in several.
    if (awaited_ && awaited_->name == button && awaited_->window == user_.title())
        throw Ready{};
    user_.clicks(button);
    heeds();
}

void Clerk::types(const std::string& entry, const Value& value)
{
    needs(entry);
    const std::string title = user_.title();
    user_.types(entry, value.text());
    // An entry that is not accepted may open another window; the changed title then stops the
    // routine.
    expects(title);
}

void Clerk::chooses(const std::string& control, const std::string& option)
{
    needs(control);
    user_.chooses(control, option);
    heeds();
}

void Clerk::highlights(const std::string& list, const std::string& heading, const Value& cell)
{
    needs(list);
    const Texts cells = user_.column(list, heading);
    // Cells are compared as text and the first match wins, so a number such as 901 is sought as
    // "901".
    const auto row = std::ranges::find(cells, cell.text());
    insists_on(row != cells.end());
    user_.highlights(list, row - cells.begin());
    heeds();
}

void Clerk::prints_with(const std::string& button)
{
    printed = {};
    clicks(button);
    insists_on(!printed.pages.empty());
}

void Clerk::expects(const std::string& title)
{
    heeds();
    insists_on(user_.title() == title);
}

// An empty title means no window, and then the control is not asked about at all.
void Clerk::needs(const std::string& control) { insists_on(!user_.title().empty() && user_.can_use(control)); }

void Clerk::insists_on(bool condition)
{
    if (!condition)
        throw Stopped{};
}

} // namespace zolta::support
