// The item form: the kind and the code, and the price, quantity and fields that follow from them.

#include "frame/module.h"
#include "lines/articles.h"
#include "lines/item_form.h"
#include "platform/muran2.h"
#include "zolta/zolta.h"

namespace zolta::lines {

void ItemForm::take_kind()
{
    row_.INDAPLICDSCTO = is_article(row_) ? "1" : "0";
    take_fixed_list();
    label_code();
}

void ItemForm::label_code() { control("?FAIJ:ARTICULO").set_prompt(is_article(row_) ? "Articulos :" : "Conceptos:"); }

void ItemForm::take_fixed_list()
{
    // For a concept, or a desk without a fixed list, LISTAPRECIOS keeps what it had.
    if (const auto list = fixed_price_list(desk_, document_); list && is_article(row_))
        row_.LISTAPRECIOS = concat(*list);
}

void ItemForm::read_master()
{
    // The master of the other kind is blanked on purpose: arrange_for_code and the tax proposal
    // look at article_ or concept_ without asking the kind, and would otherwise act on the
    // previous code.
    article_ = is_article(row_) ? db::find_or_blank<ART>(GLO.CIAUSR, desk_.BODEGA, row_.ARTICULO) : ART{};
    concept_ = is_article(row_) ? CPJ{} : db::find_or_blank<CPJ>(row_.ARTICULO);
}

bool ItemForm::choose_code()
{
    if (is_article(row_)) {
        // The row changes only if something was chosen; the result tells the caller whether it
        // was.
        const auto article =
            choose(zolta::SLCARTRLP, ART{.COMPANIA = GLO.CIAUSR, .BODEGA = desk_.BODEGA, .ARTICULO = row_.ARTICULO});
        if (article)
            row_.ARTICULO = article->ARTICULO;
        return article.has_value();
    }
    const auto cash_concept = choose(muran2::BRWCPJ, CPJ{.CPTCDJ = row_.ARTICULO});
    if (cash_concept)
        row_.ARTICULO = cash_concept->CPTCDJ;
    return cash_concept.has_value();
}

// The master has to be read first, as all later steps draw on it. The fields are arranged even for
// an unknown code, which then leaves description, quantity and price untouched.
void ItemForm::take_code()
{
    read_master();
    arrange_for_code();
    ask_for_dimensions();
    if (!has_master())
        return;

    row_.DESCRIPCION = is_article(row_) ? article_.DESCRIPCION : concept_.DESCRIPCION;
    if (is_article(row_))
        row_.Q_FACTURA = starting_quantity(row_);
    // The flag is set only while inserting and after a known code, so the tax is proposed once per
    // form and a later change of code leaves the cashier's choice alone.
    if (inserting() && !std::exchange(tax_was_proposed_, true))
        row_.APLICA_IVA = article_.IVA.empty() && concept_.IVA.empty() ? "0" : "1";
    take_price();
}

void ItemForm::take_price()
{
    if (is_article(row_))
        take_list_price();
    else if (concept_.TPVALOR == "F")
        row_.PRECIO = row_.CNSCIG.empty() ? concept_.VALOR : voucher_amount_;
}

void ItemForm::take_list_price()
{
    // Cleared first, so that a failure or a missing price does not leave the previous article's
    // stock behind.
    available_.reset();
    std::optional<RLP> price;
    try {
        price = price_of(row_.ARTICULO, fixed_price_list(desk_, document_));
    } catch (const db::Error& error) {
        frame::stop_with_statement(error);
        return control("?FAIJ:ARTICULO").focus();
    }

    if (price) {
        row_.PRECIO = price->PRECIO;
        row_.VR_ADMON = price->VR_ADMON;
        row_.MONEDA = price->MONEDA_PATRON;
        // This can differ from the desk's fixed list, because price_of falls back to another one.
        row_.LISTAPRECIOS = price->LISTA_PRECIOS;
    }
    // A price of 0 has been copied to the row but is treated like none: a warning, and back to the
    // code. Errors from available_stock are not caught here and go to the caller.
    if (price && price->PRECIO > 0) {
        available_ = available_stock(desk_, document_, row_.ARTICULO);
    } else {
        ui::message("Defina precio a este Articulo", "Revise Lista de Precios de Articulo", ui::Icon::warning);
        control("?FAIJ:ARTICULO").focus();
    }
}

/// Each new code sets these fields afresh, whatever the per-field rules made of them.
void ItemForm::arrange_for_code()
{
    // For a concept article_ is blank, so no batch is asked for.
    const bool by_batches = article_.INDLOTE != 0;
    control("?FAIJ:LOTENROINTERNO").required(by_batches).show_field(by_batches);
    control("?FAIJ:CNSCIG").required(false).show_field(needs_voucher());
    control("?Button6").show(needs_voucher());
    control("?FAIJ:PRECIO").enable(may_type_price_);
    control("?FAIJ:MONEDA").enable();
    control("?FAIJ:Q_FACTURA").enable();
    if (is_article(row_))
        control("?FAIJ:Q_FACTURA").show_field(true);
    else if (row_.Q_FACTURA == 0)
        row_.Q_FACTURA = 1;
}

/// Only a warning: the item can still be sold.
void ItemForm::warn_of_shortage()
{
    if (!is_article(row_) || row_.ARTICULO.empty() || !alike(document_.CLASE_FAC, document_class::income))
        return;
    available_ = available_stock(desk_, document_, row_.ARTICULO);
    // No value means no limit. With 5 in stock, a quantity of 5 passes and 6 brings the warning.
    if (!available_ || row_.Q_FACTURA <= *available_)
        return;
    ui::message(concat("Existencias Insuficientes ", row_.ARTICULO, " ", *available_, " ", row_.Q_FACTURA),
                "!Revise error ", ui::Icon::warning);
    control("?FAIJ:Q_FACTURA").focus();
}

} // namespace zolta::lines
