/*
 * Settles each of the three update actions in two passes over the lists, so that a button hidden
 * on the last list also counts for the first.
 */
#include "frame/list_rights.h"

namespace zolta {

void frame::restrict_updates(ui::Window& window, const Rights& rights, const std::vector<ui::ListModel*>& lists)
{
    using enum ui::ListAction;
    for (const auto& [action, granted] :
         {std::pair{insert, rights.add}, {change, rights.change}, {remove, rights.remove}}) {
        bool hidden = false;
        for (const ui::ListModel* list : lists) {
            const ui::Control button = window[list->button(action)];
            if (rights.any() && !granted)
                button.hide_for_good();
            hidden |= button.is_hidden_for_good();
        }
        for (ui::ListModel* list : lists) {
            if (hidden)
                list->withdraw(action);
            // A user with no right at all keeps the buttons, but the menus still go.
            if (hidden || !granted)
                list->withdraw_menu();
        }
    }
}

} // namespace zolta
