#pragma once

#include "platform/dicta.h"

namespace lines {

/// What else inserting or deleting a tip does, in the same transaction. False undoes it all and keeps the form open.
using TipSequel = std::function<bool(const FAIJ& tip)>;

/// As `zolta::FRMFAIJPROP`.
void run_tip_form(TipSequel sequel);

} // namespace lines
