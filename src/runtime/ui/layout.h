#pragma once

#include "runtime/ui/widgets.h"

namespace zolta::ui {

/// Makes the widgets of `content` and places them in `window`. They come back in reading order, which is tab order.
std::vector<std::unique_ptr<Widget>> lay_out(Element& content, QWidget& window, Host& host);

} // namespace zolta::ui
