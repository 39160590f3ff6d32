/*
 * Runs the list window that a Selection describes. The request and the starting position come from
 * dicta, and the result goes back the same way: the chosen row in the table's buffer and the
 * outcome in the response. The caller therefore has to fill the buffer and set the request before
 * the call.
 */
#include "suite/muran/selection.h"

#include "runtime/ui/window.h"

namespace zolta::muran {
namespace {

// Copies column by column, as the row's type is not known here. Both pointers must lead to rows of
// `table`.
void copy_row(const db::Table& table, const void* from, void* to)
{
    for (const db::Column& column : table.columns())
        table.field(column, to).set(table.field(column, from).get());
}

// For the order "ANO, MES" this gives the buffer's year and month, in that sequence.
std::vector<Value> primed_position(const db::Table& table, std::string_view order)
{
    std::vector<Value> position;
    for (const std::string& name : db::names_in(order))
        position.push_back(table.field(table.column(name), dicta::buffer(table)).get());
    return position;
}

} // namespace

void show(const Selection& selection)
{
    // Taking the request also resets it, so the next window does not inherit it. Without a select
    // request the list is only for looking, and the button stays hidden.
    const bool selects = std::exchange(dicta::request(), dicta::Request::none) == dicta::Request::select;
    // Set beforehand, so that every way out except completing the window counts as cancelled.
    dicta::response() = dicta::Response::cancelled;

    ui::TableList list{"?List", *selection.table, selection.columns};
    list.where(selection.range);
    list.order_by(selection.orders.front().second);
    // The values must belong to the columns the list is ordered by, hence the same first order in
    // both calls.
    list.locate(primed_position(*selection.table, selection.orders.front().second));
    list.select_button("?Select");

    std::string sought;
    // Index into `selection.orders`; the options below carry the same numbers, 0 for the code and
    // 1 for the name.
    int order = 0;
    std::vector<ui::Option> orders;
    for (const auto& each : selection.orders)
        orders.emplace_back(each.first, orders.size());

    ui::Window window{selection.title,
                      ui::Column{ui::Row{ui::Entry{"?Locator", "&Buscar :", sought, "s40"}.width(20).on_accept([&] {
                                             list.seek_typed(sought);
                                             window["?List"].focus();
                                         }),
                                         ui::Spacer{},
                                         ui::RadioButtons{"?Order", "", order, orders}
                                             .visible_when([&] { return orders.size() > 1; })
                                             .on_accept([&] {
                                                 list.order_by(selection.orders[order].second);
                                                 window["?List"].focus();
                                             })},
                                 list.control(14),
                                 ui::Row{ui::Spacer{},
                                         ui::Button{"?Select", "&Seleccionar", [&] { window.complete(); }}
                                             .as_default()
                                             .visible_when([&] { return selects; })
                                             .enabled_when([&] { return !list.empty(); }),
                                         ui::CloseButton{"?Close", "Sa&lir"}}}};
    window["?List"].focus();

    // On cancelling the buffer keeps what the caller put there.
    if (window.run()) {
        copy_row(*selection.table, list.current_row(), dicta::buffer(*selection.table));
        dicta::response() = dicta::Response::completed;
    }
}

} // namespace zolta::muran
