/*
 * Shows the documents of a cash desk with the items and payments of the highlighted one, and
 * starts the commands that work on them. A command first stores the desk and a fresh copy of the
 * document in their shared buffers, then opens a form or procedure that reads them there, and
 * finally reloads the lists. Changes to a line also recompute the document. The mode given at the
 * start decides which documents are listed and what may be done with them.
 */
#include "counter/completion.h"
#include "counter/documents.h"
#include "counter/listing.h"
#include "counter/recompute.h"
#include "frame/codes.h"
#include "frame/list_rights.h"
#include "frame/module.h"
#include "frame/module_state.h"
#include "frame/update_form.h"
#include "frame/variables.h"
#include "ledger/document_totals.h"
#include "ledger/validation.h"
#include "platform/muran2.h"
#include "runtime/os/thread.h"
#include "zolta/zolta.h"

namespace zolta::counter {
namespace {

using dicta::Request;

/// The names or the texts of a list's buttons: insert, change and delete.
using Three = std::array<const char*, 3>;

// Both kinds of line are read again by their own key under one name, so that update_line can be
// written once for the two.
std::optional<FAIJ> stored(const FAIJ& item) { return db::find<FAIJ>(item.CNSFAIJ); }
std::optional<FAF> stored(const FAF& payment) { return db::find<FAF>(payment.CNSFAF); }

/// What tells the cashier why a document that he has found is not his to work on.
const char* standing_of(const FACJ& document)
{
    // Annulment is recorded apart from ESTADO and is tested first, so a closed document that was
    // annulled reads "Anulada". An open one gets the empty text.
    return is_annulled(document)                         ? "Anulada"
           : document.ESTADO == document_state::complete ? "Completa"
           : document.ESTADO == document_state::closed   ? "Cerrada"
           : document.ESTADO == document_state::merged   ? "Unida"
           : document.ESTADO == document_state::split    ? "Dividida"
                                                         : "";
}

// A list's buttons are as wide as its total, so that the list keeps its width when they are hidden.
constexpr int button_width = 11, total_width = 14;

ui::Control list_button(const char* name, const char* text, ui::Action action)
{
    return ui::Button{name, text, std::move(action)}.width(button_width);
}

ui::Control list_total(const char* name, const char* prompt, ui::Source total)
{
    return ui::Column{ui::Row{ui::Spacer{}, ui::Label{prompt}}.stretch(0),
                      ui::Display{"", std::move(total), "n-15.2"}.named(name).width(total_width).strong()};
}

/// The cashier's main screen: the desk's documents, and the items and payments of the one at hand.
class MainScreen : public frame::Screen {
public:
    explicit MainScreen(std::string_view mode)
        : Screen{"Zolta:BrwFACJ",
                 {"?Button20",    "?glo:vlr_dispon", "?Button15",  "?Button18", "?Button16", "?Button21", "?Button19",
                  "?Help",        "?loc:campo",      "?loc:saldo", "?Insert:2", "?Change:2", "?Delete:2", "?Button17",
                  "?Button14",    "?loc:total_p",    "?Delete:3",  "?Insert:3", "?Change:3", "?Button12", "?Close",
                  "?loc:total_i", "?Insert",         "?Change",    "?Delete"}},
          mode_{mode}
    {}

private:
    // ---- Opening ----

    bool prepare() override
    {
        // The desk is settled before the variables are read, since several of them are asked for
        // by desk. Without a desk the screen does not open.
        const auto desk = ledger::enter_desk(ledger::Purpose::counter);
        if (!desk)
            return false;
        desk_ = *desk;
        read_variables();
        return true;
    }

