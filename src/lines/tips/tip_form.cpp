#include "lines/item_form.h"
#include "zolta/zolta.h"

namespace zolta::lines {
namespace {

/// The item form, for a line that can only be a tip concept and is never changed.
class TipForm : public ItemForm {
public:
    TipForm() : ItemForm{"Zolta:FrmFAIJProp", "n13.2"} {}

private:
    FAIJ new_row() override
    {
        FAIJ tip = ItemForm::new_row();
        tip.TIPO_P = item_kind::cash_concept;
        tip.INDAPLICDSCTO = "0";
        tip.IND_PROPINA = tip_mark;
        return tip;
    }

    std::string why_locked(const FAIJ& item) const override
    {
        return has_left_stock(item) ? ItemForm::why_locked(item) : applied_payments_lock(item);
    }

    bool may_choose_kind() const override { return true; }
    bool brings_a_loan() const override { return false; } // a tip is spread over the payments that are there
    bool voucher_fixes_price() const override { return true; }
    void take_price() override {}

    bool check_code() override
    {
        if (!is_article(row_) && alike(db::find_or_blank<CPJ>(row_.ARTICULO).TPCONCEPTO, tip_mark))
            return true;
        ui::message(is_article(row_) ? "Tipo de Producto Dede Ser Concepto" : "El Tipo de Concepto Debe Ser Propina",
                    "Items de Factura", ui::Icon::information);
        control("?OK").focus();
        return false;
    }

    bool write() override { return (!deleting() || check_code()) && ItemForm::write(); }
};

} // namespace
} // namespace zolta::lines

void zolta::FRMFAIJPROP() { lines::TipForm{}.run(); }
