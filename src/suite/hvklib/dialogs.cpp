/*
 * Offers a help window for a procedure and a calendar for picking a date. The help joins the
 * stored text, if there is one, with the list of keys; the calendar answers with the chosen date
 * or the one it was given.
 */
#include "platform/hvklib.h"
#include "runtime/ui/message.h"
#include "runtime/ui/window.h"

namespace zolta::hvklib {
namespace {

constexpr auto keys_help = R"(Teclas
  Tab, Mayús+Tab       pasar de un campo a otro
  Alt+letra subrayada  pulsar un botón o ir a un campo
  F4                   buscar un código o abrir el calendario
  Entrar, Esc          aceptar, salir
  Ins, Entrar, Supr    insertar, cambiar o borrar en una lista
  Ctrl+'               repetir el valor del último registro guardado
  Alt+F11, Alt+F12     esta ayuda, definición de seguridad)";

} // namespace

void O_TRAERTF(std::string_view help_name, std::string_view application, std::string_view module,
               std::string_view procedure)
{
    // Without a stored help the row is blank, and the keys follow the version line directly.
    const SAY help = db::find_or_blank<SAY>(application, upper(help_name));
    ui::show_text(concat("Ayuda de ", procedure), concat(module, " VERSION ", HVK.CNFOPCION, "\n\n", help.TEXTO,
                                                         help.TEXTO.empty() ? "" : "\n\n", keys_help));
}

Date O_CALENDAR(Date date)
{
    Date chosen = format(date, "d6.").empty() ? today() : date; // a day beyond the calendar shows as blank too
    // Accepting a day in the calendar and pressing the button both complete the window.
    ui::Window window{
        "Calendario",
        ui::Column{ui::Calendar{"?Calendar", chosen}.on_accept([&] { window.complete(); }),
                   ui::Row{ui::Spacer{}, ui::Button{"?OK", "&Aceptar", [&] { window.complete(); }}.as_default(),
                           ui::CloseButton{"?Cancel", "&Cancelar"}}}};
    // Cancelling returns the argument and not `chosen`, so a blank date does not turn into today.
    return window.run() ? chosen : date;
}

} // namespace zolta::hvklib
