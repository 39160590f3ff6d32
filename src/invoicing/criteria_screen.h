#pragma once

#include "frame/screen.h"

namespace zolta::invoicing {

/// A window that asks which third parties, desks or dates to work on.
class CriteriaScreen : public frame::Screen {
public:
    using Screen::Screen;

protected:
    /// A third party as it is typed, and the row that was last found for it.
    struct Party {
        Text<20> code;
        PRO found;

        Text<60> name() const { return found.IDTERCERO == code ? found.RAZONSOCIAL : Text<200>{}; }
    };

    /// The code with its lookup button, and the name beside it.
    ui::Control party_entry(std::string name, std::string prompt, Party& party, std::string button);

    /// GLO.F_I and GLO.F_F, as the item and the desk report take them.
    static ui::Control issue_dates();

    /// The module's GLO.DESDE and GLO.HASTA. `desk_taken`, when given, hears each code that either of them accepts.
    ui::Control desk_range(const std::function<void(const Value& code)>& desk_taken = {});

    /// Two entries side by side. A first code that passes the last one takes it along.
    static ui::Control code_range(const ui::Control& first, const ui::Control& last);

    /// Starts a report's criteria afresh, and tells whether all the `codes` that it needs are given.
    static bool may_report(std::initializer_list<Value> codes);

    /// Empties what the item and the desk report are handed.
    static void clear_criteria();
};

} // namespace zolta::invoicing
