#pragma once

namespace ui {

/// Gives the application its font, colours and style, which are the same on every desktop.
void apply_look();

} // namespace ui
