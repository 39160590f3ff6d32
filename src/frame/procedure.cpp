/*
 * Keeps the running procedure's name in the shared error status. Each object saves the outer name
 * and puts it back, so nested ones must end in the reverse order of their making. The same name is
 * the key to access rights, control rules and help.
 */
#include "frame/procedure.h"

#include <utility>

#include "platform/hvklib.h"
#include "runtime/ui/application.h"

namespace zolta::frame {

using dicta::Request;

Request Rights::allow(Request request) const
{
    const bool allowed = request == Request::insert   ? add
                         : request == Request::change ? change
                         : request == Request::remove ? remove
                                                      : any();
    // A missing right turns the request into view, even when view itself was not granted.
    return allowed ? request : Request::view;
}

// name_ is declared before outer_name_, so it is already set when the status takes its copy.
Procedure::Procedure(std::string name)
    : name_{std::move(name)}, outer_name_{std::exchange(dicta::ERRORCLASS::status().procedure, name_)}
{}

Procedure::~Procedure() { dicta::ERRORCLASS::status().procedure = std::move(outer_name_); }

std::optional<Rights> Procedure::check_access() const
{
    // HVK belongs to the whole process. Going through one thread keeps two procedures from mixing up their rights.
    std::optional<Rights> rights;
    ui::on_gui_thread([&] {
        HVK.PROCESO = name_;
        if (hvklib::O_VERIFI(HVK.USUARIO, HVK.APLICACION, name_))
            rights = {HVK.A_ADI, HVK.A_MOD, HVK.A_BOR, HVK.A_VERONLY};
    });
    return rights;
}

void Procedure::apply_control_rules(ui::Window& window, const std::vector<std::string>& controls, bool in_change) const
{
    const bool has_rules = hvklib::LEERSPR(name_, HVK.APLICACION) == "1";
    for (const std::string& name : controls) {
        const ui::Control control = window[name];
        // Padding ensures two characters to index. "1D" disables, "1" followed by a blank hides,
        // "2X" disables during a change only, and blanks leave the control alone.
        const std::string rule =
            upper(padded(has_rules ? hvklib::LEERSCC(HVK.APLICACION, name_, name, HVK.GRUPO) : "", 2));
        if (rule == "1D" || (rule[0] == '2' && rule[1] != ' ' && in_change))
            control.disable_for_good();
        else if (rule[0] == '1')
            control.hide_for_good();
    }
}

void Procedure::show_help() const { hvklib::O_TRAERTF(replaced(name_, ":", "_"), HVK.APLICACION, "ZOLTA", name_); }

} // namespace zolta::frame
