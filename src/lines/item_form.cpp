/*
 * Opens, lays out, checks and writes one item line of a document. `prepare` numbers a new line and
 * reads the master of its code, `layout` binds the controls straight to `row_`, and `set_up` and
 * `opened` then apply the rules for the fields and ask for the dimensions. On saving, `validate`
 * reads the master again before it judges the code, and `write` runs with the document locked, so
 * that the number it settles on holds. The master rows `article_` and `concept_` are shared by
 * nearly all these steps and must match the code in `row_`.
 */
#include "lines/item_form.h"

#include "frame/module.h"
#include "frame/variables.h"
#include "ledger/lookups.h"
#include "zolta/zolta.h"

namespace zolta::lines {
namespace {

constexpr auto cashier_chooses = "D";

// Holds the entries of `ruled_fields` together with the buttons. An entry that is added to one
// list usually belongs in the other too; the dimensions come into both from the same table.
std::vector<std::string> ruled_controls()
{
    std::vector<std::string> names{"?OK",
                                   "?Cancel",
                                   "?Help",
                                   "?FAIJ:ITEM_F",
                                   "?FAIJ:ARTICULO",
                                   "?Button4",
                                   "?FAIJ:LISTAPRECIOS",
                                   "?FAIJ:CNSCIG",
                                   "?Button6",
                                   "?FAIJ:LOTENROINTERNO",
                                   "?CallLookup",
                                   "?FAIJ:IDTERCERO",
                                   "?Button8",
                                   "?FAIJ:SOLICITANTE",
                                   "?FAIJ:DESTINO",
                                   "?FAIJ:Q_FACTURA",
                                   "?CallLookup:3",
                                   "?FAIJ:PRECIO",
                                   "?FAIJ:MONEDA",
                                   "?CallLookup:2"};
    for (const Dimension& dimension : dimensions)
        names.insert(names.end(), {dimension.entry, dimension.button});
    return names;
}

std::vector<std::string> ruled_fields()
{
    std::vector<std::string> names{"?FAIJ:ITEM_F",         "?FAIJ:ARTICULO",  "?FAIJ:LISTAPRECIOS", "?FAIJ:CNSCIG",
                                   "?FAIJ:LOTENROINTERNO", "?FAIJ:IDTERCERO", "?FAIJ:SOLICITANTE",  "?FAIJ:DESTINO",
                                   "?FAIJ:Q_FACTURA",      "?FAIJ:PRECIO",    "?FAIJ:MONEDA"};
    for (const Dimension& dimension : dimensions)
        names.push_back(dimension.entry);
    return names;
}

std::string cannot_change(const FAIJ& item, std::string_view reason)
{
    return concat(" No se puede Cambiar ", item.ARTICULO, reason);
}

} // namespace

ItemForm::ItemForm(std::string procedure, Picture price_picture)
    : LineForm{std::move(procedure), ruled_controls()}, price_picture_{price_picture}
{}

FAIJ ItemForm::new_row()
{
    // A desk set to "D" leaves the kind to the user, and the line starts as an article with its
    // discount box ticked. A desk with a fixed kind passes its own letter on, and the box is
    // ticked only if that letter is the article's.
    const Text<1> kind = desk_.TIPO_P == cashier_chooses ? item_kind::article : desk_.TIPO_P;
    return {.CNSFACJ = document_.CNSFACJ,
            .TIPO_P = kind,
            .MONEDA = desk_.MONEDA,
            .IDTERCERO = document_.IDTERCERO,
            .SOLICITANTE = document_.SOLICITANTE,
            .DESTINO = document_.DESTINO,
            .INDAPLICDSCTO = kind == item_kind::article ? "1" : "0"};
}

bool ItemForm::may_choose_kind() const { return desk_.TIPO_P == cashier_chooses; }

std::string ItemForm::applied_payments_lock(const FAIJ& item) { return cannot_change(item, " Pagos Ya Aplicados"); }

// Asked twice: by `prepare` when a line is opened for change, and by `line_is_as_found` on the
// freshly locked row before the write. An empty text means that the line may be changed. A line
// that has both left the stock and been paid gets the stock reason, which is tested first.
std::string ItemForm::why_locked(const FAIJ& item) const
{
    if (has_left_stock(item))
        return cannot_change(item, " Articulo Ya asentado");
    return ledger::has_numbered_payments(document_) ? applied_payments_lock(item) : "";
}

// Unlike `why_locked`, this shows the message itself, since its callers only pass the refusal on.
bool ItemForm::may_delete(const FAIJ& item)
{
    if (!ledger::has_numbered_payments(document_))
        return true;
    ui::message(" No se puede Borrar " + item.ARTICULO, " Pagos Ya Aplicados", ui::Icon::error);
    return false;
}

bool ItemForm::prepare()
{
    try {
        // A provisional number, taken without a lock; `write` replaces it if another line has it
        // by then.
        if (inserting())
            row_.ITEM_F = next_item_number(document_);
    } catch (const db::Error& error) {
        frame::stop(error, concat(error.code, "  ", error.what()));
        return false;
    }
    // Any setting other than 0 gives the permission.
    may_type_price_ = frame::desk_number("Cdj:ChgPrecio", "Permite Cambiar Precios de Items") != 0;
    // The voucher that the line already holds is the starting point: `take_typed_voucher` puts
    // this key back when a typed one is rejected.
    voucher_key_ = row_.CNSCIG;
    voucher_amount_ = row_.PRECIO;
    read_master();
    // Comes last because its answer decides whether the form opens: it fills `lock_` for a change
    // and asks `may_delete` for a deletion.
    return LineForm::prepare();
}

ui::Window ItemForm::layout()
{
    const ui::Row heading{ui::Display{"Factura :", document_.FACTURA, "s16"}.strong().width(8),
                          ui::Display{"Tercero :", document_.IDTERCERO, "s20"}.strong().width(4),
                          ui::Display{"", document_.RAZ_SOCIAL, "s60"}.strong()};
    ui::Window window = window_of("Items Factura", heading, ui::Tabs{general_tab(), dimensions_tab()});
    // Closing without saving could leave a voucher generated here without a line, so `may_cancel`
    // asks first and annuls it if the user insists.
    window.on_cancel([this] { return may_cancel(); });
    return window;
}

ui::Control ItemForm::general_tab()
{
    // The setting is tested once, while the window is built, and the answer is kept in the
    // callback. With "NP", a desk set to "n" or "P" hides the field; an empty setting shows it.
    const auto shown_unless = [](const Text<1>& setting, const char* letters) {
        return [shown = !is_one_of(setting, letters)] { return shown; };
    };
    // By default a voucher fixes the price only on a change. While a line is being inserted, price
    // and currency stay open even if the concept needs a voucher.
    const auto has_own_price = [this] { return !(needs_voucher() && voucher_fixes_price()); };
    // Runs when a typed third party was not found and another was chosen instead, not after a
    // choice through the button. It writes to the shared FACJ buffer; `document_` is a copy and
    // does not see the new branch.
    const auto note_branch = [this] {
        if (is_for_employer())
            dicta::buffer<FACJ>().IDSUCURSAL = dicta::buffer<SCE>().IDSUCURSAL;
    };

    return ui::Tab{
        "General",
        ui::Form{
            ui::Entry{"?FAIJ:ITEM_F", "Item :", row_.ITEM_F, "n04"},
            ui::RadioButtons{"?FAIJ:TIPO_P", "Tipo Productos :", row_.TIPO_P, {"Articulos", "Conceptos"}}
                .tip("Tipo de productos")
                .enabled_when([this] { return may_choose_kind(); })
                .on_accept([this] { take_kind(); }),
            ui::Row{
                ui::Entry{"?FAIJ:ARTICULO", "Conceptos :", row_.ARTICULO, "s16"}
                    .tip("ARTICULO")
                    .lookup(
                        "?Button4", [this] { return choose_code(); }, [this] { return read_master(), has_master(); })
                    .on_accept([this] { take_code(); }),
                ui::Display{"", row_.DESCRIPCION, "s30"}.named("?FAIJ:DESCRIPCION").strong().width(30)},
            voucher_row(),
            code_entry({"?FAIJ:LOTENROINTERNO", "Lote de Control :", row_.LOTENROINTERNO, "s20"}, "?CallLookup",
                       muran1::BRWARTL, &ARTL::LOTENROINTERNO)
                .tip("Lote"),
            ui::Row{
                ui::Entry{"?FAIJ:Q_FACTURA", "Cantidad :", row_.Q_FACTURA, "n9.2"}.tip("CANTIDAD").on_accept([this] {
                    warn_of_shortage();
                }),
                ui::Display{"Disponible :", [this] { return available_.value_or(0); }, "n-13.2"}
                    .named("?LOC:EXIST")
                    .width(4)
                    .visible_when([this] { return is_article(row_) && available_; })},
            ui::Row{ui::Entry{"?FAIJ:PRECIO", "Precio Unitario :", row_.PRECIO, price_picture_}
                        .tip("PRECIO UNITARIO")
                        .width(16)
                        .enabled_when(has_own_price),
                    code_entry({"?FAIJ:MONEDA", "Moneda :", row_.MONEDA, "s3"}, "?CallLookup:2", muran1::BRWMND,
                               &MND::MONEDA)
                        .enabled_when(has_own_price)},
            ui::Row{
                ui::Entry{"?FAIJ:LISTAPRECIOS", "Lista de Precios :", row_.LISTAPRECIOS, "n2"}
                    .tip("Lista de Precios")
                    .enabled_when([] { return false; }),
                ui::CheckBox{"?FAIJ:INDAPLICDSCTO", "Aplica Descuento ?", row_.INDAPLICDSCTO}.tip("Aplica Descuento ?"),
                ui::CheckBox{"?FAIJ:APLICA_IVA", "Aplica Iva ?", row_.APLICA_IVA}.tip("Si el Item Maneja Iva")},
            third_party_entry("?FAIJ:IDTERCERO", "?Button8", note_branch)
                .visible_when(shown_unless(desk_.INDTERCEROFAF, "NP")),
            code_entry({"?FAIJ:SOLICITANTE", "Solicitante :", row_.SOLICITANTE, "s20"}, "?CallLookup:3", muran1::BRWFUN,
                       &FUN::IDFUNCIONARIO)
                .tip("Solicitante")
                .visible_when(shown_unless(desk_.IND_SOLICITA, "NF")),
            ui::Entry{"?FAIJ:DESTINO", "Destino :", row_.DESTINO, "s20"}.tip("Destino").visible_when(
                shown_unless(desk_.INDDESTINO, "NI"))}};
}

bool ItemForm::set_up()
{
    label_code();
    arrange_for_code();
    take_fixed_list();
    return apply_field_rules("FAIJ", ruled_fields());
}

void ItemForm::opened()
{
    // A locked line, or one that is being deleted, has nothing to type, so the focus is left
    // alone.
    if (lock_.empty() && (inserting() || changing()))
        control("?FAIJ:ARTICULO").focus();
    // Must follow the field rules of `set_up`, so that a needed dimension ends up required and
    // enabled whatever those rules said of it.
    ask_for_dimensions();
}

/// A code that is not in the master of its kind would be neither charged nor printed.
bool ItemForm::check_code()
{
    // A line that keeps its stored kind and code passes even if the code has since left the
    // master; otherwise an old line could no longer be corrected.
    const bool is_new = inserting() || row_.ARTICULO != stored_.ARTICULO || row_.TIPO_P != stored_.TIPO_P;
    if (has_master() || !is_new)
        return true;
    control("?FAIJ:ARTICULO").focus();
    return false;
}

bool ItemForm::validate()
{
    read_master(); // the kind may have changed since the code was accepted
    // This test depends on the concept just read. The checks stop at the first that fails, with
    // the focus on the control to mend.
    if (needs_voucher() && row_.CNSCIG.empty()) {
        control("?Button6").focus();
        return false;
    }
    // Applies to new lines only: a loan is not made for a line that joins a document already
    // complete or closed.
    if (inserting() && brings_a_loan() && is_past_closing(document_)) {
        ui::message(no_loan_after_closing, "Revise", ui::Icon::warning);
        control("?FAIJ:ARTICULO").focus();
        return false;
    }
    return check_code();
}

/// The payments that the concept brings with it are made in its own form, or in those of its voucher's lines.
bool ItemForm::brings_a_loan() const
{
    // A concept without a form of payment of its own ends here, even one that works with a
    // voucher, and the voucher's lines are not queried.
    if (is_article(row_) || concept_.FORMAPAGO.empty())
        return false;
    std::vector<Text<16>> forms;
    // "F" looks at the concept's own form, "I" at the forms in the voucher's lines. Any other
    // setting leaves the list empty, and the answer is no.
    if (alike(concept_.REQFPAGO, "F"))
        forms.push_back(concept_.FORMAPAGO);
    else if (alike(concept_.REQFPAGO, "I"))
        forms = db::values<Text<16>>("SELECT FORMAPAGO FROM CIGD WHERE CNSCIG = ?", row_.CNSCIG);
    // One loan form among several is enough. A form that is not on file is read as blank and does
    // not count as a loan.
    return std::ranges::any_of(
        forms, [](const Text<16>& form) { return alike(db::find_or_blank<FPF>(form).TIPO_FP, payment_kind::loan); });
}

std::optional<FAIJ> ItemForm::lock_line() const { return db::lock<FAIJ>(row_.CNSFAIJ); }

bool ItemForm::write()
{
    // Two workstations may both have opened a new line as number 4. The second to save finds 4
    // taken and gets 5, the highest plus one. The line's own key is excluded, so that a changed
    // line does not collide with itself.
    if (!deleting() && (row_.ITEM_F < 1 || db::exists("FAIJ WHERE CNSFACJ = ? AND ITEM_F = ? AND CNSFAIJ <> ?",
                                                      row_.CNSFACJ, row_.ITEM_F, stored_.CNSFAIJ)))
        row_.ITEM_F = next_item_number(document_);
    if (inserting() && is_article(row_))
        row_.CNSCIG.clear(); // linked for an earlier code; the article's price would not collect it
    // Must follow the clearing above: an article then keeps no voucher, and those generated for
    // its earlier code are annulled as well.
    annul_vouchers_but(row_.CNSCIG);
    return LineForm::write();
}

} // namespace zolta::lines

void zolta::FRMFAIJ() { lines::ItemForm{}.run(); }
