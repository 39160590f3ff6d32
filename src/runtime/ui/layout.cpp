/*
 * Turns a tree of elements into nested Qt layouts filled with widgets. One Builder walks the tree
 * from the top: place chooses a layout or a field for an element, and the layouts call place again
 * for their children. Widgets are collected in the order in which the walk makes them, so moving a
 * call to add also moves a stop in the tab order. Where nothing in a box stretches, a stretch
 * added at its end keeps the content together at the top or left.
 */
#include "runtime/ui/layout.h"

#include <algorithm>

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>

namespace zolta::ui {
namespace {

using Kind = Element::Kind;

constexpr int spacing = 8;

/// Whether the element can use more height: a list, a text box, or what holds one.
bool grows(const Element& element)
{
    // One growing descendant is enough: a list deep inside a group lets the group and the boxes
    // around it take height.
    return element.kind == Kind::list || element.kind == Kind::text_box || element.kind == Kind::custom ||
           std::ranges::any_of(element.children, [](const Control& child) { return grows(child.element()); });
}

int stretch_of(const Element& element, bool in_row)
{
    const bool widens = element.kind == Kind::progress || element.kind == Kind::group || element.kind == Kind::tabs;
    // An entry with a stretch of 2 gets 2 in a row but 0 in a column, where the factor would share
    // out height that it cannot use.
    const bool is_field = element.children.empty() && !grows(element) && element.kind != Kind::spacer;
    if (is_field && !in_row)
        return 0;
    // The default of -1 leaves the choice to the rule below, while an explicit 0 holds back even a
    // list.
    if (element.stretch >= 0)
        return element.stretch;
    return element.kind == Kind::spacer || grows(element) || (in_row && widens);
}

/// The field whose prompt heads a line of a form.
Element& leading_field(Element& line)
{
    // Rows are followed through their first child, so a row of a row of an entry and a button
    // leads to the entry. An empty row stands for itself.
    return line.kind == Kind::row && !line.children.empty() ? leading_field(line.children.front().element()) : line;
}

class Builder {
public:
    explicit Builder(Host& host) : host_{host} {}

    /// Fills a window, a group or a tab. Content that cannot grow stays at the top.
    void fill(QWidget& panel, Element& content, int margin)
    {
        auto* box = new QVBoxLayout{&panel};
        box->setContentsMargins(margin, margin, margin, margin);
        box->setSpacing(0);
        place(content, *box);
        if (!grows(content))
            box->addStretch();
    }

    // Held by pointer, so the references that add returns stay valid while the vector grows.
    std::vector<std::unique_ptr<Widget>> widgets;

private:
    static bool is_row(const QBoxLayout& box) { return box.direction() == QBoxLayout::LeftToRight; }

    void place(Element& element, QBoxLayout& box)
    {
        const int stretch = stretch_of(element, is_row(box));
        switch (element.kind) {
        case Kind::spacer: return box.addStretch(stretch);
        // A row closes itself on the right only when it stands in a column; inside another row the
        // outer one decides where the spare width goes. Columns do the same with height.
        case Kind::row: return box.addLayout(line_of(element, !is_row(box)), stretch);
        case Kind::column: return box.addLayout(column_of(element, is_row(box)), stretch);
        case Kind::form:
        case Kind::grid: {
            QGridLayout* grid = element.kind == Kind::form ? form_of(element) : grid_of(element);
            box.addLayout(grid, stretch);
            // Without this the grid would fill the height of the row and spread its lines. It has
            // to follow addLayout, since the box looks the grid up among its items.
            if (is_row(box) && !grows(element))
                box.setAlignment(grid, Qt::AlignTop);
            return;
        }
        case Kind::group: return box.addWidget(panel_of(element), stretch);
        case Kind::tabs: return box.addWidget(tabs_of(element), stretch);
        default: return place_field(element, box);
        }
    }

    void place_field(Element& element, QBoxLayout& box)
    {
        const bool has_prompt = element.prompt && &element != prompted_ && !element.prompt->text.empty();
        // In a column, a prompt or lookup button needs a line beside the field. line_of comes back
        // here with a row as the box, so this branch is taken once. A growing field skips it and
        // has its prompt above.
        if (!is_row(box) && !grows(element) && (has_prompt || element.lookup_button))
            return box.addLayout(line_of(element, true));

        QLabel* prompt = &element == prompted_ ? form_prompt_ : has_prompt ? prompt_of(element) : nullptr;
        if (has_prompt) {
            box.addSpacing(box.count() > 0 && is_row(box) ? spacing : 0);
            box.addWidget(prompt);
        }
        Widget& field = add(element);
        box.addWidget(field.widget, stretch_of(element, is_row(box)));
        // A form's prompt is made before its field, so the two can be joined only here. The buddy
        // lets a shortcut letter in the prompt move the focus to the field.
        if (prompt)
            prompt->setBuddy(field.widget);
        if (element.lookup_button)
            box.addWidget(add(*element.lookup_button, &field).widget);
    }

