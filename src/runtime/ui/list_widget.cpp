/*
 * Shows a ListModel in a Qt tree view and turns keys, clicks and scrolling into calls on it. Input
 * either goes through the host to the list or presses one of the window's buttons; a refresh then
 * calls follow, which compares revisions and takes over new lines, highlight and scroll position.
 * While the view itself moves the selection or sizes columns, following_ is set, so that the
 * signals this raises are not taken for the user's doing. Nearing either end of the lines read so
 * far asks the list for more.
 */
#include <numeric>

#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>

#include "runtime/ui/list.h"
#include "runtime/ui/qt.h"
#include "runtime/ui/server_wait.h"
#include "runtime/ui/widgets.h"

namespace zolta::ui {
namespace {

using Direction = db::Pages::Direction;

/// The lines of a list as Qt's views read them.
class Lines : public QAbstractTableModel {
public:
    Lines(const ListModel& list, QObject* parent) : QAbstractTableModel{parent}, list_{list} {}

    void reset()
    {
        beginResetModel();
        // The count is a copy, changed only inside a reset, because Qt must not see the number of
        // rows change without being told.
        rows_ = static_cast<int>(list_.lines().size());
        endResetModel();
    }

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex&) const override { return static_cast<int>(list_.headings().size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // The list may have shrunk since the last reset: Qt can still ask for row 30 of 40 when 12
        // lines are left.
        if (index.row() >= std::ssize(list_.lines()))
            return {};
        const ListModel::Line& line = list_.lines()[index.row()];
        const ListModel::Cell& cell = line.cells[index.column()];
        if (role == Qt::DisplayRole)
            return qt(cell.text);
        // The behind bit picks the role and is then taken off: 0x1FFFF00 paints the background
        // 0xFFFF00, while plain 0xFFFF00 colours the text. With the bit, even black is possible,
        // as 0x1000000 is not 0.
        if (cell.colour != 0 && role == (cell.colour & behind ? Qt::BackgroundRole : Qt::ForegroundRole))
            return QColor{cell.colour & ~behind};
        if (role == Qt::CheckStateRole && list_.has_marks() && index.column() == 0)
            return line.marked ? Qt::Checked : Qt::Unchecked;
        return role == Qt::TextAlignmentRole ? alignment(index.column()) : QVariant{};
    }

    QVariant headerData(int column, Qt::Orientation, int role) const override
    {
        if (role == Qt::DisplayRole)
            return qt(list_.headings()[column].title);
        return role == Qt::TextAlignmentRole ? alignment(column) : QVariant{};
    }

private:
    QVariant alignment(int column) const
    {
        return (Qt::AlignVCenter | (list_.headings()[column].picture.is_amount() ? Qt::AlignRight : Qt::AlignLeft))
            .toInt();
    }

    const ListModel& list_;
    int rows_ = 0;
};

/// Paints a cell's own background, which the style sheet and the highlight would hide.
class Cells : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& usual, const QModelIndex& index) const override
    {
        QStyleOptionViewItem option = usual;
        if (const QVariant colour = index.data(Qt::BackgroundRole); colour.isValid()) {
            painter->fillRect(option.rect, colour.value<QColor>());
            // The base class would paint the highlight, the hover or the alternate row colour over
            // the fill, so it is told of none of them.
            option.state &= ~(QStyle::State_Selected | QStyle::State_MouseOver);
            option.features &= ~QStyleOptionViewItem::Alternate;
        }
        QStyledItemDelegate::paint(painter, option, index);
    }
};

class ListView : public QTreeView {
public:
    ListView(ListModel& list, Host& host) : list_{list}, host_{host}
    {
        setModel(lines_);
        setItemDelegate(new Cells{this});
        setRootIsDecorated(false);
        setUniformRowHeights(true);
        setAlternatingRowColors(true);
        // fit_columns shares out the spare width itself.
        header()->setStretchLastSection(false);
        header()->setSectionsMovable(false);
        header()->setMinimumSectionSize(20);
        // The signal comes for the program's own resizing too, which following_ rules out. Once
        // the user has dragged a column, the flag stays set and fit_columns leaves the widths
        // alone.
        connect(header(), &QHeaderView::sectionResized, [this] { sized_by_user_ |= !following_; });
        connect(verticalScrollBar(), &QScrollBar::valueChanged, [this] { read_ahead_soon(); });
    }

