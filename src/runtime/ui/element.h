#pragma once

#include "runtime/ui/controls.h"

class QWidget;

namespace zolta::ui {

class ListModel;

/// A control as described and as it now stands. The widgets only mirror it.
struct Element {
    enum class Kind {
        column,
        row,
        form,
        grid,
        spacer,
        group,
        tabs,
        tab,
        label,
        display,
        entry,
        text_box,
        check_box,
        drop_list,
        radio_buttons,
        calendar,
        progress,
        button,
        close_button,
        list,
        custom,
    };

    Kind kind = Kind::label;
    std::string name, text, tip, key;
    Controls children;
    std::shared_ptr<Element> prompt, lookup_button;

    Variable variable;
    std::function<Value()> source;
    Picture picture;
    std::vector<Option> options;
    ListModel* list = nullptr;

    /// A widget of the runtime's own, such as the preview's page, and what brings it up to date.
    std::function<QWidget*()> make_custom;
    std::function<void(QWidget*)> update_custom;

    int width = 0, stretch = -1;
    bool strong = false, large = false, alarming = false, masked = false, has_accept_icon = false, in_menu = false;
    bool required = false, read_only = false, is_default = false, writes = false;

    Condition visible_when, enabled_when, accept_if, choose, known;
    Action on_accept;

    bool hidden = false, disabled = false, hidden_for_good = false, disabled_for_good = false;
    bool wants_focus = false;

    /// What all of the above and the containers around it came to at the last refresh.
    bool visible = true, enabled = true;

    bool usable() const { return visible && enabled; }
};

std::shared_ptr<Element> make_element(Element::Kind kind, std::string name = {}, std::string text = {});

} // namespace zolta::ui