    void read_variables()
    {
        using frame::desk_number, frame::system_number;
        // This switch needs exactly 1, whereas the others that follow are on for any number but 0.
        // A value of 2 would permit merging but would not lock the items.
        payments_lock_items_ =
            system_number("FAIJ:Hide_Boton ", "DesHabilitar Botones Cuando se Inserta Forma de Pago") == 1;
        offers_merge_ = desk_number("Cdj:UnirCuentas", "Permite Unir Cuentas", 1) != 0;
        completion_ = {.writes_voucher = desk_number("Cdj:GenCbte", "Generar Comprobante") != 0,
                       .marks_complete = desk_number("Cdj:CierraFct", "Cerrar Facturas Prueba para Impresion", 1) != 0,
                       .trace = system_number("Zolta:VerAplPag ", "Visualizar Aplicacion de Pagos") != 0};
        own::GLO.TIPODEIVA = desk_number("Cdj:TipodeIva", "Iva de Articulos Incluidos ") != 0;
        own::GLO.ARTSTRUC = frame::desk_text("Cdj:ARTStruc", "Estructura Administrativa para Articulos D,G,Su", "D");
    }

    bool set_up() override
    {
        lists_.documents.where(documents_to_list(mode_));
        // The name shown in the summary is kept in own::GLO, so it has to be renewed whenever the
        // highlight moves.
        lists_.on_select([this] { own::GLO.NOMBREPAC = lists_.name(); });
        // Other workstations work on the same documents, and their changes appear here only when
        // the lists are loaded again.
        window().every(own::GLO.TIMER, [this] { lists_.reload(); });
        return true;
    }

    void opened() override
    {
        frame::restrict_updates(window(), rights(), {&lists_.documents, &lists_.items, &lists_.payments});
        control("?Browse:1").focus();
    }

    // ---- What the highlighted document allows ----

    const FACJ& document() const { return lists_.document(); }
    bool has_document() const { return !lists_.documents.empty(); }
    bool is_numbered() const { return !document().FACTURA.empty(); }
    bool is_modifying() const { return mode_ == modification_mode; }
    bool can_edit() const { return has_document() && is_editable(document(), mode_); }
    // Closing, merging and splitting depend on this, so they are disabled in the modification mode
    // even where header and lines can still be edited.
    bool can_settle() const { return can_edit() && !is_modifying(); }
    bool desk_takes_items() const { return is_on(desk_.IND_ITEMS); }

    // If the system variable asks for it, the first payment hides the item buttons, and they
    // return once the last payment is deleted.
    bool takes_items() const
    {
        return is_numbered() && desk_takes_items() && (!payments_lock_items_ || lists_.payments.empty());
    }

    // ---- The window ----

    ui::Window layout() override
    {
        const ui::Column lists{documents_tab().stretch(5), items_tab().stretch(5), payments_tab().stretch(4)};
        const ui::Column side{desk_panel(), summary(), commands(), ui::Spacer{},
                              ui::Row{help_button().stretch(), ui::CloseButton{"?Close", "&Salir"}.stretch()}};
        return {"Movimientos de Caja", ui::Row{lists, side}};
    }

    ui::Control documents_tab()
    {
        lists_.documents.update_buttons("?Insert:2", "?Change:2", "?Delete:2");
        const auto numbered = [this] { return is_numbered(); };
        const ui::Row search_row{
            ui::DropList{
                "?loc:criterio", "Por", criterion_, {"Razion Social", ui::Option{"Tercero"}.otherwise(), "Destino"}},
            ui::Entry{"?loc:campo", "", searched_, "s45"}.stretch(),
            list_button("?Button17", "Filtrar", [this] { filter(); }),
            list_button("?Button14", "&Refrescar", [this] { refresh(); }).key("F5").writes()};
        const ui::Column buttons{
            list_button("?Insert:2", "&Insertar", [this] { update_header(Request::insert); }).key("F6").writes(),
            list_button("?Change:2", "Ca&mbiar", [this] { update_header(Request::change); }).enabled_when(numbered),
            // A document is annulled, never deleted.
            list_button("?Delete:2", "&Borrar", [] {}).enabled_when(numbered).writes()};
        return ui::Tabs{ui::Tab{"Por Tercero", ui::Column{search_row, ui::Row{lists_.documents.control(5), buttons}}}};
    }

