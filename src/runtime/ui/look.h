#pragma once

namespace zolta::ui {

/// Gives the application its font, colours and style, which are the same on every desktop.
void apply_look();

} // namespace zolta::ui
