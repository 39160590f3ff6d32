/*
 * Supplies the frame that the document windows are built on: the heading, the search tabs, the
 * order of the list and the search itself. Selecting a document refreshes the name in GLO and the
 * desk name that the heading shows. A search tab runs its action and returns the focus to the
 * list. The actions that use highlight_nearest() search in the order last given to order_by(), so
 * a window must set an order before its first search.
 */
#include "documents/queries/document_query.h"

#include "frame/module_state.h"

namespace zolta::documents {

DocumentQuery::DocumentQuery(std::string procedure, std::vector<std::string> ruled, const Columns& columns)
    : Screen{std::move(procedure), std::move(ruled)}, lists_{columns.documents, columns.payments, columns.items}
{
    // The handler calls highlighted_name(), which is pure virtual here, so no selection may be
    // raised until the derived window has been constructed.
    lists_.on_select([this] {
        own::GLO.NOMBREPAC = highlighted_name();
        desk_name_.clear(); // rather than another document's, should the read fail
        desk_name_ = db::find_or_blank<CDJ>(lists_.document().CAJA).DESCRIPCION;
    });
}

// The desk is shown from desk_name_, which the selection handler refills, so the heading follows
// the highlight without being built again.
ui::Control DocumentQuery::heading(ui::Control third_party)
{
    return ui::Group{"", ui::Column{ui::Row{ui::Display{"", GLO.NOMCCJ, "s20"}.strong(),
                                            ui::Display{"Caja :", desk_name_, "s30"}.strong(),
                                            ui::Display{"Cajero :", GLO.USJADM, "s30"}.strong(), ui::Spacer{},
                                            ui::Display{"", GLO.FEC_APERT, "d6."}.strong()},
                                    third_party.strong()}};
}

ui::Control DocumentQuery::search_tab(std::string title, const ui::Entry& entry, ui::Action search)
{
    // The search runs before the focus moves, so the user lands on the list with the highlight
    // already at its new place.
    return ui::Tab{std::move(title), entry.on_accept([this, search] {
                       search();
                       control("?Browse:1").focus();
                   })};
}

/// Both windows have the one help text.
ui::Control DocumentQuery::help()
{
    return ui::Button{"?Help", "A&yuda", [] { frame::Procedure{"Zolta:SlcFAC"}.show_help(); }};
}

// The order is kept in order_ as well as given to the list, because highlight_nearest() reads the
// table on its own and must agree with the list on what comes next.
void DocumentQuery::order_by(std::string columns) { lists_.documents.order_by(order_ = std::move(columns)); }

void DocumentQuery::highlight_nearest(const db::Sql& condition, FACJ from)
{
    using Direction = db::Pages::Direction;
    const ui::WaitCursor wait;
    // Matches are paged in the list's own order, so that "forward" here means further down the
    // list.
    const db::Pages matches{FACJ::table(), condition, order_};
    // Looks from the highlighted document onwards first. With matches at 10 and 40 in ascending
    // order, a highlight at 20 goes to 40.
    auto found = matches.read(Direction::forward, matches.position_of(&from), 1, true);
    // Past the last match the search turns back: from 50, with matches at 10 and 40, it reads
    // backward and finds 40. If that finds nothing either, the highlight goes to `from` again.
    if (found.empty())
        found = matches.read(Direction::backward, matches.position_of(&from), 1);
    lists_.documents.highlight(found.empty() ? from : *static_cast<const FACJ*>(found.front().get()));
}

db::Sql within(std::string_view date, const Value& first, const Value& last)
{
    // A condition that holds for every row comes first, so that each bound can be added with a
    // leading AND and the result is valid SQL even with both ends empty. With only `first` given
    // for F_EMISION it reads "1 = 1 AND F_EMISION >= ?". Both bounds are inclusive. The values
    // travel as parameters, but `date` goes into the text as it is, so it must be an expression
    // from the program and not typed input.
    db::Sql condition{"1 = 1"};
    if (!first.empty())
        condition += {concat("AND ", date, " >= ?"), first};
    if (!last.empty())
        condition += {concat("AND ", date, " <= ?"), last};
    return condition;
}

} // namespace zolta::documents
