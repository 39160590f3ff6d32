// Authorising the pending lines of cash vouchers, which lets the next closing take them to the bank.

#include "frame/codes.h"
#include "frame/module.h"
#include "frame/screen.h"
#include "zolta/zolta.h"

namespace zolta::invoicing {
namespace {

// The mark in CIGD.ESTADO; an empty one means that the line waits.
constexpr auto authorised = "1";

/// A voucher, shown by the first of its lines that waits.
struct PendingVoucher : CIG {
    // The waiting line with the lowest CNSCIGD. The voucher itself is the base, so a
    // PendingVoucher can be handed to authorise() as a CIG.
    CIGD line;
    Text<30> form_name;
    Text<60> party_name;
};

/// The income vouchers with a line that is neither authorised, nor taken to the bank, nor posted.
std::vector<PendingVoucher> pending_vouchers(const db::Sql& search)
{
    // Used twice, to find the vouchers and to take the line of each; both must ask the same, or a
    // voucher could be listed by a line that does not wait.
    const db::Sql waiting{"CIGD.ESTADO = '' AND CIGD.TABLA = '' AND CIGD.TABLACNS = '' AND CIGD.MCPCNS = ''"};
    std::vector<PendingVoucher> vouchers;
    // The search stands between the condition and the ORDER BY, so it is empty or begins with AND.
    // Inside, a voucher whose waiting line is gone by the second query is left out.
    for (const CIG& voucher :
         db::select<CIG>(db::Sql{"WHERE UPPER(COMPANIA) = ? AND CLASE = ? AND CNSCIG IN (SELECT CNSCIG FROM CIGD WHERE",
                                 upper(GLO.CIAUSR), document_class::income} +
                         waiting + db::Sql{")"} + search + db::Sql{"ORDER BY IDTERCERO, N_CBTE, CNSCIG"}))
        if (const auto line = db::first<CIGD>(db::Sql{"WHERE CNSCIG = ? AND", voucher.CNSCIG} + waiting +
                                              db::Sql{"ORDER BY CNSCIGD"}))
            vouchers.push_back({voucher, *line, db::find_or_blank<FPF>(line->FORMAPAGO).DESCRIPCION,
                                db::find_or_blank<PRO>(voucher.IDTERCERO).RAZONSOCIAL});
    return vouchers;
}

bool goes_to_the_bank(const FPF& form)
{
    // A cheque goes in any case. Movements T and C go unless the kind is commitment; a form with
    // any other movement goes only as a cheque.
    const bool is_instrument = alike(form.TIPO_MOV, "T") || alike(form.TIPO_MOV, "C");
    return alike(form.TIPO_FP, payment_kind::cheque) ||
           (is_instrument && !alike(form.TIPO_FP, payment_kind::commitment));
}

/// Tells the user what a line lacks, if anything.
bool may_authorise(const CIGD& line)
{
    const auto refuse = [](const char* text, const char* caption) {
        ui::message(text, caption, ui::Icon::error);
        return false;
    };
    const auto form = db::find<FPF>(line.FORMAPAGO);
    if (!form)
        return refuse("Forma de pago No Ubicada", "Revise ");
    // A form that does not go to the bank needs neither a bank concept nor an account, so its
    // existence is enough.
    if (!goes_to_the_bank(*form))
        return true;
    // The first lack found is the only one told; once it is mended, the next may come up.
    if (!db::find<CPB>(form->CPTBANCO))
        return refuse("Concepto de Bancos No definido", "Revise Forma de Pago");
    if (!db::find<BCT>(line.BANCO, line.SUCURSAL, line.CTA_BCO))
        return refuse("Banco No Ubicado", "Revise ");
    return true;
}

/// Every pending line of the voucher, not only the one that the list shows.
void authorise(const CIG& voucher)
{
    // Each voucher has its own transaction, and FOR UPDATE holds its lines until it ends, so
    // nobody else changes them between the check and the update.
    db::Transaction transaction;
    for (CIGD line : db::select<CIGD>("WHERE CNSCIG = ? AND ESTADO = '' ORDER BY CNSCIGD FOR UPDATE", voucher.CNSCIG)) {
        // Lines are judged one by one. Of three lines with one lacking its bank, two are
        // authorised and the third stays pending, so the voucher is listed again.
        if (may_authorise(line)) {
            line.ESTADO = authorised;
            db::update(line, &CIGD::ESTADO);
        }
    }
    transaction.commit();
}

ui::ListColumns<PendingVoucher> columns()
{
    // Turns a field of the nested line into a column of the voucher, as a pointer to a CIGD member
    // cannot be applied to a PendingVoucher.
    const auto of_line = [](auto field) { return [field](const PendingVoucher& each) { return each.line.*field; }; };
    return {{"Marca", [](const PendingVoucher&) { return ""; }, "s3"},
            {"Tercero", &CIG::IDTERCERO, "s20"},
            {"Comprobante Número :", &CIG::N_CBTE, "s16"},
            {"Valor", &CIG::VALOR, "n-17.2"},
            {"Fecha del Comprobante :", &CIG::FECHA, "d6."},
            {"Descripcion", &PendingVoucher::form_name, "s30"},
            {"Bancos\nBanco", of_line(&CIGD::BANCO), "s2"},
            {"Bancos\nSucursal", of_line(&CIGD::SUCURSAL), "s2"},
            {"Bancos\nCuenta", of_line(&CIGD::CTA_BCO), "s15"},
            {"Bancos\nFecha", of_line(&CIGD::F_CHEQUE), "d6."},
            {"nrocontable", of_line(&CIGD::MCPCNS), "s40"},
            {"Estado", of_line(&CIGD::ESTADO), "s1"},
            {"Tabla", of_line(&CIGD::TABLA), "s10"},
            {"Clase", &CIG::CLASE, "s1"}};
}

class VoucherAuthorisation : public frame::Screen {
public:
    VoucherAuthorisation()
        : Screen{"Zolta:TagCIG",
                 {"?Button6", "?LOC:TERCERO", "?Button8", "?LOC:COMPROBANTE", "?Button9", "?Close", "?Help",
                  "?Button10", "?Button3", "?Button4", "?Button5"}}
    {}

private:
    ui::Window layout() override
    {
        // The empty list is checked first because it has no current row to read.
        const auto party_name = [this] { return vouchers_.empty() ? Text<60>{} : vouchers_.current()->party_name; };
        return {"Autorizacion de Comprobantes",
                ui::Column{heading(), vouchers_.control(14), ui::Display{"", party_name, "s60"}.strong().width(185),
                           buttons()}};
    }

