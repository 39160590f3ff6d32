#include "counter/taxes.h"

#include <map>

#include "counter/documents.h"
#include "frame/codes.h"
#include "frame/module_state.h"
#include "ledger/document_totals.h"
#include "lines/line_rules.h"
#include "runtime/ui/message.h"

namespace zolta::counter {
namespace {

using lines::is_article;

/// The items that one imputation taxes.
struct TaxBase {
    double amount = 0;
    int items = 0;
};

using TaxBases = std::map<Text<16>, TaxBase>;

bool is_taxed(const FAIJ& item) { return is_on(item.APLICA_IVA); }
bool is_discounted(const FAIJ& item) { return is_taxed(item) && item.INDAPLICDSCTO == "1"; }
bool is_tax_line(const FAIJ& item) { return !is_article(item) && (item.QIMPTOS > 0 || is_tax(item)); }

/// A statement that is refused goes to the clipboard, for whoever the cashier calls.
std::vector<FAIJ> items_to_tax(const FACJ& document)
{
    try {
        return ledger::items_of(document);
    } catch (const db::Error& error) {
        ui::copy_to_clipboard(error.statement);
        db::Error told{error.code, concat(error.what(), " ", error.statement), error.statement, error.busy,
                       error.spoils};
        told.left = error.left;
        throw told;
    }
}

double discount_percentage(const FACJ& document)
{
    double percentage = 0;
    for (const FAF& payment : ledger::payments_of(document))
        if (is_percentage(payment.FORMAPAGO))
            percentage += payment.PORCTJ;
    return percentage;
}

/// Blank for an item that bears no tax; nothing when its concept does not exist.
std::optional<Text<16>> imputation_of(const FAIJ& item)
{
    if (!is_taxed(item))
        return "";
    if (is_article(item))
        return db::find_or_blank<ART>(GLO.CIAUSR, GLO.BODEGA, item.ARTICULO).IVA;
    if (const auto cash_concept = db::find<CPJ>(item.ARTICULO))
        return cash_concept->IVA;
    return std::nullopt;
}

/// Nothing when the tax of an item cannot be told.
std::optional<TaxBases> bases_of(const std::vector<FAIJ>& items, double percentage)
{
    TaxBases bases;
    for (const FAIJ& item : items) {
        const auto code = imputation_of(item);
        if (!code)
            return std::nullopt;
        if (code->empty())
            continue;
        TaxBase& base = bases[*code];
        base.amount += item.Q_FACTURA * item.PRECIO * (is_discounted(item) ? 1 - percentage / 100 : 1);
        ++base.items;
    }
    return bases;
}

/// The concept under which a tax is charged. The first sale that needs it creates it.
CPJ concept_of(const IPF& tax)
{
    if (const auto known = db::find<CPJ>(tax.IMPUTACION))
        return *known;
    const CPJ created{.CPTCDJ = tax.IMPUTACION,
                      .DESCRIPCION = tax.DESCRIPCION,
                      .REQFPAGO = "N",
                      .NTZ = own::GLO.TIPODEIVA ? nature::none : nature::debit,
                      .TPVALOR = "C",
                      .TPCONCEPTO = "I"};
    db::insert_if_absent(created);
    return created;
}

FAIJ tax_line(const FACJ& document, const CDJ& desk, const IPF& tax, const TaxBase& base)
{
    const CPJ cash_concept = concept_of(tax);
    return {.CNSFACJ = document.CNSFACJ,
            .TIPO_P = item_kind::cash_concept,
            .ARTICULO = tax.IMPUTACION,
            .DESCRIPCION = cash_concept.DESCRIPCION,
            .Q_FACTURA = 1,
            .PRECIO = rounded(base.amount * tax.TASA / 100),
            .MONEDA = desk.MONEDA,
            .IDTERCERO = document.IDTERCERO,
            .SOLICITANTE = document.SOLICITANTE,
            .DESTINO = document.DESTINO,
            .NTZ = cash_concept.NTZ,
            .QIMPTOS = static_cast<double>(base.items),
            .BASE = base.amount,
            .TASA = tax.TASA};
}

/// Puts `line` at the end of the document, in the place of the items of its code. One that is posted stays, or its tax
/// would be posted twice, and `line` carries only the rest.
void replace_tax_line(const FACJ& document, const std::vector<FAIJ>& items, FAIJ line)
{
    bool partly_posted = false;
    for (const FAIJ& old : items) {
        if (is_article(old) || old.ARTICULO != line.ARTICULO)
            continue;
        if (is_posted(old)) {
            line.PRECIO -= old.Q_FACTURA * old.PRECIO;
            line.BASE -= old.BASE;
            partly_posted = true;
        } else {
            db::remove(old);
        }
    }
    if (partly_posted && rounded(line.PRECIO) <= 0)
        return;
    line.ITEM_F = lines::next_item_number(document);
    db::insert(line);
}

} // namespace

double discount_on(const std::vector<FAIJ>& items, double percentage)
{
    double discount = 0;
    for (const FAIJ& item : items)
        if (is_discounted(item))
            discount += rounded(item.Q_FACTURA * item.PRECIO * percentage / 100);
    return discount;
}

void recompute_taxes(const FACJ& document, const CDJ& desk)
{
    const double percentage = discount_percentage(document);
    const std::vector<FAIJ> items = items_to_tax(document);
    const auto bases = bases_of(items, percentage);
    if (!bases)
        return;

    for (const FAIJ& item : items)
        if (is_tax_line(item) && !is_posted(item) && !bases->contains(item.ARTICULO))
            db::remove(item);
    for (const auto& [code, base] : *bases)
        if (const auto tax = db::find<IPF>(GLO.CIAUSR, code))
            replace_tax_line(document, items, tax_line(document, desk, *tax, base));
}

} // namespace zolta::counter