    /// Follows the list, keeping the highlighted row where it stands on the screen.
    void follow()
    {
        const QScopedValueRollback following{following_, true};
        if (std::exchange(revision_, list_.revision()) != list_.revision()) {
            // Taken before the reset, which clears the current index. With row 12 current and row
            // 10 at the top there are 2 rows above; if the highlight is then at 40, the view
            // scrolls to 38.
            const int rows_above = std::max(currentIndex().row(), 0) - verticalScrollBar()->value();
            lines_->reset();
            measure_columns();
            fit_columns();
            // A reset merely schedules the layout. Without this call the scroll bar would still
            // have its old range and could cut off the value set next.
            executeDelayedItemsLayout();
            verticalScrollBar()->setValue(list_.highlighted() - rows_above);
        }
        const QModelIndex highlighted = lines_->index(list_.highlighted(), 0);
        if (currentIndex().row() != highlighted.row()) {
            // Making a row current would scroll to it and undo the position just restored. Only a
            // jump may bring the row into view, below.
            setAutoScroll(false);
            setCurrentIndex(highlighted);
            setAutoScroll(true);
        }
        if (list_.take_jump())
            scrollTo(highlighted);
    }

    QSize sizeHint() const override
    {
        int width = 24;
        for (int column = 0; column < header()->count(); ++column)
            width += std::max(header()->sectionSizeHint(column), usual_width(column) + cell_padding);
        // The height is the heading plus the wanted rows: at a font height of 16, ten rows add 10
        // * 22 + 8 = 228 pixels.
        return {std::clamp(width, 300, 1000),
                header()->sizeHint().height() + list_.wanted_rows() * (fontMetrics().height() + 6) + 8};
    }

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        // The base class may scroll sideways to the current cell, which would shift the columns as
        // the user moves up and down.
        const int scrolled = horizontalScrollBar()->value();
        QTreeView::currentChanged(current, previous);
        horizontalScrollBar()->setValue(scrolled);
        // Reporting a move that came from follow would run the list's on_select again during a
        // refresh.
        if (!following_ && current.isValid() && current.row() != list_.highlighted())
            host_.handle([&] { list_.highlight_line(current.row()); });
    }

    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent*) const override
    {
        // Exactly one row is selected whatever modifier keys are held, and a click below the last
        // row leaves it selected.
        return index.isValid() ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                               : QItemSelectionModel::NoUpdate;
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Insert: return press(ListAction::insert);
        case Qt::Key_Delete: return press(ListAction::remove);
        // Home and End go to the list, since the view knows only the pages read so far.
        case Qt::Key_Home: return host_.handle([&] { list_.go_to_end(Direction::backward); });
        case Qt::Key_End: return host_.handle([&] { list_.go_to_end(Direction::forward); });
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A named button comes before marking. With neither, the key is ignored, so that Qt
            // passes it on to the parent widget.
            if (!list_.button(ListAction::change).empty())
                return press(ListAction::change);
            return list_.has_marks() ? toggle_mark() : event->ignore();
        case Qt::Key_Space: return list_.has_marks() ? toggle_mark() : keyboardSearch(" ");
        default: QTreeView::keyPressEvent(event);
        }
    }

    void keyboardSearch(const QString& text) override
    {
        if (text.isEmpty() || !text.front().isPrint())
            return;
        // Keys typed in quick succession build one word: G, A, R seeks "G", "GA", "GAR". After a
        // pause of more than 1.2 seconds the next key starts afresh.
        if (!since_typed_.isValid() || since_typed_.hasExpired(1200))
            typed_.clear();
        since_typed_.start();
        typed_ += text;
        host_.handle([&] { list_.seek_typed(typed_.toStdString()); });
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        // The base class goes first because it makes the clicked row current, and toggle_mark
        // works on the highlighted row.
        QTreeView::mousePressEvent(event);
        const QModelIndex index = indexAt(event->pos());
        if (list_.has_marks() && index.isValid() && index.column() == 0 && event->button() == Qt::LeftButton)
            toggle_mark();
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (indexAt(event->pos()).isValid())
            list_.has_marks() ? toggle_mark() : press(ListAction::change);
    }

    void contextMenuEvent(QContextMenuEvent* event) override
    {
        if (!list_.has_menu())
            return;
        // popup returns at once, so the menu has to outlive this method; it deletes itself when it
        // closes.
        auto* menu = new QMenu{this};
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (const ListAction action : {ListAction::insert, ListAction::change, ListAction::remove}) {
            // An action whose button is not found gets no item.
            if (const Widget* button = host_.find(list_.button(action))) {
                QAction* item = menu->addAction(qt(button->element.text));
                item->setEnabled(button->element.usable());
                // Queued, so that the button is pressed from the event loop and not from within
                // the menu's own handling of the click.
                connect(
                    item, &QAction::triggered, this, [this, action] { press(action); }, Qt::QueuedConnection);
            }
        }
        menu->popup(event->globalPos());
    }

    /// Until it is shown the view has no height of its own, so a row brought into view before that may lie outside it.
    void showEvent(QShowEvent* event) override
    {
        QTreeView::showEvent(event);
        if (currentIndex().isValid())
            scrollTo(currentIndex());
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QTreeView::resizeEvent(event);
        // Marks the column widths set below as the program's, not the user's.
        const QScopedValueRollback following{following_, true};
        fit_columns();
        read_ahead_soon();
    }

