/*
 * Takes the name that the document carries before it reads PRO, and never reads PRO for a document
 * whose TABLA is "A".
 */
#include "frame/party_name.h"

namespace zolta::frame {

Text<25> party_name(const FACJ& document, std::string_view third_party)
{
    constexpr auto affiliates = "A";
    if (alike(document.TABLA, affiliates))
        return {};
    return db::find_or_blank<PRO>(Text<20>{third_party}).RAZONSOCIAL;
}

Text<25> party_name(const FACJ& document)
{
    return document.RAZ_SOCIAL.empty() ? party_name(document, document.IDTERCERO) : Text<25>{document.RAZ_SOCIAL};
}

} // namespace zolta::frame
