#pragma once

#include "runtime/ui/widgets.h"

namespace zolta::ui {

/// Makes Alt and a letter reach one control of a window at once. Where two texts mark the same letter, the default and
/// the close button keep it, and otherwise the first. Then each button or tab that has neither a letter nor a key of
/// its own gets a free one, as far as they go.
void share_out_mnemonics(const std::vector<std::unique_ptr<Widget>>& widgets);

} // namespace zolta::ui
