#include "frame/update_form.h"

namespace frame {

ui::Control UpdateScreen::form_buttons()
{
    return ui::Row{ui::Spacer{}, ui::Button{"?OK", "&Aceptar", [this] { accept(); }}.as_default(),
                   ui::CloseButton{"?Cancel", "&Cancelar"}, help_button()};
}

void UpdateScreen::set_up_frame()
{
    window().on_key("Ctrl+'", [this] { recall(window().focused_variable()); });
    if (deleting() || viewing())
        for (const ui::Control& each : window().controls())
            if (each.is_field())
                each.disable_for_good();
}

void UpdateScreen::accept()
{
    if (viewing())
        return cancel();
    if (deleting() ? !ui::confirm("¿Desea borrar este registro?", "Confirme el Borrado")
                   : !window().has_required_fields() || !validate())
        return;

    db::Transaction transaction;
    if (!save_with_caller())
        return;
    transaction.commit();
    saved();
    complete();
}

bool UpdateScreen::row_is_gone()
{
    ui::message("Otra estación borró este registro", "Atienda el Mensaje", ui::Icon::warning);
    return false;
}

} // namespace frame
