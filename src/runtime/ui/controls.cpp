/*
 * Builds the tree of Elements that describes a window. Each constructor makes an Element of some
 * kind, with its children, prompt or variable, and wraps it in a Control, a shared handle. The
 * chained methods write straight into that Element and return another handle on it, so the order
 * of calls matters only where one replaces or narrows what an earlier one set. No widget is
 * touched here: showing, enabling and focusing just set flags.
 */
#include "runtime/ui/controls.h"

#include "runtime/ui/element.h"
#include "runtime/ui/menu.h"

namespace zolta::ui {
namespace {

using Kind = Element::Kind;

std::shared_ptr<Element> container(Kind kind, Controls children, std::string title = {})
{
    auto element = make_element(kind, {}, std::move(title));
    element->children = std::move(children);
    return element;
}

// The caption goes into an element of its own, made even when the prompt is empty, so `prompt` is
// never null for controls built here. `name` is copied into the first element because the prompt's
// name is derived from it: "?GLO:CAJA" gives "?GLO:CAJA:PROMPT", and no name gives none.
std::shared_ptr<Element> field(Kind kind, std::string name, std::string prompt, Variable variable)
{
    auto element = make_element(kind, name);
    element->prompt = make_element(Kind::label, name.empty() ? "" : name + ":PROMPT", std::move(prompt));
    element->variable = variable;
    return element;
}

// T and U are separate so that a value of another type converts to the member's. The result is a
// plain Control on the same Element, so methods of a derived type, such as Tabs::current, must
// come before these in a chain.
template <class T, class U>
Control with(const Control& control, T Element::*property, U value)
{
    control.element().*property = std::move(value);
    return control;
}

/// A second condition narrows the first.
Condition both(Condition first, Condition second)
{
    // The lambda keeps copies of both, so assigning it over the member that `first` came from is
    // fine. `second` is not asked when `first` is false. Where there is a first, `second` must not
    // be empty, or calling it would throw.
    return first ? [=] { return first() && second(); } : second;
}

} // namespace

std::shared_ptr<Element> make_element(Kind kind, std::string name, std::string text)
{
    auto element = std::make_shared<Element>();
    element->kind = kind;
    element->name = std::move(name);
    element->text = std::move(text);
    return element;
}

Control Control::named(std::string name) const
{
    // Done before `name` is moved from below.
    if (element_->prompt)
        element_->prompt->name = name + ":PROMPT";
    return with(*this, &Element::name, std::move(name));
}

Control Control::tip(std::string text) const { return with(*this, &Element::tip, std::move(text)); }
Control Control::key(std::string key) const { return with(*this, &Element::key, std::move(key)); }
Control Control::with_accept_icon() const { return with(*this, &Element::has_accept_icon, true); }
Control Control::width(int characters) const { return with(*this, &Element::width, characters); }
Control Control::stretch(int weight) const { return with(*this, &Element::stretch, weight); }
Control Control::strong() const { return with(*this, &Element::strong, true); }
Control Control::large() const { return with(*this, &Element::large, true); }
Control Control::alarming() const { return with(*this, &Element::alarming, true); }
Control Control::masked() const { return with(*this, &Element::masked, true); }
Control Control::required(bool required) const { return with(*this, &Element::required, required); }
Control Control::read_only(bool read_only) const { return with(*this, &Element::read_only, read_only); }
Control Control::as_default() const { return with(*this, &Element::is_default, true); }
Control Control::writes() const { return with(*this, &Element::writes, true); }
Control Control::on_accept(Action action) const { return with(*this, &Element::on_accept, std::move(action)); }

// Conditions add up over calls: visible_when(a).visible_when(b) needs both a and b. A second
// on_accept, in contrast, replaces the first.
Control Control::visible_when(Condition condition) const
{
    return with(*this, &Element::visible_when, both(element_->visible_when, std::move(condition)));
}

Control Control::enabled_when(Condition condition) const
{
    return with(*this, &Element::enabled_when, both(element_->enabled_when, std::move(condition)));
}

Control Control::accept_if(Condition condition) const
{
    return with(*this, &Element::accept_if, both(element_->accept_if, std::move(condition)));
}

// The button gets no on_accept of its own: `choose` is stored in the entry's element, where the
// press is passed on. Without `known` that condition stays empty. A second call replaces the
// button and both conditions.
Control Control::lookup(std::string button, Condition choose, Condition known) const
{
    element_->lookup_button = make_element(Kind::button, std::move(button), "...");
    element_->lookup_button->tip = "Buscar (F4)";
    element_->choose = std::move(choose);
    return with(*this, &Element::known, std::move(known));
}

// Kept apart from hidden_for_good, so show(true) cannot undo hide_for_good(); the same holds for
// enable() and disable_for_good().
void Control::show(bool shown) const { element_->hidden = !shown; }
void Control::enable(bool enabled) const { element_->disabled = !enabled; }
void Control::hide_for_good() const { element_->hidden_for_good = true; }
void Control::disable_for_good() const { element_->disabled_for_good = true; }
void Control::set_text(std::string text) const { element_->text = std::move(text); }
// Only for controls that have a prompt. Labels, buttons, check boxes and containers have none, and
// the pointer would be null.
void Control::set_prompt(std::string text) const { element_->prompt->text = std::move(text); }
void Control::focus() const { element_->wants_focus = true; }
bool Control::is_hidden_for_good() const { return element_->hidden_for_good; }
bool Control::is_writing() const { return element_->writes; }
bool Control::is_usable() const { return element_->usable(); }
// Tabs may have a variable too, but it holds the number of the tab in front, not a value that the
// user enters.
bool Control::is_field() const { return element_->variable && element_->kind != Kind::tabs; }
const std::string& Control::name() const { return element_->name; }
Variable Control::variable() const { return element_->variable; }
// Without an earlier lookup() the handle holds null, and using it would dereference that.
Control Control::lookup_button() const { return Control{element_->lookup_button}; }

void Control::show_field(bool shown) const
{
    // The prompt and the lookup button are null on controls that lack them.
    for (const auto& part : {element_, element_->prompt, element_->lookup_button})
        if (part)
            part->hidden = !shown;
}

Column::Column(Controls children) : Control{container(Kind::column, std::move(children))} {}
Row::Row(Controls children) : Control{container(Kind::row, std::move(children))} {}
Form::Form(Controls lines) : Control{container(Kind::form, std::move(lines))} {}
// Copying each Row into a Control loses nothing, as Row adds no members.
Grid::Grid(std::initializer_list<Row> lines) : Control{container(Kind::grid, Controls(lines.begin(), lines.end()))} {}
Spacer::Spacer() : Control{make_element(Kind::spacer)} {}
Group::Group(std::string title, Control content) : Control{container(Kind::group, {content}, std::move(title))} {}
Tab::Tab(std::string title, Control content) : Control{container(Kind::tab, {content}, std::move(title))} {}
Tabs::Tabs(Controls tabs) : Control{container(Kind::tabs, std::move(tabs))} {}

// The variable refers to the caller's `number`, which must outlive the window.
Control Tabs::current(int& number) const { return with(*this, &Element::variable, Variable{number}); }

Label::Label(std::string text) : Control{make_element(Kind::label, {}, std::move(text))} {}

// With an empty Variable it is not a field to is_field(); what it shows comes from `source`.
Display::Display(std::string prompt, Source source, Picture picture)
    : Control{field(Kind::display, {}, std::move(prompt), {})}
{
    element().source = std::move(source);
    element().picture = picture;
}

Entry::Entry(std::string name, std::string prompt, Variable variable, Picture picture)
    : Control{field(Kind::entry, std::move(name), std::move(prompt), variable)}
{
    element().picture = picture;
}

TextBox::TextBox(std::string name, std::string prompt, Variable variable)
    : Control{field(Kind::text_box, std::move(name), std::move(prompt), variable)}
{}

// Its text belongs to the box itself, so it is built without field() and has no prompt.
CheckBox::CheckBox(std::string name, std::string text, Variable variable)
    : Control{make_element(Kind::check_box, std::move(name), std::move(text))}
{
    element().variable = variable;
}

DropList::DropList(std::string name, std::string prompt, Variable variable, std::vector<Option> options)
    : Control{field(Kind::drop_list, std::move(name), std::move(prompt), variable)}
{
    element().options = std::move(options);
}

RadioButtons::RadioButtons(std::string name, std::string prompt, Variable variable, std::vector<Option> options)
    : Control{field(Kind::radio_buttons, std::move(name), std::move(prompt), variable)}
{
    element().options = std::move(options);
}

Calendar::Calendar(std::string name, Date& date) : Control{field(Kind::calendar, std::move(name), {}, date)} {}

Progress::Progress(Source percent) : Control{make_element(Kind::progress)} { element().source = std::move(percent); }

Button::Button(std::string name, std::string text, Action action)
    : Control{make_element(Kind::button, std::move(name), std::move(text))}
{
    // The handle returned is dropped, since the action is already in the shared element.
    on_accept(std::move(action));
}

MenuItem::MenuItem(std::string text, Action action) : Button{"", std::move(text), std::move(action)}
{
    // Its kind stays `button`; this flag alone gives it the menu look and the arrow keys.
    element().in_menu = true;
}

// The kind makes the difference: ButtonWidget cancels the window after running on_accept, if there
// is one.
CloseButton::CloseButton(std::string name, std::string text)
    : Control{make_element(Kind::close_button, std::move(name), std::move(text))}
{}

} // namespace zolta::ui
