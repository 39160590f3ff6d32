#pragma once

// Lists: `Browse` over a table, read a page at a time, and `List` over rows in memory. Both are members of the class
// that opens the window, and stand in its layout as `list.control()`.

#include <algorithm>
#include <array>
#include <utility>

#include "runtime/db/pages.h"
#include "runtime/ui/controls.h"

namespace zolta::ui {

/// What the Insert, Enter (or a double click) and Delete keys ask of a list.
enum class ListAction { insert, change, remove };

/// For a column's colour: `behind | 0xFFFF00` paints the cell's background, highlighted or not, instead of its text.
inline constexpr unsigned behind = 0x1000000;

struct Heading {
    std::string title; // a line break sets a group's title over the column's
    Picture picture;
    std::function<Value(const void* row)> value;
    std::function<unsigned(const void* row)> colour{}; // 0xRRGGBB of the text; 0 for the usual
};

/// A column of a list of `T`: a field, or a function of the row.
template <class T>
struct ListColumn : Heading {
    template <std::invocable<const T&> Read>
    ListColumn(std::string title, Read read, Picture picture = {}, unsigned (*colour_of)(const T&) = nullptr)
        : Heading{std::move(title), picture,
                  [read](const void* row) { return Value{std::invoke(read, *static_cast<const T*>(row))}; }}
    {
        if (colour_of)
            colour = [colour_of](const void* row) { return colour_of(*static_cast<const T*>(row)); };
    }
};

template <class T>
using ListColumns = std::vector<ListColumn<T>>;

/// What every list does, whatever its rows are.
class ListModel {
public:
    struct Cell {
        std::string text;
        unsigned colour = 0;
    };

    struct Line {
        std::shared_ptr<void> row;
        std::vector<Cell> cells;
        bool marked = false;
    };

    ListModel(std::string name, std::vector<Heading> headings);
    ListModel(const ListModel&) = delete;
    virtual ~ListModel() = default;

    /// The list in a layout; it asks for room for `rows` rows.
    Control control(int rows = 10);

    /// Runs when another row is highlighted and whenever the list was read: the place to fill its child lists.
    void on_select(Action action) { on_select_ = std::move(action); }

    /// The buttons, by name, that the list's keys press and its right-click menu offers. A key does nothing while its
    /// button is hidden or disabled.
    void update_buttons(std::string insert, std::string change, std::string remove);
    /// The button that Enter and a double click press.
    void select_button(std::string name) { buttons_[static_cast<int>(ListAction::change)] = std::move(name); }
    void withdraw(ListAction action) { buttons_[static_cast<int>(action)].clear(); }
    void withdraw_menu() { has_menu_ = false; }

    bool empty() const { return lines_.empty(); }

    // For the widget that shows it.

    const std::vector<Heading>& headings() const { return headings_; }
    const std::vector<Line>& lines() const { return lines_; }
    const std::string& button(ListAction action) const { return buttons_[static_cast<int>(action)]; }
    bool has_menu() const { return has_menu_; }
    bool has_marks() const { return has_marks_; }
    int wanted_rows() const { return wanted_rows_; }
    int highlighted() const { return highlighted_; }
    unsigned revision() const { return revision_; }
    bool has_more(db::Pages::Direction direction) const { return has_more_[static_cast<int>(direction)]; }
    /// Whether the highlight has jumped since the last call, so that it should be brought into view.
    bool take_jump() { return std::exchange(jumped_, false); }

    void highlight_line(int line);
    void toggle_mark(int line);
    virtual void open() {}
    virtual void extend(db::Pages::Direction) {}
    virtual void go_to_end(db::Pages::Direction direction);
    virtual void seek_typed(std::string_view typed);

protected:
    Line line_for(std::shared_ptr<void> row) const;
    /// Shows other lines, with the highlight as near to `highlighted` as they allow.
    void set_lines(std::vector<Line> lines, int highlighted);
    void jump_to(int line);
    const void* current_row() const { return empty() ? nullptr : lines_[highlighted_].row.get(); }

    std::vector<Line> lines_;
    int highlighted_ = 0;
    unsigned revision_ = 1;
    bool has_marks_ = false;
    bool jumped_ = false;
    std::array<bool, 2> has_more_{}; // rows not read yet, by direction

private:
    std::string name_;
    std::vector<Heading> headings_;
    Action on_select_;
    std::array<std::string, 3> buttons_;
    bool has_menu_ = false;
    int wanted_rows_ = 10;
};

/// A list over a table, whichever it is. It is first read when its window opens, and holds only the pages seen.
class TableList : public ListModel {
public:
    TableList(std::string name, const db::Table& table, std::vector<Heading> headings);

