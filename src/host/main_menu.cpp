#include "host/main_menu.h"

#include <utility>

#include "platform/dicta.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/message.h"
#include "runtime/ui/window.h"
#include "zolta/zolta.h"

namespace zolta::host {
namespace {

constexpr int desk_not_opened = 88, selection_cancelled = 99;

/// The validation of a desk that was then refused has already replaced the shift, the warehouse and the cash limits.
void return_to_desk(const dicta::Globals& before)
{
    GLO.CAJA = before.CAJA;
    if (!before.CAJA.empty() && GLO.ERROR != 0 && GLO.ERROR != selection_cancelled)
        zolta::OVALI_TU();
    GLO = before;
}

void offer_opening()
{
    if (ui::ask("¿Desea abrir ahora la caja " + GLO.NOMCAJA + "?", "Apertura de Caja", ui::Icon::question,
                {ui::Answer::yes, ui::Answer::no}, ui::Answer::yes) == ui::Answer::yes)
        zolta::WINAPERTURA();
}

/// A refused or cancelled selection leaves the working desk as it was.
void select_desk()
{
    GLO.ERROR = 0; // a selection that the user may not open leaves it untouched
    const dicta::Globals before = GLO;
    GLO.NOMCAJA.clear(); // or it would stand beside the new desk's code in the messages
    if (GLO.CAJA.empty())
        GLO.CAJA = db::value<std::string>("SELECT MIN(CAJA) FROM CDJ");

    zolta::INIAPERTURA();
    const bool accepted = std::exchange(dicta::request(), dicta::Request::none) == dicta::Request::insert;
    if (GLO.ERROR == desk_not_opened)
        offer_opening();
    else if (!accepted)
        return_to_desk(before);
}

/// A window that asks for dates starts from today, whatever range the one before it has left.
ui::Control item(std::string text, ui::Action procedure)
{
    return ui::MenuItem{std::move(text), [=] {
                            dicta::request() = dicta::Request::none;
                            GLO.F_I = GLO.F_F = today();
                            procedure();
                        }};
}

/// For what works on the working desk.
ui::Control desk_item(std::string text, ui::Action procedure)
{
    return item(std::move(text), std::move(procedure)).enabled_when([] { return !GLO.CAJA.empty(); });
}

/// Leaves in its buffer a document that the user chooses among all, starting at the latest.
bool choose_document()
{
    GLO.F_I = GLO.F_F = {};
    dicta::buffer<FACJ>() = db::first<FACJ>("ORDER BY CNSFACJ DESC").value_or(FACJ{});
    dicta::request() = dicta::Request::select;
    zolta::SLCFACJITEMS();
    return dicta::completed();
}

/// For a report that prints the document in the buffer: the user chooses one first.
ui::Control document_item(std::string text, ui::Action report)
{
    return item(std::move(text), [=] {
        if (choose_document())
            report();
    });
}

/// This receipt takes the name of whoever made it out from GLO.STRING.
void print_receipt_in_words()
{
    GLO.STRING = db::find_or_blank<USJ>(GLO.USUARIO).NOMBRE;
    zolta::rpt::RECIBOCAJA();
}

/// Several items of the menu share the mnemonic C, so these have function keys.
ui::Control shift_items()
{
    return ui::Group{"Turno", ui::Column{
                                  item("Seleccionar Caja", select_desk).key("F2"),
                                  desk_item("Apertura de Caja", zolta::WINAPERTURA).key("F3"),
                                  desk_item("&Cierre Parcial y/o Cuadre de Caja", zolta::WINCUADRE).key("F4"),
                                  desk_item("Cierre de &Caja", zolta::WINCIERRE).key("F5"),
                                  desk_item("&Cierre de Caja por Cajero", zolta::CAJ600).key("F6"),
                                  desk_item("&Consolidados", zolta::WINCONSOLIDADO).key("F7"),
                                  desk_item("&Seleccionar Administrador", zolta::WINSLCADM),
                              }};
}

ui::Control counter_items()
{
    return ui::Group{"Mostrador", ui::Column{
                                      desk_item("&Movimiento", [] { zolta::BRWFACJ("N"); }).as_default(),
                                      desk_item("Modificar &Documentos Cerrados", zolta::WINMODFACJ),
                                      desk_item("Aplicar &Propinas", zolta::BRWFACJPROP),
                                  }};
}

ui::Control query_items()
{
    return ui::Group{"Consultas", ui::Column{
                                      item("Cons&ulta de Movimientos", zolta::SLCFAC),
                                      item("&Comprobantes de Caja", zolta::CAJ830).key("F8"),
                                      desk_item("&Reimprimir Recibos", zolta::WINIMPFACJ),
                                  }};
}

ui::Control ledger_items()
{
    return ui::Group{"Contabilidad", ui::Column{
                                         item("Contabilización", zolta::WINCONTFACJ).key("F9"),
                                         item("C&ontabilizar por Asientos", zolta::post_by_entries),
                                         desk_item("A&nular Documentos", zolta::WINSLCANULA),
                                         item("&Autorizar Comprobantes", zolta::TAGCIG),
                                     }};
}

ui::Control invoicing_items()
{
    return ui::Group{"Facturación", ui::Column{
                                        desk_item("&Generar Compromisos", zolta::WINGENFCT),
                                        item("Control de &Facturación", zolta::WINRPTFCT),
                                        item("Facturación por &Tercero", zolta::WINSLCFCTYFACJ),
                                        item("Facturación por Ca&ja", zolta::WINRPTFACJ),
                                        item("Facturación por &Items", zolta::WINRPTFAIJ),
                                        item("Cam&bio de Tercero", zolta::WINCHGFACJ),
                                        item("Conc&eptos Periódicos", zolta::WINCPJPRO),
                                    }};
}

ui::Control paper_items()
{
    return ui::Group{"Impresos", ui::Column{
                                     document_item("Factura", zolta::RPTFACTURA).key("Ctrl+1"),
                                     document_item("Recibo con Saldo en Letras", print_receipt_in_words).key("Ctrl+2"),
                                     document_item("Pagaré", zolta::RPTFAIJ).key("Ctrl+3"),
                                     item("Pagos de los Recibos", zolta::rpt::RECICAJA).key("Ctrl+4"),
                                     item("Items de los Recibos", zolta::RECIBO).key("Ctrl+5"),
                                 }};
}

ui::Control heading()
{
    const auto desk = [] { return GLO.CAJA.empty() ? "ninguna" : concat(GLO.CAJA, "  ", GLO.NOMCAJA); };
    const auto date = [] { return GLO.CAJA.empty() || GLO.FEC_APERT.empty() ? today() : GLO.FEC_APERT; };
    return ui::Group{"", ui::Row{ui::Display{"", GLO.EMPRESA}.large().width(30), ui::Spacer{},
                                 ui::Display{"Usuario :", GLO.USUARIO}.strong(), ui::Display{"Caja :", desk}.strong(),
                                 ui::Display{"Fecha :", date, "d6."}.strong()}};
}

ui::Control foot(ui::Action leave)
{
    const auto has_administrator = [] { return !GLO.USJADM.empty(); };
    return ui::Row{ui::Label{"En las ventanas, F4 busca un código o una fecha, Entrar acepta y Esc regresa"},
                   ui::Spacer{}, ui::Display{"Administrador :", GLO.USJADM}.strong().visible_when(has_administrator),
                   ui::Button{"?Close", "Sa&lir", std::move(leave)}};
}

ui::Control panels()
{
    const auto column = [](ui::Control upper, ui::Control lower) {
        return ui::Column{upper, lower.stretch()}.stretch();
    };
    return ui::Row{column(counter_items(), shift_items()), column(query_items(), invoicing_items()),
                   column(ledger_items(), paper_items())};
}

} // namespace

void run_main_menu()
{
    select_desk();
    ui::Window menu{"Menu Principal de Caja", ui::Column{heading(), panels(), foot([&] { menu.complete(); })}};
    // Esc closes every other window, so it is easily pressed once too often.
    menu.on_cancel([] { return ui::confirm("¿Desea salir del programa?", "Salir"); });
    menu.run();
}

} // namespace zolta::host
