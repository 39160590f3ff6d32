/*
 * Carries out the part of an update form that needs no table type: its layout, its locking and the
 * course of "&Aceptar". `accept` checks, writes in one transaction and closes, calling the typed
 * form for each step that touches the row. While `lock_` holds a reason, the sheet and the OK
 * button are disabled.
 */
#include "frame/update_form.h"

namespace zolta::frame {

ui::Control UpdateScreen::form_buttons()
{
    return ui::Row{ui::Spacer{}, ui::Button{"?OK", "&Aceptar", [this] { accept(); }}.as_default(),
                   ui::CloseButton{"?Cancel", "&Cancelar"}, help_button()};
}

ui::Window UpdateScreen::window_of(std::string title, ui::Control heading, ui::Control sheet, std::string status)
{
    const auto unlocked = [this] { return lock_.empty(); };
    const ui::Control reason = ui::Display{"", lock_}.named("?LOC:MENSAJE").alarming().strong();
    ui::Window window{std::move(title), ui::Column{reason.visible_when(std::not_fn(unlocked)), ui::Group{"", heading},
                                                   sheet.enabled_when(unlocked),
                                                   ui::Row{ui::Label{std::move(status)}, form_buttons().stretch()}}};
    window["?OK"].enabled_when(unlocked);
    return window;
}

std::string UpdateScreen::action(std::string insertion, std::string change) const
{
    return inserting() ? insertion : changing() ? change : viewing() ? "View Record" : "";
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
    // A deletion only asks for confirmation; required fields and `validate` count for an insert or
    // a change.
    if (deleting() ? !ui::confirm("¿Desea borrar este registro?", "Confirme el Borrado")
                   : !window().has_required_fields() || !validate())
        return;

    // For an insert this asks whether the same row was already stored by a commit left in doubt;
    // if so, the write and its sequel are skipped.
    if (!inserting() || !was_stored_before()) {
        try {
            db::Transaction transaction;
            // Returning here leaves the transaction uncommitted, so the row and the sequel's work
            // are undone together.
            if (!save() || !run_sequel())
                return;
            transaction.commit();
        } catch (const db::Error& error) {
            // Only an insert is remembered, because repeating it could store a second row.
            if (inserting() && error.left == db::Error::Left::maybe_kept)
                doubt();
            throw;
        }
    }
    // Reached only after the commit, so the buffer and the history never receive a row that was
    // rolled back.
    saved();
    complete();
}

bool UpdateScreen::row_is_gone()
{
    ui::message("Otra estación borró este registro", "Atienda el Mensaje", ui::Icon::warning);
    return false;
}

bool UpdateScreen::refuse(std::string reason)
{
    lock_ = std::move(reason);
    ui::message(lock_, "Atienda el Mensaje", ui::Icon::warning);
    return false;
}

} // namespace zolta::frame