    /// The rows to list: `where("CAJA = ?", GLO.CAJA)`. An open list starts again from its top; when the database
    /// refuses the condition, it throws and the list keeps the one that it had.
    template <class... Arguments>
    void where(const Arguments&... condition)
    {
        set_condition(db::Sql{condition...});
    }

    /// Columns that an index begins with, after those that the condition fixes. The highlight stays on its row.
    void order_by(std::string columns);

    /// Reads the list again. The highlight stays on its row, or moves to the next if that is gone.
    void reload();

    /// Highlights the first row at or after these values of the order's first columns, or else the last row.
    void locate(const std::vector<Value>& position);

    /// As `locate` on the order's first column, forgiving the letter case of what a user typed.
    void seek_typed(std::string_view typed) override;

    void open() override;
    void extend(db::Pages::Direction direction) override;
    void go_to_end(db::Pages::Direction direction) override;

    using ListModel::current_row;

protected:
    void locate_row(const void* row) { locate(pages().position_of(row)); }

private:
    db::Pages pages() const { return {*table_, condition_, order_}; }
    void set_condition(db::Sql condition);
    void read_around(const std::vector<Value>& position);
    std::vector<Line> read(db::Pages::Direction direction, const std::vector<Value>& position, bool inclusive);

    const db::Table* table_;
    db::Sql condition_;
    std::string order_;
    bool is_open_ = false;
};

template <db::Record T>
class Browse : public TableList {
public:
    Browse(std::string name, const ListColumns<T>& columns)
        : TableList{std::move(name), T::table(), std::vector<Heading>(columns.begin(), columns.end())}
    {}

    /// The highlighted row, or null. It lasts until the list is read again: copy it before opening a window.
    const T* current() const { return static_cast<const T*>(current_row()); }

    /// Reads the list again with the highlight on `row`, as after inserting it.
    void highlight(const T& row) { locate_row(&row); }
};

/// A list over rows in memory.
template <class T>
class List : public ListModel {
public:
    List(std::string name, const ListColumns<T>& columns)
        : ListModel{std::move(name), std::vector<Heading>(columns.begin(), columns.end())}
    {}

    /// Shows other rows, none marked; the highlight keeps its place.
    void assign(std::vector<T> rows)
    {
        std::vector<Line> lines;
        for (T& row : rows)
            lines.push_back(line_for(std::make_shared<T>(std::move(row))));
        set_lines(std::move(lines), highlighted_);
    }

    std::vector<T> rows() const { return rows_where(false); }
    int size() const { return static_cast<int>(lines_.size()); }

    /// The highlighted row, or null. It lasts until the next `assign`.
    const T* current() const { return static_cast<const T*>(current_row()); }

    void highlight_first(std::predicate<const T&> auto wanted)
    {
        const auto found = std::ranges::find_if(lines_, [&](const Line& line) { return wanted(row_of(line)); });
        if (found != lines_.end())
            jump_to(static_cast<int>(found - lines_.begin()));
    }

protected:
    static const T& row_of(const Line& line) { return *static_cast<const T*>(line.row.get()); }

    std::vector<T> rows_where(bool only_marked) const
    {
        std::vector<T> rows;
        for (const Line& line : lines_)
            if (line.marked || !only_marked)
                rows.push_back(row_of(line));
        return rows;
    }
};

/// A list whose rows the user marks, with the space bar, Enter, a double click or a click on their box.
template <class T>
class MarkingList : public List<T> {
public:
    MarkingList(std::string name, const ListColumns<T>& columns) : List<T>{std::move(name), columns}
    {
        this->has_marks_ = true;
    }

    std::vector<T> marked() const { return this->rows_where(true); }
    bool any_marked() const { return std::ranges::any_of(this->lines_, &ListModel::Line::marked); }

    bool current_is_marked() const { return !this->empty() && this->lines_[this->highlighted_].marked; }

    void mark_all()
    {
        remark([](bool) { return true; });
    }
    void unmark_all()
    {
        remark([](bool) { return false; });
    }
    void invert_marks()
    {
        remark([](bool marked) { return !marked; });
    }

private:
    void remark(bool (*mark)(bool))
    {
        for (ListModel::Line& line : this->lines_)
            line.marked = mark(line.marked);
        ++this->revision_;
    }
};

} // namespace zolta::ui
