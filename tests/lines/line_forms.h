#pragma once

#include "support/club.h"

namespace zolta {

/// The club, and a way to open the line forms as the counter does.
struct LineForms : support::Club {
    using Request = dicta::Request;

    template <db::Record Line>
    void open_line(const FACJ& document, Request request, const Line& line, std::function<void()> form)
    {
        open_on(document, [=] {
            dicta::buffer<Line>() = line;
            dicta::request() = request;
            form();
        });
    }

    /// Types where the focus is and presses Enter.
    void keys(const std::string& text)
    {
        user.types(text);
        user.presses("Return");
    }
};

} // namespace zolta
