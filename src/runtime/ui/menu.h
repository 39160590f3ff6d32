#pragma once

#include "runtime/ui/controls.h"

namespace zolta::ui {

/// A button that looks like a line of a menu. The left and right arrows go from one column of them to the next.
struct MenuItem : Button {
    MenuItem(std::string text, Action action);
};

} // namespace zolta::ui
