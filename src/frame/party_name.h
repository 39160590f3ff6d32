// The names by which lists and papers know a document and those who take part in it.
#pragma once

#include "platform/dicta.h"

namespace zolta::frame {

/// The name of `third_party` as `document` shows it. Empty when it is unknown or the document is an affiliate's.
Text<25> party_name(const FACJ& document, std::string_view third_party);

/// The name that the document carries, or else that of its third party: what GLO:NOMBREPAC holds.
Text<25> party_name(const FACJ& document);

} // namespace zolta::frame
