/*
 * Keeps the lines of a list with their marks and highlight, and reads a table's rows into them a
 * page at a time. Changes to lines or marks raise the revision, by which a view can tell that it
 * is out of date; jumps of the highlight are flagged apart. A table is read backward and forward
 * from a position, and the highlight lands where the two pages meet. Moves of the highlight pass
 * through highlight_line, which also runs the on_select action.
 */
#include "runtime/ui/list.h"

#include "runtime/ui/element.h"

namespace zolta::ui {
namespace {

using Direction = db::Pages::Direction;

constexpr int page_size = 40;

} // namespace

ListModel::ListModel(std::string name, std::vector<Heading> headings)
    : name_{std::move(name)}, headings_{std::move(headings)}
{}

Control ListModel::control(int rows)
{
    wanted_rows_ = rows;
    auto element = make_element(Element::Kind::list, name_);
    // The element keeps a plain pointer, so the list must outlive it.
    element->list = this;
    return Control{element};
}

void ListModel::update_buttons(std::string insert, std::string change, std::string remove)
{
    buttons_ = {std::move(insert), std::move(change), std::move(remove)};
    has_menu_ = true;
}

void ListModel::highlight_line(int line)
{
    // The order of min and max matters: an empty list gives an upper bound of -1, which max lifts
    // to 0. So an index of 0 does not prove that there is a line.
    highlighted_ = std::max(0, std::min(line, static_cast<int>(lines_.size()) - 1));
    if (on_select_)
        on_select_();
}

void ListModel::jump_to(int line)
{
    jumped_ = true;
    highlight_line(line);
}

void ListModel::toggle_mark(int line)
{
    lines_.at(line).marked ^= true;
    ++revision_;
}

void ListModel::go_to_end(Direction direction)
{
    jump_to(direction == Direction::forward ? static_cast<int>(lines_.size()) : 0);
}

void ListModel::seek_typed(std::string_view typed)
{
    const auto found = std::ranges::find_if(
        lines_, [start = upper(typed)](const Line& line) { return upper(line.cells[0].text).starts_with(start); });
    if (found != lines_.end())
        jump_to(static_cast<int>(found - lines_.begin()));
}

ListModel::Line ListModel::line_for(std::shared_ptr<void> row) const
{
    Line line{std::move(row), {}};
    for (const Heading& heading : headings_)
        line.cells.push_back({heading.picture.format(heading.value(line.row.get())),
                              heading.colour ? heading.colour(line.row.get()) : 0});
    return line;
}

void ListModel::set_lines(std::vector<Line> lines, int highlighted)
{
    lines_ = std::move(lines);
    ++revision_;
    highlight_line(highlighted);
}

TableList::TableList(std::string name, const db::Table& table, std::vector<Heading> headings)
    : ListModel{std::move(name), std::move(headings)}, table_{&table}
{}

void TableList::open()
{
    if (!is_open_)
        locate({});
}

void TableList::set_condition(db::Sql condition)
{
    // After the swap the parameter holds the old condition, ready to be put back if the read
    // fails. read_around replaces the lines last, so a refused condition leaves them standing.
    std::swap(condition_, condition);
    if (!is_open_)
        return;
    try {
        read_around({});
        jumped_ = true;
    } catch (const db::Error&) {
        condition_ = std::move(condition);
        throw;
    }
}

void TableList::order_by(std::string columns)
{
    order_ = std::move(columns);
    if (is_open_)
        reload();
}

void TableList::reload()
{
    try {
        // The position is taken from the old row before its line is replaced, and in terms of the
        // present order_, which order_by has already changed.
        read_around(empty() ? std::vector<Value>{} : pages().position_of(current_row()));
    } catch (const db::Error&) {
        // Stale rows are not kept when the read fails: the list empties, and on_select runs with
        // no current row.
        has_more_ = {};
        set_lines({}, 0);
        throw;
    }
}

void TableList::locate(const std::vector<Value>& position)
{
    read_around(position);
    jumped_ = true;
}

void TableList::seek_typed(std::string_view typed)
{
    const db::Pages rows = pages();
    const Variable first_column = rows.order().front().field;
    if (first_column.type() == Variable::Type::date) {
        if (const auto date = Picture{"d6."}.parse(typed)) // until it is whole, it leads nowhere
            locate({*date});
        return;
    }
    if (!first_column.is_text())
        return locate({Value{typed}.integer()});

    const std::string_view initial = left(typed, 1);
    // For "ana" this tries "ana", "Ana" and "ANA", reading one row for each and taking the first
    // spelling that the row found begins with.
    for (const auto& spelling : {std::string{typed}, upper(initial).append(typed.substr(initial.size())), upper(typed)})
        for (const db::Table::Row& row : rows.read(Direction::forward, {spelling}, 1, true))
            if (rows.position_of(row.get()).front().characters().starts_with(spelling))
                return locate({spelling});
    locate({upper(typed)});
}

void TableList::extend(Direction direction)
{
    if (!has_more(direction) || empty())
        return;
    const bool forward = direction == Direction::forward;
    auto more = read(direction, pages().position_of((forward ? lines_.back() : lines_.front()).row.get()), false);
    // Rows put in front push the highlighted one down: with 40 of them, index 3 becomes 43. The
    // row is the same, so on_select does not run.
    highlighted_ += forward ? 0 : static_cast<int>(more.size());
    lines_.insert(forward ? lines_.end() : lines_.begin(), std::move_iterator{more.begin()},
                  std::move_iterator{more.end()});
    ++revision_;
}

void TableList::go_to_end(Direction direction)
{
    if (direction == Direction::backward)
        return locate({});
    has_more_ = {};
    jumped_ = true;
    set_lines(read(Direction::backward, {}, false), page_size);
}

void TableList::read_around(const std::vector<Value>& position)
{
    is_open_ = true;
    // Without a position nothing is read backward, and a flag left from earlier would promise rows
    // above the top.
    has_more_ = {};
    auto lines = position.empty() ? std::vector<Line>{} : read(Direction::backward, position, false);
    // With 40 lines before the position, index 40 is the first at or after it. If there is none,
    // set_lines falls back to 39, the last.
    const int highlighted = static_cast<int>(lines.size());
    std::ranges::move(read(Direction::forward, position, true), std::back_inserter(lines));
    set_lines(std::move(lines), highlighted);
}

/// A page of lines, in the list's order.
std::vector<ListModel::Line> TableList::read(Direction direction, const std::vector<Value>& position, bool inclusive)
{
    std::vector<Line> lines;
    for (db::Table::Row& row : pages().read(direction, position, page_size, inclusive))
        lines.push_back(line_for(std::move(row)));
    // A full page may have been the last one; the next read then brings nothing and clears the
    // flag.
    has_more_[static_cast<int>(direction)] = lines.size() == page_size;
    if (direction == Direction::backward)
        std::ranges::reverse(lines);
    return lines;
}

} // namespace zolta::ui