private:
    static constexpr int cell_padding = 16;

    void press(ListAction action)
    {
        if (Widget* button = host_.find(list_.button(action)))
            button->press();
    }

    void toggle_mark()
    {
        if (!list_.empty())
            host_.handle([&] { list_.toggle_mark(list_.highlighted()); });
    }

    /// Not at once: the view may be in the middle of a key press or a drag.
    void read_ahead_soon()
    {
        // With the view as context, the call is dropped if the view is destroyed first.
        QTimer::singleShot(0, this, [this] { read_ahead(); });
    }

    void read_ahead()
    {
        if (is_waiting_for_server()) // the connection is busy: the rows come once it is free
            return QTimer::singleShot(100, this, [this] { read_ahead(); });
        constexpr int margin = 5;
        const QScrollBar& bar = *verticalScrollBar();
        // Both hold when the lines fit in the view: the maximum is then 0, and 0 lies within the
        // margin of either end. extend itself turns down a direction that has no more rows.
        const bool near_end = bar.value() >= bar.maximum() - margin, near_start = bar.value() <= margin;
        if ((near_end && list_.has_more(Direction::forward)) || (near_start && list_.has_more(Direction::backward)))
            host_.handle([&] {
                if (near_end)
                    list_.extend(Direction::forward);
                if (near_start)
                    list_.extend(Direction::backward);
            });
    }

    int usual_width(int column) const
    {
        const Picture& picture = list_.headings()[column].picture;
        const int characters = picture.width() ? picture.width() : 20;
        // A text picture of 30 characters counts as 24, one of 18 as 10, one of 6 as 6; without a
        // width, 20 is assumed and cut to 10. The result stays above zero, which fit_columns needs
        // for its division.
        return width_of(*this, picture.is_text() && characters >= 25 ? 24 : std::min(characters, 10));
    }

    /// Each column needs room for its heading and for the longest text that it has shown.
    void measure_columns()
    {
        header()->ensurePolished(); // its padding comes from the style sheet
        needed_.resize(header()->count());
        for (int column = 0; column < header()->count(); ++column) {
            std::string_view longest;
            // The longest text is chosen by its length in bytes, so that just one text per column
            // has to be measured in pixels.
            for (const ListModel::Line& line : list_.lines())
                if (line.cells[column].text.size() > longest.size())
                    longest = line.cells[column].text;
            const int mark = list_.has_marks() && column == 0 ? 24 : 0;
            const int text = std::min(fontMetrics().horizontalAdvance(qt(longest)), 380) + cell_padding + mark;
            // The earlier need is part of the maximum, so a column does not shrink when the next
            // page holds shorter texts.
            needed_[column] = std::max({needed_[column], header()->sectionSizeHint(column), text});
        }
    }

    /// The spare room goes to the columns in step with what they usually hold.
    void fit_columns()
    {
        if (sized_by_user_ || needed_.empty())
            return;
        int spare = std::max(0, viewport()->width() - std::accumulate(needed_.begin(), needed_.end(), 0));
        int weights = 0;
        for (int column = 0; column < header()->count(); ++column)
            weights += usual_width(column);
        for (int column = 0; column < header()->count(); ++column) {
            // Spare room and weights both go down as columns are served, so rounding loses
            // nothing: 100 pixels over three equal columns give 33, 33 and 34.
            const int extra = spare * usual_width(column) / weights;
            setColumnWidth(column, needed_[column] + extra);
            spare -= extra;
            weights -= usual_width(column);
        }
    }

    ListModel& list_;
    Host& host_;
    // Reads list_, so it must be declared after it. The view owns it as its parent.
    Lines* lines_ = new Lines{list_, this};
    // A list starts at revision 1, so the first follow takes this for a change and loads the
    // lines.
    unsigned revision_ = 0;
    bool following_ = false;
    bool sized_by_user_ = false;
    std::vector<int> needed_;
    QString typed_;
    QElapsedTimer since_typed_;
};

struct ListWidget : Widget {
    // The element must have its list set, as ListModel::control does.
    ListWidget(Element& element, Host& host) : Widget{element, host} { widget = new ListView{*element.list, host}; }
    void refresh() override { static_cast<ListView*>(widget)->follow(); }
};

} // namespace

std::unique_ptr<Widget> make_list_widget(Element& element, Host& host)
{
    return std::make_unique<ListWidget>(element, host);
}

} // namespace zolta::ui
