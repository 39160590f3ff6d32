/*
 * Takes a window from the access check to the response code. `run` reads the request and the
 * user's rights, `open` builds the window and holds the caller in it, and the hooks of the derived
 * class are called in between. The request is kept in `request_`, possibly narrowed by the rights,
 * and `call` and the field rules decide by that copy.
 */
#include "frame/screen.h"

#include "frame/module.h"

namespace zolta::frame {

using dicta::Request;
using dicta::Response;

Screen::Screen(std::string procedure, std::vector<std::string> ruled)
    : name_{std::move(procedure)}, ruled_{std::move(ruled)}
{}

void Screen::run()
{
    const Entry entry{name_};
    if (!ready(name_, Needs::windows)) {
        dicta::response() = Response::cancelled;
        return;
    }
    const Procedure procedure{name_};
    // Points at a local of `run`, so the help handlers may use it only while `run` is on the
    // stack.
    procedure_ = &procedure;
    // Resets the shared request while taking it, so that a procedure started later does not
    // inherit it.
    request_ = std::exchange(dicta::request(), Request::none);
    dicta::response() = Response::none;

    bool completed = false;
    // A check that throws counts as access refused: neither `open` nor `closed` runs, and the
    // response is cancelled.
    if (const auto rights = guarded([&] { return procedure.check_access(); }, std::nullopt)) {
        rights_ = *rights;
        if (request_ != Request::none && request_ != Request::select)
            request_ = rights_.allow(request_);
        completed = guarded([&] { return open(procedure); }, false);
        // Guarded apart from `open`, so it runs even when that failed and cannot change
        // `completed`.
        guarded([this] { closed(); });
    }
    dicta::response() = completed ? Response::completed : Response::cancelled;
}

bool Screen::open(const Procedure& procedure)
{
    prepare_frame();
    if (!prepare())
        return false;

    // The window must exist before the set-up hooks, because `window()` and `control()`
    // dereference it.
    window_.emplace(layout());
    window_->on_failure([](const std::exception& error) { errors().report(error); });
    window_->on_key("Alt+F11", [&] { procedure.show_help(); });
    window_->on_key("Alt+F12", [this] { define_security(); });
    window_->on_open([this] { opened(); });
    set_up_frame();
    if (!set_up())
        return false;

    procedure.apply_control_rules(*window_, ruled_, request_ == Request::change);
    for (const ui::Control& each : window_->controls())
        if (each.is_writing() && !rights_.can_write())
            each.disable_for_good();
    return window_->run();
}

bool Screen::call(Request request, const std::function<void()>& procedure)
{
    if (request_ == Request::view)
        return false;
    dicta::request() = rights_.allow(request);
    // Clears an earlier completed response, which would otherwise count as this procedure's if it
    // set none.
    dicta::response() = Response::none;
    procedure();
    return dicta::completed();
}

ui::Control Screen::help_button(std::string text)
{
    return ui::Button{"?Help", std::move(text), [this] { procedure_->show_help(); }};
}

void Screen::define_security()
{
    if (ui::ask("Define Seguridad en ZOLTA| para el Procedimiento :| ? " + name_, "ZOLTA VERSION " + HVK.CNFOPCION,
                ui::Icon::warning, {ui::Answer::yes, ui::Answer::cancel}, ui::Answer::cancel) != ui::Answer::yes)
        return;
    HVK.PROCESO = name_;
    if (hvklib::O_VERIFI(HVK.USUARIO, HVK.APLICACION, "HVK045"))
        hvklib::HVK045(ruled_, ruled_fields_);
}

bool Screen::apply_field_rules(const std::string& table, const std::vector<std::string>& fields)
{
    // Recorded before the switches are looked at, so `define_security` can offer these fields even
    // where no rule is applied yet.
    for (const std::string& name : fields)
        ruled_fields_.push_back({name, table});

    // Eighteen characters of text, then three flags: applied, by group, refused. After the text,
    // "100" applies the rules with an empty group, while "001" refuses the form although the rules
    // are off.
    const std::string switches = padded(hvklib::LEERSFL(table), 21);
    const std::string_view on = std::string_view{switches}.substr(left(switches, 18).size());
    const bool applied = on[0] == '1', by_group = to_number(on.substr(1, 1)) != 0, refused = on[2] == '1';
    if (refused || !applied)
        return !refused;

    const std::string group = by_group ? HVK.GRUPO.str() : "";
    for (const std::string& name : fields) {
        // Twenty characters of prompt, then five flags. Hidden wins over disabled, and disabled
        // over the last two; with "01100" the field is both optional and required, and ends as not
        // required.
        const std::string rule = padded(hvklib::LEERSFC(table, name, group), 25);
        const std::string_view prompt = left(rule, 20), flags = std::string_view{rule}.substr(prompt.size());
        const bool disabled = flags[0] == '1', optional = flags[1] == '1', required = flags[2] == '1',
                   hidden = flags[3] == '1', disabled_in_change = flags[4] == '1';

        const ui::Control field = control(name);
        if (!clip(prompt).empty())
            field.set_prompt(std::string{clip(prompt)});
        if (disabled_in_change && request_ == Request::change)
            field.disable();
        if (hidden)
            field.hide();
        else if (disabled)
            field.disable();
        else if (optional || required)
            field.required(!optional);
    }
    return true;
}

} // namespace zolta::frame
