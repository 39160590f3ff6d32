#include "posting/policies.h"

#include "frame/codes.h"
#include "platform/treno.h"
#include "runtime/values/remembered.h"

namespace zolta::posting {
namespace {

bool is_concept(const FAIJ& item) { return item.TIPO_P == item_kind::cash_concept; }

std::vector<dicta::PostingLine> ledger_lines(std::vector<dicta::PostingLine> lines, const FACJ& document)
{
    std::erase_if(lines, [](const dicta::PostingLine& line) { return !alike(line.TIPO, "CON"); });
    if (is_annulled(document))
        for (dicta::PostingLine& line : lines)
            line.VALOR = 0;
    return lines;
}

} // namespace

DocumentEntries Policies::apply(const FACJ& document, const std::vector<FAIJ>& items, ThirdParty third_party)
{
    DocumentEntries entries;
    bool reached_a_policy = false;
    for (const FAIJ& item : items) {
        if (is_posted(item) || !passes(document, item, third_party))
            continue;

        const auto place = [&] { return concat(" para Item ", item.ITEM_F, " de la Factura ", document.FACTURA); };
        const char* kind = is_concept(item) ? "Concepto" : "Articulo";
        const auto& policy = policy_of(item);
        if (!policy) {
            entries.problems.push_back(
                concat("Politica de Contabilización ó ", kind, " ", item.ARTICULO, place(), " No definido "));
            break;
        }

        reached_a_policy = true;
        if (const auto& lines = lines_of(policy->code, item.Q_FACTURA * item.PRECIO); !lines.empty())
            entries.handled.push_back({item, policy->description, ledger_lines(lines, document)});
        else
            entries.problems.push_back(
                concat("Cuenta de Contabilizacion", place(), " No Ubicada, ", kind, " : ", item.ARTICULO));
    }
    entries.is_whole = entries.handled.size() == items.size();
    if (!reached_a_policy)
        entries.problems.push_back("Factura Sin Items para Contabilizar " + document.FACTURA);
    return entries;
}

const std::optional<Policies::Policy>& Policies::policy_of(const FAIJ& item)
{
    return remembered(policies_, {item.TIPO_P, item.ARTICULO}, [&]() -> std::optional<Policy> {
        if (is_concept(item)) {
            if (const auto cash_concept = db::find<CPJ>(item.ARTICULO))
                return Policy{cash_concept->POLCONTABLE, cash_concept->DESCRIPCION};
        } else if (const auto article = db::find<ART>(GLO.CIAUSR, GLO.BODEGA, item.ARTICULO)) {
            return Policy{article->POLCONTABLE, "VENTA ARTICULO " + upper(article->DESCRIPCION)};
        }
        return std::nullopt;
    });
}

bool Policies::passes(const FACJ& document, const FAIJ& item, ThirdParty third_party)
{
    const dicta::DimensionFilter filter = filter_of(document, item, third_party);
    std::string key;
    for (const Text<20>& value :
         {filter.AREA, filter.CCOSTO, filter.GRUPO, filter.SUBGRUPO, filter.DPTO, filter.UBICACION, filter.SECCION,
          filter.SUCURSAL, filter.COMPANIA, filter.PROYECTO, filter.IDTERCERO})
        key.append(value.str()).push_back('\n');
    return remembered(filters_, key, [&] { return passes_filter(document, item, third_party); });
}

const std::vector<dicta::PostingLine>& Policies::lines_of(const Text<16>& policy, double amount)
{
    return remembered(lines_, {policy, amount}, [&] {
        return treno::OVERCUMA(cash_source, policy, amount) != 0 ? GLO.QCUED : std::vector<dicta::PostingLine>{};
    });
}

} // namespace zolta::posting
