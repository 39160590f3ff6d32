#pragma once

namespace zolta::host {

/// Has the user select a desk, and then shows "Menu Principal de Caja" until he leaves.
void run_main_menu();

} // namespace zolta::host
