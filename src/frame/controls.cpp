/*
 * Builds date fields with a calendar button, the heading of the working desk and the progress
 * display. The date fields share one helper, which writes the chosen day straight into the
 * caller's variable and then runs an action.
 */
#include "frame/controls.h"

#include "frame/module_state.h"
#include "platform/hvklib.h"
#include "runtime/ui/window.h"

namespace zolta::frame {
namespace {

ui::Control with_calendar(const RangeEnd& field, std::string button_text, ui::Action picked)
{
    // The date is captured by reference and the action by copy. The RangeEnd may be a temporary,
    // but the caller's Date must live as long as the control.
    const auto pick = [&date = field.date, picked] {
        date = hvklib::O_CALENDAR(date);
        picked();
        return true;
    };
    const ui::Control entry = ui::Entry{field.name, field.prompt, field.date, "d6."}.lookup(field.button, pick);
    entry.lookup_button().tip("Calendario (F4)").set_text(std::move(button_text));
    return entry;
}

} // namespace

ui::Control date_entry(std::string name, std::string prompt, Date& date, std::string button, std::string button_text)
{
    return with_calendar({std::move(name), std::move(prompt), date, std::move(button)}, std::move(button_text), [] {});
}

ui::Control range_start(const RangeEnd& from, Date& end, std::string button_text)
{
    // Only a pick from the calendar runs this; a typed date leaves the end alone, and an end
    // already set is kept.
    return with_calendar(from, std::move(button_text), [&start = from.date, &end] {
        if (end.empty())
            end = start;
    });
}

ui::Control date_range(const RangeEnd& from, const RangeEnd& to, const std::string& button_text)
{
    return ui::Row{date_entry(from.name, from.prompt, from.date, from.button, button_text),
                   date_entry(to.name, to.prompt, to.date, to.button, button_text)};
}

ui::Control desk_heading(std::string title)
{
    return ui::Group{std::move(title), ui::Row{ui::Display{"", GLO.NOMCCJ, "s20"}.strong(),
                                               ui::Display{"Caja :", GLO.NOMCAJA, "s20"}.strong(),
                                               ui::Display{"Cajero :", own::GLO.NOM_USUARIO, "s20"}.strong(),
                                               ui::Spacer{}, ui::Display{"", GLO.FEC_APERT, "d6."}.strong()}};
}

void show_progress(std::size_t done, std::size_t total)
{
    // The percentage must be stored before the window is refreshed. The cast cuts the fraction
    // off, so 1 of 3 gives 33.
    GLO.TREG = static_cast<int>(100 * share(done, total));
    ui::show_progress();
}

} // namespace zolta::frame