    ui::Control heading()
    {
        const ui::Tabs searches{
            search_tab("Por Tercero", {"?LOC:TERCERO", "Tercero :", party_, "s20"}, "?Button8", "IDTERCERO"),
            search_tab("Por Comprobante", {"?LOC:COMPROBANTE", "Comprobante :", number_, "s16"}, "?Button9", "N_CBTE")};
        const ui::Group date{"", ui::Entry{"?GLO:F_I", "Fecha de Autorizacion :", GLO.F_I, "d6."}};
        return ui::Row{searches, ui::Column{ui::Spacer{}, date}};
    }

    ui::Control search_tab(std::string title, const ui::Entry& entry, std::string button, std::string column)
    {
        // Captures the entry's variable, not its text, so each press reads what is typed by then.
        // The column is a fixed name put into the SQL, while the text goes as a parameter: "12"
        // under "Por Comprobante" gives AND N_CBTE LIKE ? with a pattern for what begins with 12.
        const auto find = [this, column, typed = entry.variable()] {
            search({concat("AND ", column, " LIKE ?"), db::starting_with(typed.get().text())});
        };
        return ui::Tab{std::move(title), ui::Row{entry, ui::Button{std::move(button), "&Buscar", find}}};
    }

    ui::Control buttons()
    {
        const auto on_a_voucher = [this] { return !vouchers_.empty() && !vouchers_.current()->IDTERCERO.empty(); };
        const auto authorise_all = [this] {
            vouchers_.mark_all();
            authorise_marked();
        };
        // Refreshing passes an empty condition and so also drops the last search.
        return ui::Row{
            ui::Button{"?Button10", "&Refrescar Datos", [this] { search({}); }},
            ui::Button{"?Button3", "Desmarcar", [this] { vouchers_.unmark_all(); }}.enabled_when(on_a_voucher),
            ui::Button{"?Button4", "Invertir Marcas", [this] { vouchers_.invert_marks(); }}.enabled_when(on_a_voucher),
            ui::Spacer{},
            ui::Button{"?Button6", "Todos", authorise_all}
                .tip("Marca y autoriza todos los comprobantes de la lista")
                .writes()
                .enabled_when(on_a_voucher),
            ui::Button{"?Button5", "Procesar Marcados", [this] { authorise_marked(); }}
                .writes()
                .enabled_when(on_a_voucher)
                .enabled_when([this] { return vouchers_.current_is_marked(); }),
            ui::CloseButton{"?Close", "Sa&lir"},
            help_button()};
    }

    void opened() override
    {
        GLO.F_I = today();
        control("?List").focus();
        list();
    }

    void search(db::Sql condition)
    {
        search_ = std::move(condition);
        list();
    }

    void list()
    {
        try {
            vouchers_.assign(pending_vouchers(search_));
        } catch (const db::Error& error) {
            // An empty list goes in before the error is told, so no row of the earlier search can
            // be processed.
            vouchers_.assign({});
            frame::stop(error, concat("Buscar_CIG Routine CIGD  ", error.code, " ", error.what()));
        }
    }

    void authorise_marked()
    {
        if (!vouchers_.any_marked())
            return ui::message("Debe hacer al menos una Seleccion ", "Proceso no Continuado", ui::Icon::warning);
        // A failure in one voucher does not undo those already committed.
        for (const PendingVoucher& voucher : vouchers_.marked())
            frame::guarded([&] { authorise(voucher); });
        // Vouchers left without waiting lines disappear; those with a refused line come back.
        list();
    }

    ui::MarkingList<PendingVoucher> vouchers_{"?List", columns()};
    Text<20> party_;
    Text<16> number_;
    // Kept so that list() repeats the search after authorising. Empty at first, which lists every
    // pending voucher of the company.
    db::Sql search_;
};

} // namespace
} // namespace zolta::invoicing

void zolta::TAGCIG() { invoicing::VoucherAuthorisation{}.run(); }
