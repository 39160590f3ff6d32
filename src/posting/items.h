// Which documents and items a user may post or annul, and which of them are posted.
#pragma once

#include "platform/dicta.h"

namespace zolta::posting {

/// MCH.TABLA of the lines that come from cash documents.
inline constexpr auto cash_source = "FAIJ";

/// The documents that the working user may post and annul: everybody's, or only those that he registered.
class Reach {
public:
    Reach();

    bool covers(const FACJ& document) const { return !own_only_ || document.USUARIO == GLO.USUARIO; }

    /// The same as more conditions on FACJ, each after an AND.
    db::Sql condition() const { return own_only_ ? db::Sql{"AND FACJ.USUARIO = ?", GLO.USUARIO} : db::Sql{}; }

    /// Tells the user that there is nothing in it to work on.
    void say_nothing_found() const;

private:
    bool own_only_;
};

enum class DocumentTypes { all, posted_by_cash };

/// The closed documents with an item that is not posted, oldest first. Annulled ones are among them.
std::vector<int> waiting_documents(DocumentTypes types, const db::Sql& condition = {});

/// A document's items, in the order of their numbers.
std::vector<FAIJ> items_of(int document);
db::Sql items_selection(int document);

/// The ledger lines that came from a document, voucher by voucher.
std::vector<MCH> posted_lines(int document);

enum class ThirdParty { ignored, tested };

/// The item's dimensions that are tested against what the working user may work on.
dicta::DimensionFilter filter_of(const FACJ& document, const FAIJ& item, ThirdParty third_party);

/// Whether the item's dimensions are among those that the working user may work on.
bool passes_filter(const FACJ& document, const FAIJ& item, ThirdParty third_party);

/// Marks an item as posted to the voucher with that key.
void stamp(FAIJ item, std::string_view voucher);

/// The key of a voucher that one of the items is posted to; empty when there is none.
std::string voucher_among(const std::vector<FAIJ>& items);

} // namespace zolta::posting