    /// A row's children, or a lone control, side by side; with `flush_left` the room that they leave stays empty.
    QBoxLayout* line_of(Element& element, bool flush_left)
    {
        auto* line = new QHBoxLayout;
        line->setSpacing(spacing);
        if (element.kind == Kind::row)
            for (const Control& child : element.children)
                place(child.element(), *line);
        else
            place(element, *line);
        if (flush_left)
            close(*line);
        return line;
    }

    QBoxLayout* column_of(Element& element, bool flush_top)
    {
        auto* column = new QVBoxLayout;
        const bool is_menu = !element.children.empty() && element.children.front().element().in_menu;
        column->setSpacing(is_menu ? 2 : spacing);
        for (const Control& child : element.children)
            place(child.element(), *column);
        if (flush_top)
            close(*column);
        return column;
    }

    static void close(QBoxLayout& box)
    {
        // A stretch of 1 added beside a list that also has 1 would take half of the spare room
        // from it.
        for (int at = 0; at < box.count(); ++at)
            if (box.stretch(at) > 0)
                return;
        box.addStretch(1);
    }

    QGridLayout* form_of(Element& form)
    {
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(spacing);
        grid->setVerticalSpacing(6);
        grid->setColumnStretch(1, 1);
        for (int row = 0; const Control& line : form.children) {
            if (Element& field = leading_field(line.element()); field.prompt) {
                // Must be set before line_of places the field, which would otherwise add its
                // prompt a second time. It needs no clearing, as it is compared by address.
                prompted_ = &field;
                form_prompt_ = prompt_of(field);
                grid->addWidget(form_prompt_, row, 0,
                                Qt::AlignRight | (grows(field) ? Qt::AlignTop : Qt::AlignVCenter));
            }
            grid->setRowStretch(row, grows(line.element()));
            grid->addLayout(line_of(line.element(), true), row++, 1);
        }
        return grid;
    }

    QGridLayout* grid_of(Element& table)
    {
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(3 * spacing);
        grid->setVerticalSpacing(6);
        for (int row = 0; const Control& line : table.children) {
            for (int column = 0; const Control& cell : line.element().children) {
                const auto alignment = Qt::AlignVCenter | (column == 0 ? Qt::AlignLeft : Qt::AlignRight);
                grid->addLayout(line_of(cell.element(), false), row, column++, alignment);
            }
            ++row;
        }
        return grid;
    }

    QWidget* panel_of(Element& element)
    {
        // The panel is made before its content and so precedes it in the list. Its first child
        // alone is laid out, and there must be one.
        QWidget* panel = add(element).widget;
        fill(*panel, element.children.front().element(), 10);
        return panel;
    }

    QWidget* tabs_of(Element& element)
    {
        auto* tabs = static_cast<QTabWidget*>(add(element).widget);
        for (const Control& tab : element.children)
            tabs->addTab(panel_of(tab.element()), {});
        // Keeps the tabs from growing taller than their content asks for.
        if (!grows(element))
            tabs->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        return tabs;
    }

    QLabel* prompt_of(Element& field)
    {
        auto* prompt = static_cast<QLabel*>(add(*field.prompt).widget);
        prompt->setProperty("prompt", true);
        return prompt;
    }

    Widget& add(Element& element, Widget* entry = nullptr)
    {
        return *widgets.emplace_back(make_widget(element, host_, entry));
    }

    Host& host_;
    const Element* prompted_ = nullptr; // the field whose prompt its form has already placed
    QLabel* form_prompt_ = nullptr;
};

} // namespace

std::vector<std::unique_ptr<Widget>> lay_out(Element& content, QWidget& window, Host& host)
{
    Builder builder{host};
    builder.fill(window, content, 12);
    // A member is not moved out by a plain return, and unique pointers cannot be copied.
    return std::move(builder.widgets);
}

} // namespace zolta::ui