    ui::Control items_tab()
    {
        const ui::Control buttons =
            line_buttons(lists_.items, {"?Insert", "?Change", "?Delete"}, {"I&nsertar", "C&ambiar", "B&orrar"}, "F7",
                         [this](Request request) { update_item(request); });
        const ui::Control total = list_total("?loc:total_i", "Total...", [this] { return lists_.items_total(); });
        // The buttons and the total are hidden separately: a desk that takes no items still shows
        // the total while the document has no number.
        const ui::Column side{buttons.visible_when([this] { return takes_items(); }), ui::Spacer{},
                              total.visible_when([this] { return desk_takes_items() || !is_numbered(); })};
        return ui::Tabs{ui::Tab{"Conceptos/Items", ui::Row{lists_.items.control(7), side}}};
    }

    ui::Control payments_tab()
    {
        const ui::Control buttons =
            line_buttons(lists_.payments, {"?Insert:3", "?Change:3", "?Delete:3"}, {"In&sertar", "Ca&mbiar", "Bo&rrar"},
                         "F8", [this](Request request) { update_payment(request); });
        const ui::Column side{buttons.enabled_when([this] { return is_numbered(); }), ui::Spacer{},
                              list_total("?loc:total_p", "Total Pagos...", [this] { return lists_.payments_total(); })};
        return ui::Tabs{ui::Tab{"Pagos", ui::Row{lists_.payments.control(4), side}}};
    }

    /// The lines of a document that may not be changed can still be looked at.
    ui::Control line_buttons(ui::ListModel& list, const Three& names, const Three& texts, const char* insert_key,
                             const std::function<void(Request)>& update)
    {
        list.update_buttons(names[0], names[1], names[2]);
        // Evaluated whenever the window asks, so the buttons follow the highlighted document.
        // Inserting needs an editable document, deleting needs a line as well, and changing needs
        // just a line, because or_view turns it into viewing where necessary.
        const auto editable = [this] { return can_edit(); };
        const auto has_line = [&list] { return !list.empty(); };
        // The button actions capture by value because the names, texts and update function passed
        // in may be temporaries that are gone when a button is pressed. The list is held by
        // reference, as it is a member of the screen.
        return ui::Column{list_button(names[0], texts[0], [=] { update(Request::insert); })
                              .key(insert_key)
                              .enabled_when(editable)
                              .writes(),
                          list_button(names[1], texts[1], [=] { update(Request::change); }).enabled_when(has_line),
                          list_button(names[2], texts[2], [=] { update(Request::remove); })
                              .enabled_when(editable)
                              .enabled_when(has_line)
                              .writes()};
    }

    ui::Control desk_panel() const
    {
        const auto range = [] {
            return concat("Modificación: ", format(GLO.F_I, "d6."), " a ", format(GLO.F_F, "d6."));
        };
        return ui::Group{
            "", ui::Column{ui::Row{ui::Display{"", GLO.NOMCCJ, "s20"}.strong(), ui::Spacer{},
                                   ui::Display{"", GLO.FEC_APERT, "d6."}.width(8).strong()},
                           ui::Form{ui::Display{"Caja :", GLO.NOMCAJA, "s20"}.strong(),
                                    ui::Display{"Cajero :", own::GLO.NOM_USUARIO, "s20"}.strong()},
                           ui::Display{"Disponible para Deseembolsos :", own::GLO.VLR_DISPON, "n-21.2"}
                               .named("?glo:vlr_dispon")
                               .strong()
                               .stretch(),
                           ui::Display{"", range}.alarming().strong().visible_when([this] { return is_modifying(); })}};
    }

