#pragma once

// The controls of a window. Each is bound to a variable: what the user accepts is stored there, and after every event
// the window shows the variables as they then stand. A name ("?GLO:CAJA") is how rules and code reach a control.

#include <functional>
#include <memory>
#include <vector>

#include "runtime/values/picture.h"

namespace zolta::ui {

using Action = std::function<void()>;
using Condition = std::function<bool()>;

struct Element;

/// What a display shows: a variable, the result of a function, or a fixed value.
class Source {
public:
    template <std::convertible_to<Value> T>
    Source(T& variable) : read_{[&variable] { return Value{variable}; }}
    {}

    template <std::invocable Function>
    Source(Function function) : read_{std::move(function)}
    {}

    Source(Value fixed) : read_{[fixed] { return fixed; }} {}

    Value operator()() const { return read_(); }

private:
    std::function<Value()> read_;
};

/// A handle on a control or on a container of controls. Copies stand for the same one.
class Control {
public:
    explicit Control(std::shared_ptr<Element> element) : element_{std::move(element)} {}

    // Looks.

    Control named(std::string name) const;
    Control tip(std::string text) const;
    /// Gives a button the toolkit's icon for accepting.
    Control with_accept_icon() const;
    Control width(int characters) const;
    /// Its share of the spare room. Lists and text boxes, and whatever holds one, start with 1.
    Control stretch(int weight = 1) const;
    Control strong() const;
    /// A large button looks like the default one, for a main action that Enter must not set off.
    Control large() const;
    Control alarming() const;
    Control masked() const;

    // Behaviour. The conditions are asked again after every event, and cover the prompt and the lookup button too.

    Control visible_when(Condition condition) const;
    Control enabled_when(Condition condition) const;
    /// A hidden or disabled field is never required.
    Control required(bool required = true) const;
    Control read_only(bool read_only = true) const;

    /// Runs when the user has changed the value and left the field, ticked the box, chosen the tab or pressed the
    /// button.
    Control on_accept(Action action) const;
    /// Asked before `on_accept`, with the value already stored. False keeps the user in the field.
    Control accept_if(Condition condition) const;

    /// Gives an entry its "..." button (F4). `choose` lets the user pick a value, stores it and tells whether he did;
    /// the entry is then accepted. With `known`, a typed code that is not known opens the choice by itself, and the
    /// user stays in the field until he has a known code or none.
    Control lookup(std::string button, Condition choose, Condition known = {}) const;

    /// The button that Enter presses.
    Control as_default() const;
    /// The key, as in "F9", that presses a button from anywhere in the window.
    Control key(std::string key) const;
    /// A button that writes business data, which a user without a right to write cannot press.
    Control writes() const;

    // While the window is open, or before. These touch this control alone, not its prompt or its button.

    void show(bool shown = true) const;
    void hide() const { show(false); }
    void enable(bool enabled = true) const;
    void disable() const { enable(false); }
    /// As `show`, with the control's prompt and lookup button.
    void show_field(bool shown) const;
    /// Hidden or disabled for the life of the window, whatever is asked later.
    void hide_for_good() const;
    void disable_for_good() const;

    void set_text(std::string text) const;
    void set_prompt(std::string text) const;
    /// Sends the user there. From an entry's own `on_accept`, it also drops the button press that caused the accept.
    void focus() const;

    bool is_hidden_for_good() const;
    /// Whether it was visible and enabled when the window was last refreshed.
    bool is_usable() const;
    bool is_writing() const;
    /// Whether the user gives a value in it.
    bool is_field() const;
    const std::string& name() const;
    Variable variable() const;
    Control lookup_button() const;

    Element& element() const { return *element_; }

private:
    std::shared_ptr<Element> element_;
};

using Controls = std::vector<Control>;

// Containers.

struct Column : Control {
    Column(std::initializer_list<Control> children) : Column{Controls(children)} {}
    Column(Controls children);
};

struct Row : Control {
    Row(std::initializer_list<Control> children) : Row{Controls(children)} {}
    Row(Controls children);
};

/// Fields one under the other, their prompts aligned. A line of several controls is a `Row`.
struct Form : Control {
    Form(std::initializer_list<Control> lines) : Form{Controls(lines)} {}
    Form(Controls lines);
};

/// A table of controls, given as one `Row` a line, aligned to the right as figures are.
struct Grid : Control {
    Grid(std::initializer_list<Row> lines);
};

/// Takes the spare room: what follows it in a row stands to the right.
struct Spacer : Control {
    Spacer();
};

/// A panel; the title may be empty.
struct Group : Control {
    Group(std::string title, Control content);
};

struct Tab : Control {
    Tab(std::string title, Control content);
};

struct Tabs : Control {
    Tabs(std::initializer_list<Control> tabs) : Tabs{Controls(tabs)} {}
    Tabs(Controls tabs);

    /// Binds the number of the tab in front, from 0.
    Control current(int& number) const;
};

// Controls. A prompt may be empty; its own name is the control's followed by ":PROMPT".

struct Label : Control {
    Label(std::string text);
};

struct Display : Control {
    Display(std::string prompt, Source source, Picture picture = {});
};

struct Entry : Control {
    Entry(std::string name, std::string prompt, Variable variable, Picture picture);
};

/// A text of several lines.
struct TextBox : Control {
    TextBox(std::string name, std::string prompt, Variable variable);
};

/// Stores 1 or 0, as a number, a flag or a text.
struct CheckBox : Control {
    CheckBox(std::string name, std::string text, Variable variable);
};

struct Option {
    /// Stores its text, as much of it as the variable holds: "Articulos" is "A" in a `Text<1>`.
    Option(const char* text) : text{text}, value{text} {}
    Option(std::string text, Value value) : text{std::move(text)}, value{std::move(value)} {}

    /// Makes it the one shown for a value that no option stores.
    Option otherwise() && { return stands_for_others = true, std::move(*this); }

    std::string text;
    Value value;
    bool stands_for_others = false;
};

struct DropList : Control {
    DropList(std::string name, std::string prompt, Variable variable, std::vector<Option> options);
};

struct RadioButtons : Control {
    RadioButtons(std::string name, std::string prompt, Variable variable, std::vector<Option> options);
};

struct Calendar : Control {
    /// Its `on_accept` runs on a double click or Enter.
    Calendar(std::string name, Date& date);
};

/// From 0 to 100.
struct Progress : Control {
    Progress(Source percent);
};

/// Takes what was being typed, then acts. An entry that refuses its text keeps the button from acting.
struct Button : Control {
    Button(std::string name, std::string text, Action action);
};

/// Cancels the window, as Esc does, whatever was being typed. Its `on_accept` runs only for the button itself.
struct CloseButton : Control {
    CloseButton(std::string name, std::string text);
};

} // namespace zolta::ui
