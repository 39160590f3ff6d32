#pragma once

#include "frame/procedure.h"
#include "runtime/ui/list.h"

namespace zolta::frame {

/// Takes from `lists` what the user may not do, once the per-control rules are applied. An update button whose right
/// he lacks is hidden, unless he has no right at all. An action whose button is hidden on one list is withdrawn from
/// them all, and their menus go with any action or right that is missing.
void restrict_updates(ui::Window& window, const Rights& rights, const std::vector<ui::ListModel*>& lists);

} // namespace zolta::frame
