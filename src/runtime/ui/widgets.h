#pragma once

#include "runtime/ui/element.h"

namespace zolta::ui {

class Widget;

/// What a widget needs of the window that it stands in.
class Host {
public:
    /// Runs a handler: its failure is reported, and the window is refreshed afterwards.
    virtual void handle(const Action& handler) = 0;

    /// Accepts what was being typed. False when the user has to stay there.
    virtual bool settle() = 0;

    /// The user has begun to type into `widget`, or with null has nothing half typed any more.
    virtual void set_editing(Widget* widget) = 0;

    /// The control of that name, or null.
    virtual Widget* find(std::string_view name) const = 0;

    virtual void cancel_by_user() = 0;
    virtual void focus_next() = 0;

protected:
    ~Host() = default;
};

/// An element on the screen.
class Widget {
public:
    Widget(Element& element, Host& host) : element{element}, host{host} {}
    virtual ~Widget() = default;

    /// Shows the element's text and value.
    virtual void refresh() {}

    /// For those that are typed into: stores the text and runs the handlers. False when it is refused.
    virtual bool accept() { return true; }
    virtual void mark_refused() {}

    /// A button acts; an entry opens its lookup.
    virtual void press() {}

    Element& element;
    Host& host;
    QWidget* widget = nullptr; // owned by the window
};

/// The widget of an element that is no mere layout. A lookup button is made for its entry's widget.
std::unique_ptr<Widget> make_widget(Element& element, Host& host, Widget* entry = nullptr);
std::unique_ptr<Widget> make_button_widget(Element& element, Host& host, Widget* entry);
std::unique_ptr<Widget> make_list_widget(Element& element, Host& host);

/// The width in pixels of that many characters of a code or a number.
int width_of(const QWidget& widget, int characters);

} // namespace zolta::ui