    ui::Control summary()
    {
        const auto amount = [](const char* prompt, ui::Source source) {
            return ui::Display{prompt, source, "n-15.2"}.stretch();
        };
        const ui::Form figures{
            ui::Row{ui::Display{"Factura :", document().FACTURA, "s16"}.width(8).strong(), ui::Spacer{},
                    ui::Display{"", [this] { return standing_of(document()); }}.named("?Standing").alarming().strong()},
            amount("Facturado :", document().TOTAL_FRA), amount("Pagado :", document().VALOR_PAGADO),
            amount("Saldo :", [this] { return lists_.balance(); }).named("?loc:saldo").large()};
        return ui::Group{
            "",
            ui::Column{ui::Display{"", own::GLO.NOMBREPAC, "s25"}.named("?glo:nombrepac").width(26).large(), figures,
                       ui::Button{"?Button12", "Cerrar Factura", [this] { complete_document(); }}
                           .large()
                           .key("F9")
                           .enabled_when([this] { return is_numbered() && can_settle(); })
                           .writes()}};
    }

    ui::Control commands()
    {
        const auto settles = [this] { return can_settle(); };
        const auto reads = [this] { return has_document(); };
        // Wraps a plain procedure in open_on_document, so that its button fills the buffers before
        // it and reloads the lists after it.
        const auto opening = [this](void (*procedure)()) { return [=, this] { open_on_document(procedure); }; };
        return ui::Group{
            "",
            ui::Column{ui::Button{"?Button19", "Imprimir", [this] { reprint(); }}.enabled_when(reads),
                       ui::Button{"?Button15", "Items", opening(zolta::RPTFAIJT)}.enabled_when(reads),
                       ui::Button{"?Button16", "Unir", opening(zolta::WINUNIR)}
                           .visible_when([this] { return offers_merge_; })
                           .enabled_when(settles)
                           .writes(),
                       ui::Button{"?Button21", "Dividir", opening(zolta::WINDIVIDIR)}.enabled_when(settles).writes(),
                       ui::Button{"?Button18", "Pendientes", [this] { show_pending(); }}.enabled_when(reads),
                       ui::Button{"?Button20", "Calculadora", [] { os::start_thread(zolta::CALCULADORA, 25'000); }}}};
    }

    // ---- The commands ----

    /// Leaves the highlighted document, as it is now stored, and the desk in their buffers for the next window.
    FACJ hand_over()
    {
        dicta::buffer<CDJ>() = desk_;
        // The listed row can be older than the stored one, so it is read again by its key. The
        // listed row serves only if the stored one is no longer found. Buffer and result hold the
        // same document.
        return dicta::buffer<FACJ>() = db::find<FACJ>(document().CNSFACJ).value_or(document());
    }

    // Callers pass the document as hand_over has just read it, not as the list shows it. One that
    // was completed elsewhere since the last reload therefore opens for viewing only.
    Request or_view(Request request, const FACJ& document) const
    {
        return is_editable(document, mode_) ? request : Request::view;
    }

    void update_header(Request request)
    {
        const FACJ document = hand_over();
        const bool is_new = request == Request::insert;
        // An insertion skips or_view, since the state of the highlighted document has no bearing
        // on a new one. If the form was not saved, the lists are merely reloaded.
        if (!call(is_new ? request : or_view(request, document), [this] { zolta::FRMFACJ(mode_); }))
            return lists_.reload();

        const FACJ saved = dicta::buffer<FACJ>();
        lists_.documents.highlight(saved);
        // The new document may be missing from the list, for instance in the modification mode,
        // which lists closed ones. The focus moves on to the lines only if the highlight really
        // reached it, or the cashier would add lines to another document.
        if (is_new && lists_.document().CNSFACJ == saved.CNSFACJ)
            control(desk_takes_items() ? "?List" : "?List:2").focus();
    }

    void update_item(Request request)
    {
        // The highlight is set by key after update_line has reloaded the lists, because the line
        // may now stand elsewhere. A form that was left without writing gives nothing to
        // highlight.
        if (const auto item = update_line<FAIJ>(request, lists_.items.current(), zolta::FRMFAIJ))
            lists_.items.highlight_first([&](const FAIJ& each) { return each.CNSFAIJ == item->CNSFAIJ; });
    }

    void update_payment(Request request)
    {
        if (const auto payment = update_line<FAF>(request, lists_.payments.current(), [this] { zolta::FRMFAF(mode_); }))
            lists_.payments.highlight_first([&](const FAF& each) { return each.CNSFAF == payment->CNSFAF; });
    }

    /// Opens the form of a line, and gives the line if it was written. The document follows in the same transaction.
    template <class Line>
    std::optional<Line> update_line(Request request, const Line* highlighted, const std::function<void()>& form)
    {
        const FACJ chosen = hand_over();
        // `highlighted` is read only when not inserting, so an empty list is no obstacle to a
        // first line. The other two buttons are enabled only when there is one. A new line starts
        // with nothing but the key of its document.
        const Line line = request == Request::insert ? Line{.CNSFACJ = chosen.CNSFACJ} : *highlighted;
        // The form works on the buffer while `before` keeps the line as it was, so that the
        // recomputation can compare the two.
        const Line before = dicta::buffer<Line>() = stored(line).value_or(line);

        // Has to exist before the form opens and stay alive until it closes, for it is what runs
        // the recomputation when the line is written. The document is read again inside, as
        // `chosen` dates from before the form.
        const frame::Sequel<Line> recomputation{[&](const Line& after) {
            recompute(db::find_or_blank<FACJ>(chosen.CNSFACJ), desk_, Update<Line>{request, before, after});
            return true;
        }};
        const auto written = call(or_view(request, chosen), form) ? std::optional{dicta::buffer<Line>()} : std::nullopt;
        lists_.reload();
        return written;
    }

    void filter()
    {
        search(lists_.documents, mode_, criterion_, searched_);
        control("?Browse:1").focus();
    }

    void refresh()
    {
        // Recomputing precedes the reload, so that the lists show the new figures.
        if (has_document())
            recompute_if_editable(document());
        lists_.reload();
    }

    void recompute_if_editable(const FACJ& chosen)
    {
        db::Transaction transaction;
        // Whether it may be edited is judged on the locked row, not on the listed one. Returning
        // early leaves without a commit, so nothing is changed.
        auto document = db::lock<FACJ>(chosen.CNSFACJ);
        if (!document || !is_editable(*document, mode_))
            return;
        // Total and paid value are stored under one commit, so that no other workstation sees one
        // without the other.
        recompute_total(*document, desk_);
        ledger::store_paid_value(*document);
        transaction.commit();
    }

    void complete_document()
    {
        // hand_over runs within the guard too, so an error while reading the document is handled
        // like one during completion.
        frame::guarded([this] { counter::complete(hand_over(), desk_, completion_, templates_); });
        // Completion can stop at several points, so the lists are read again without asking how
        // far it came.
        lists_.reload();
        control("?Browse:1").focus();
    }

    void open_on_document(void (*procedure)())
    {
        hand_over();
        procedure();
        lists_.reload();
    }

    void reprint()
    {
        // The layout follows the form of the highlighted payment. Without payments the format is
        // blank, and there is no current line to read.
        const Text<20> format = lists_.payments.empty() ? Text<20>{} : lists_.payments.current()->form.FORMATO;
        documents::print_at_counter(hand_over(), format, documents::Issue::pre_invoice, templates_);
    }

    void show_pending() const { muran2::WINSLCFCTPEND(document().IDTERCERO); }

    const std::string mode_;
    // Filled by prepare, and copied into the shared buffer by hand_over before each window, since
    // other windows may have changed that buffer.
    CDJ desk_;
    CompletionOptions completion_;
    bool payments_lock_items_ = false, offers_merge_ = true;

    frame::DocumentLists lists_ = make_lists();
    // Holds one letter, which search compares with "R" and "D"; anything else, a blank included,
    // searches by third party.
    Text<1> criterion_;
    Text<45> searched_;
    // Shared by completion and reprinting, and kept for as long as the screen is open.
    documents::ReceiptTemplates templates_;
};

} // namespace
} // namespace zolta::counter

void zolta::BRWFACJ(std::string_view mode) { counter::MainScreen{mode}.run(); }
