#pragma once

#include "runtime/ui/list.h"

namespace zolta::ui {

/// Two lists side by side, of the rows on offer and the rows chosen, with the buttons that move rows between them.
template <class T>
class Mover {
public:
    /// The names of the buttons ">>", ">", "<<" and "<".
    struct Buttons {
        std::string choose_all, choose, drop_all, drop;
    };

    /// Rows that move take their place by `before`.
    Mover(const ListColumns<T>& columns, std::function<bool(const T&, const T&)> before)
        : offered{"?Offered", columns}, chosen{"?Chosen", columns}, before_{std::move(before)}
    {}

    Control control(std::string offered_title, std::string chosen_title, const Buttons& buttons)
    {
        offered.select_button(buttons.choose);
        chosen.select_button(buttons.drop);
        return Row{Group{std::move(offered_title), offered.control()},
                   Column{Spacer{}, Button{buttons.choose_all, ">>", [this] { move(offered, chosen, true); }}.width(3),
                          Button{buttons.choose, ">", [this] { move(offered, chosen, false); }}.width(3),
                          Button{buttons.drop_all, "<<", [this] { move(chosen, offered, true); }}.width(3),
                          Button{buttons.drop, "<", [this] { move(chosen, offered, false); }}.width(3), Spacer{}},
                   Group{std::move(chosen_title), chosen.control()}};
    }

    List<T> offered, chosen;

private:
    void move(List<T>& from, List<T>& to, bool all)
    {
        if (from.empty())
            return;
        auto staying = from.rows(), arrived = to.rows();
        const auto first = staying.begin() + (all ? 0 : from.highlighted()), last = all ? staying.end() : first + 1;
        arrived.insert(arrived.end(), first, last);
        staying.erase(first, last);
        std::ranges::stable_sort(arrived, before_);
        from.assign(std::move(staying));
        to.assign(std::move(arrived));
    }

    std::function<bool(const T&, const T&)> before_;
};

} // namespace zolta::ui
