// The item form: the voucher of a concept that collects commitments.

#include "lines/item_form.h"
#include "platform/pelos1.h"
#include "platform/treno.h"

namespace zolta::lines {
namespace {

/// Opens the voucher window on what the third party owes, and gives the key that it answers.
std::string generate_voucher(std::string_view third_party)
{
    struct HandOver {
        Text<250> text = std::exchange(GLO.STRING, "");
        Text<4> commitment_class = std::exchange(GLO.CLASE_NOM, "C");

        ~HandOver()
        {
            GLO.STRING = text;
            GLO.CLASE_NOM = commitment_class;
            GLO.ORDEN = GLO.FILTRADO = "";
        }
    } restored_at_return;

    GLO.ORDEN.clear();
    pelos1::WINTAGFCT2(third_party, "CJ");
    return GLO.STRING.str();
}

} // namespace

ui::Control ItemForm::voucher_row()
{
    const ui::Control key = ui::Entry{"?FAIJ:CNSCIG", "Comprobante :", row_.CNSCIG, "s40"}.tip("Nro Interno").width(20);
    return ui::Row{key.on_accept([this] { take_typed_voucher(); }),
                   ui::Button{"?Button6", "...", [this] { link_voucher(); }}.width(1).tip("Generar el comprobante")}
        .enabled_when([this] { return inserting(); });
}

bool ItemForm::needs_voucher() const { return !is_article(row_) && alike(concept_.REQFPAGO, "I"); }

void ItemForm::link_voucher()
{
    const auto voucher = db::find<CIG>(generate_voucher(document_.IDTERCERO));
    if (!voucher)
        return report_no_voucher();

    generated_.push_back(*voucher);
    row_.CNSCIG = voucher_key_ = voucher->CNSCIG;
    row_.PRECIO = voucher_amount_ = voucher->VALOR;
    row_.MONEDA = dicta::buffer<FCT>().MONEDA;
    if (row_.Q_FACTURA == 0)
        row_.Q_FACTURA = 1;
    annul_vouchers_but(row_.CNSCIG);
}

/// The lines of the voucher become payments, so an annulled one will not do, nor one that another line holds: its
/// payments would be taken twice, and deleting either line would annul what the other one collected.
void ItemForm::take_typed_voucher()
{
    const Text<40> typed = std::exchange(row_.CNSCIG, voucher_key_);
    if (!typed.empty()) {
        const auto voucher = db::find<CIG>(typed);
        if (!voucher || voucher->ESTADO == annulled_mark)
            return report_no_voucher();
        if (const auto holder = holder_of(typed))
            return report_held_voucher(*voucher, *holder);
    }
    row_.CNSCIG = voucher_key_ = typed;
}

/// The document of another live line that holds the voucher.
std::optional<FACJ> ItemForm::holder_of(std::string_view voucher) const
{
    return db::first<FACJ>("WHERE ANULADO <> ? AND ESTADO NOT IN (?, ?) AND CNSFACJ IN (SELECT CNSFACJ FROM FAIJ "
                           "WHERE CNSCIG > '' AND CNSCIG = ? AND CNSFAIJ <> ?) ORDER BY CNSFACJ",
                           annulled_mark, document_state::merged, document_state::split, voucher, stored_.CNSFAIJ);
}

void ItemForm::report_held_voucher(const CIG& voucher, const FACJ& holder)
{
    ui::message(concat("Comprobante ", voucher.N_CBTE, " Ya Asociado a la Factura ", holder.FACTURA), "Comprobante",
                ui::Icon::information);
    control("?FAIJ:CNSCIG").focus();
}

void ItemForm::report_no_voucher()
{
    ui::message("Comprobante no Generado", "Comprobante", ui::Icon::information);
    control("?Button6").focus();
}

/// A voucher that no line holds has paid commitments with money that nobody took. Each is annulled once.
/// They stay the form's own until the annulment is committed, so that a write that is undone annuls them again.
void ItemForm::annul_vouchers_but(std::string_view kept)
{
    for (const CIG& voucher : generated_)
        if (voucher.CNSCIG != kept)
            treno::O_ANULACIG(voucher.CNSCIG, concat(document_.CNSFACJ));
    db::after_commit([this, kept = std::string{kept}] {
        std::erase_if(generated_, [&](const CIG& voucher) { return voucher.CNSCIG != kept; });
    });
}

bool ItemForm::may_cancel()
{
    if (generated_.empty())
        return true;
    if (!ui::confirm("Este Item Tiene Generado un Comprobante " + generated_.back().N_CBTE +
                         " Si Cancela no queda Asociado a Ninguna Factura, Desea Cancelar ?",
                     "Atención", ui::Icon::error)) {
        control("?OK").focus();
        return false;
    }
    annul_vouchers_but("");
    return true;
}

} // namespace zolta::lines
