// What the three lists of the main screen show.
#pragma once

#include "frame/document_lists.h"

namespace zolta::counter {

frame::DocumentLists make_lists();

/// The working desk's open documents or, in the modification mode, its closed ones of GLO.F_I to GLO.F_F that nobody
/// has been billed for yet.
db::Sql documents_to_list(std::string_view mode);

/// Lists instead the desk's documents whose name (criterion "R"), destination ("D") or third party is `value`.
void search(ui::Browse<FACJ>& list, std::string_view mode, std::string_view criterion, std::string_view value);

} // namespace zolta::counter
