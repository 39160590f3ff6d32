/*
 * Runs the form in which the header of a document is inserted, changed or deleted. A new row is
 * seeded from the desk and from GLO, the desk's settings decide which fields appear, and the
 * lookups of the type and the third party fill the row. On saving, a document that already exists
 * is locked and checked again before anything is written, and a number is drawn where one is due.
 * The desk comes from its buffer when the form is built, so the caller has to fill that buffer
 * first.
 */
#include "counter/documents.h"
#include "frame/codes.h"
#include "frame/module.h"
#include "frame/update_form.h"
#include "ledger/lookups.h"
#include "lines/line_rules.h"
#include "platform/muran0.h"
#include "platform/muran1.h"
#include "platform/muran2.h"
#include "platform/treno.h"
#include "zolta/zolta.h"

namespace zolta::counter {
namespace {

/// FACJ.TABLA: where the third party is looked up.
namespace party_table {
constexpr auto employers = "E", third_parties = "T", dependants = "M", none = "N";
}

/// CDJ.CLASE_FAC and CDJ.TABLA of a desk that leaves them to the cashier.
constexpr auto cashiers_choice = "D";

/// A field can be asked for nowhere, or on the items only.
bool is_on_header(const Text<1>& setting) { return !alike(setting, "N") && !alike(setting, "I"); }

void select_any_party()
{
    // choose_party may have left "Cliente" or "Proveedor" here, which must not carry over into
    // this window.
    GLO.STRING.clear();
    muran1::SLCPROCATG();
}

class HeaderForm : public frame::UpdateForm<FACJ> {
public:
    explicit HeaderForm(std::string_view mode)
        : UpdateForm{"Zolta:FrmFACJ",
                     {"?FACJ:TIPO_FAC",
                      "?CallLookup:3",
                      "?FACJ:FACTURA",
                      "?FACJ:F_EMISION",
                      "?Button9",
                      "?FACJ:IDTERCERO",
                      "?Button8",
                      "?FACJ:RAZ_SOCIAL",
                      "?FACJ:ANO",
                      "?FACJ:MES",
                      "?FACJ:REFERENCIA",
                      "?FACJ:TERCERO_REF",
                      "?CallLookup",
                      "?FACJ:REMITENTE",
                      "?FACJ:BENEFICIARIO",
                      "?FACJ:SOLICITANTE",
                      "?CallLookup:2",
                      "?FACJ:CAUSA",
                      "?FACJ:DESTINO",
                      "?FACJ:TOTAL_FRA",
                      "?OK",
                      "?Cancel",
                      "?Help"}},
          mode_{mode}
    {}

private:
    FACJ new_row() override
    {
        // Where the desk holds "D", the row starts as income and with third parties, and the two
        // lists let the cashier change that. Any other setting is copied as it is and its list
        // stays disabled. Year and month follow the opening date: 5 March 2024 gives "2024" and
        // "03".
        return {.CAJA = GLO.CAJA,
                .CLASE_FAC = alike(desk_.CLASE_FAC, cashiers_choice) ? document_class::income : desk_.CLASE_FAC.str(),
                .TURNO = GLO.TURNO,
                .TABLA = alike(desk_.TABLA, cashiers_choice) ? party_table::third_parties : desk_.TABLA.str(),
                .F_EMISION = GLO.FEC_APERT,
                .ANO = format(GLO.FEC_APERT.year(), "n04"),
                .MES = format(GLO.FEC_APERT.month(), "n02"),
                .COMPANIA = GLO.CIAUSR,
                .USUARIO = GLO.USUARIO,
                .GRUPOUS = GLO.GRUPO};
    }

    bool prepare() override
    {
        type_ = db::find_or_blank<JTFJ>(row_.TIPO_FAC);
        lock_ = why_locked();
        return !deleting() || may_delete();
    }

    // Gives the reason why a change is refused, or an empty text. It bears on changes in mode "N"
    // only: the modification mode is exempt, and deletions have their own check in may_delete.
    std::string why_locked() const
    {
        const bool is_applied =
            changing() && mode_ == "N" && (ledger::has_numbered_payments(row_) || ledger::has_discharged_items(row_));
        return is_applied ? "Factura NO se Modifica - Tiene Pagos o Items asentados" : "";
    }

    bool may_delete() const
    {
        // Payments are looked at first, so a document with both numbered payments and discharged
        // items is refused on account of its payments.
        const char* obstacle = ledger::has_numbered_payments(row_)  ? " Pagos Ya Aplicados"
                               : ledger::has_discharged_items(row_) ? " Items Ya Asentados"
                                                                    : nullptr;
        if (obstacle)
            ui::message(" No se puede Borrar " + row_.FACTURA, obstacle, ui::Icon::error);
        return !obstacle;
    }

    // ---- The window ----

    ui::Window layout() override
    {
        const ui::Row heading{ui::Display{"", GLO.NOMCCJ, "s20"}.strong(),
                              ui::Display{"Caja :", row_.CAJA, "s4"}.strong(),
                              ui::Display{"", GLO.NOMCAJA, "s20"}.strong(), ui::Spacer{},
                              ui::Display{"Turno :", row_.TURNO, "s2"}.strong()};
        const ui::Column fields{document_fields(), ui::Group{"Referencia", reference_fields()}.visible_when(
                                                       [this] { return is_on(desk_.IND_DOCREFE); })};
        return window_of("Registro de Facturas", heading, ui::Tabs{ui::Tab{"Por Caja", fields}},
                         action("Adiciona Factura", "Cambia Factura"));
    }

    ui::Control document_fields()
    {
        const auto follow = [this] { follow_choices(); };
        const auto has_party = [this] { return !alike(row_.TABLA, party_table::none); };
        // The comma operator yields true after the assignment, so the lookup counts as a choice
        // even when the date comes back unchanged.
        const auto pick_date = [this] { return row_.F_EMISION = hvklib::O_CALENDAR(row_.F_EMISION), true; };
        ui::Controls lines{ui::DropList{"?FACJ:CLASE_FAC",
                                        "Clase de Factura :",
                                        row_.CLASE_FAC,
                                        {"C-Ingreso", "P-Egreso", ui::Option{"F-Facturas"}.otherwise()}}
                               .enabled_when([this] { return alike(desk_.CLASE_FAC, cashiers_choice); })
                               .on_accept(follow),
                           ui::Row{ui::Entry{"?FACJ:TIPO_FAC", "Tipo de Factura :", row_.TIPO_FAC, "s20"}
                                       .tip("Código del tipo de Factura (EPR - COT)")
                                       .lookup("?CallLookup:3", [this] { return choose_type(); })
                                       .on_accept([this] { accept_type(); }),
                                   ui::Display{"", type_.DESCRIPCION, "s45"}.width(26).tip("TIPOS DE COMPROMISO")},
                           ui::DropList{"?FACJ:TABLA",
                                        "Buscar Terceros en :",
                                        row_.TABLA,
                                        {"Afiliados", "Empleadores", "Terceros", ui::Option{"No"}.otherwise()}}
                               .tip("Tabla en la que debo buscar el proveedor")
                               .enabled_when([this] { return alike(desk_.TABLA, cashiers_choice); })
                               .on_accept(follow),
                           // A number that is drawn belongs to the document only once that is saved.
                           ui::Entry{"?FACJ:FACTURA", "Factura No. :", stored_.FACTURA, "s16"}.read_only(),
                           ui::Entry{"?FACJ:F_EMISION", "Fecha :", row_.F_EMISION, "d5."}
                               .tip("FECHA DE EMISION")
                               .required()
                               .lookup("?Button9", pick_date),
                           ui::Entry{"?FACJ:IDTERCERO", "Tercero :", row_.IDTERCERO, "s20"}
                               .tip("TERCERO")
                               .visible_when(has_party)
                               .lookup("?Button8", [this] { return choose_party(); })
                               .on_accept([this] { accept_party(); }),
                           ui::Entry{"?FACJ:RAZ_SOCIAL", "Razón Social :", row_.RAZ_SOCIAL, "s60"}
                               .stretch()
                               .visible_when(has_party)
                               .enabled_when([this] { return name_is_typed_; })};
        std::ranges::copy(desk_fields(), std::back_inserter(lines));
        return ui::Form{lines};
    }

    /// Those that the desk's settings ask for.
    ui::Controls desk_fields()
    {
        // The desk does not change while the form is open, so each setting is worked out once and
        // captured by value. The conditions in document_fields read the row afresh instead,
        // because the cashier can change it.
        const auto when = [](bool asked) { return [asked] { return asked; }; };
        // SOLICITANTE and DESTINO go by is_on_header, so a setting of "I" hides them here just as
        // "N" does. The total can be typed only at a desk whose IND_ITEMS is not 1.
        return {
            ui::Row{ui::Entry{"?FACJ:ANO", "Año :", row_.ANO, "s4"}, ui::Entry{"?FACJ:MES", "Mes :", row_.MES, "s2"}}
                .visible_when(when(is_on(desk_.IND_SALUD))),
            code_entry({"?FACJ:TERCERO_REF", "Tercero :", row_.TERCERO_REF, "s21"}, "?CallLookup", select_any_party,
                       &PRO::IDTERCERO)
                .visible_when(when(is_on(desk_.IND_TERCREFE))),
            ui::Entry{"?FACJ:REMITENTE", "Remitente :", row_.REMITENTE, "s12"}.visible_when(
                when(is_on(desk_.IND_REMITE))),
            ui::Row{
                ui::Entry{"?FACJ:BENEFICIARIO", "Beneficiario :", row_.BENEFICIARIO, "s12"},
                ui::DropList{"?FACJ:TIPO_BEN", "Tipo de Beneficiario :", row_.TIPO_BEN, {"Afiliado", "Beneficiario"}}}
                .visible_when(when(is_on(desk_.IND_BENEF))),
            code_entry({"?FACJ:SOLICITANTE", "Solicitante :", row_.SOLICITANTE, "s12"}, "?CallLookup:2", muran1::BRWFUN,
                       &FUN::IDFUNCIONARIO)
                .required()
                .visible_when(when(is_on_header(desk_.IND_SOLICITA))),
            ui::Entry{"?FACJ:CAUSA", "Causa :", row_.CAUSA, "s16"}.visible_when(when(is_on(desk_.IND_CAUSA))),
            ui::Entry{"?FACJ:DESTINO", "Destino :", row_.DESTINO, "s20"}.visible_when(
                when(is_on_header(desk_.INDDESTINO))),
            ui::Entry{"?FACJ:TOTAL_FRA", "Valor Total :", row_.TOTAL_FRA, "n15.2"}
                .tip("TOTAL DE LA FACTURA")
                .visible_when(when(to_number(desk_.IND_ITEMS) != 1))};
    }

    ui::Control reference_fields()
    {
        return ui::Entry{"?FACJ:REFERENCIA", "Documento :", row_.REFERENCIA, "s16"}.tip("Documento de Referencia");
    }

    bool set_up() override
    {
        control("?FACJ:FACTURA").disable(); // Tab need not stop there
        follow_choices();
        return true;
    }

    // Fits the prompts to the class and the table, once when the window is set up and again
    // whenever one of the two lists is accepted. It also withdraws the right to type a name:
    // RAZ_SOCIAL stays disabled until a lookup is again left without a choice.
    void follow_choices()
    {
        if (inserting() || changing())
            control("?FACJ:FACTURA").set_prompt(is_income() ? "Recibo de Caja : " : "Egreso Nro : ");
        control("?FACJ:IDTERCERO")
            .set_prompt(alike(row_.TABLA, party_table::employers)    ? "      Empleador :"
                        : alike(row_.TABLA, party_table::dependants) ? "DerechoHabiente :"
                                                                     : "        Tercero :");
        name_is_typed_ = false;
    }

    bool is_income() const { return alike(row_.CLASE_FAC, document_class::income); }

    // ---- The type and the third party ----

    bool choose_type()
    {
        const auto chosen = choose(muran2::BRWJTFJ, JTFJ{.TIPO_FAC = row_.TIPO_FAC});
        if (chosen)
            row_.TIPO_FAC = chosen->TIPO_FAC;
        return chosen.has_value();
    }

    /// The cashier may insist on a type that does not exist.
    void accept_type()
    {
        // The tests run from left to right: the lookup opens only for a code that is neither blank
        // nor known. If it is left without a choice, the focus returns to the field but the typed
        // code stays.
        if (!row_.TIPO_FAC.empty() && !db::find<JTFJ>(row_.TIPO_FAC) && !choose_type())
            control("?FACJ:TIPO_FAC").focus();
        // Read again on every path, so that the description shown belongs to the code now in the
        // row, and is blank for an unknown one.
        type_ = db::find_or_blank<JTFJ>(row_.TIPO_FAC);
    }

    // Only employers and third parties have a lookup here. With any other table accept_party
    // returns at once, and the code stays as typed.
    bool looks_up_party() const
    {
        return alike(row_.TABLA, party_table::employers) || alike(row_.TABLA, party_table::third_parties);
    }

    /// Somebody who is not on the list goes without a code, under a name that the cashier types.
    bool choose_party()
    {
        if (!looks_up_party())
            return false;
        const bool employer = alike(row_.TABLA, party_table::employers);
        if (!employer)
            GLO.STRING = is_income() ? "Cliente" : "Proveedor";
        const auto chosen = choose(employer ? muran1::SLCPROEPR : muran0::BRWPRO, PRO{.IDTERCERO = row_.IDTERCERO});
        if (!chosen) {
            // With the code cleared, the next accept_party returns early and leaves the typed name
            // alone.
            row_.IDTERCERO.clear();
            name_is_typed_ = true;
            control("?FACJ:RAZ_SOCIAL").focus();
            return false;
        }
        row_.IDTERCERO = chosen->IDTERCERO;
        row_.RAZ_SOCIAL = chosen->RAZONSOCIAL;
        // The employer window leaves the chosen SCE row in its buffer. A third party gets a blank,
        // so that nothing remains from an employer chosen before.
        row_.IDSUCURSAL = employer ? dicta::buffer<SCE>().IDSUCURSAL : Text<20>{};
        return true;
    }

    void accept_party()
    {
        if (row_.IDTERCERO.empty() || !looks_up_party())
            return;
        if (const auto party = db::find<PRO>(row_.IDTERCERO))
            row_.RAZ_SOCIAL = party->RAZONSOCIAL;
        else if (!choose_party())
            control("?FACJ:IDTERCERO").focus(); // an "Aceptar" under way must not save it without the name
    }

    // ---- Saving ----

    bool save() override
    {
        // The lock and the checks come before the deletion as well as before the numbering, so a
        // document that has moved on meanwhile costs no number.
        if (!inserting() && !is_as_found())
            return false;
        if (deleting())
            return remove_with_lines();
        // Undoes a number drawn by an earlier attempt that failed. Otherwise a cashier who moved
        // to another prefix, failed to save and went back to the old type would keep the new
        // number, since give_number leaves the row alone when the prefixes agree.
        row_.FACTURA = stored_.FACTURA;
        if (!give_number())
            return false;
        // Derived from the issue date at every save, whatever the row held: 7 November 2023 gives
        // "2023", "11" and "07".
        row_.ANO = format(row_.F_EMISION.year(), "n04");
        row_.MES = format(row_.F_EMISION.month(), "n02");
        row_.DIA = format(row_.F_EMISION.day(), "n02");
        // The lines take over the party only in the modification mode and only after the header
        // has been written. If their update fails, so does the save.
        return UpdateForm::save() && (mode_ != modification_mode || give_party_to_lines());
    }

    /// Another workstation may have printed, completed or annulled it while the form was open.
    bool is_as_found()
    {
        if (!lines::lock_in_state(stored_, stored_.ESTADO))
            return false;
        // What prepare found may be out of date, so both obstacles are looked for again now that
        // the document is locked.
        if (const std::string reason = why_locked(); !reason.empty())
            return refuse(reason);
        return !deleting() || may_delete();
    }

    bool remove_with_lines()
    {
        // Items and payments go before the header, so that none is left pointing to a document
        // that is gone.
        db::execute("DELETE FROM FAIJ WHERE CNSFACJ = ?", row_.CNSFACJ);
        db::execute("DELETE FROM FAF WHERE CNSFACJ = ?", row_.CNSFACJ);
        return UpdateForm::save();
    }

    /// A new document gets one, and so does a document that moves to a type of another prefix.
    bool give_number()
    {
        const JTFJ type = db::find_or_blank<JTFJ>(row_.TIPO_FAC);
        if (!inserting()) {
            const JTFJ old_type = db::find_or_blank<JTFJ>(stored_.TIPO_FAC);
            // The number belongs to the prefix, not to the type: moving between two types that
            // share a prefix keeps it.
            if (old_type.PREFIJO == type.PREFIJO)
                return true;
            // The old prefix is put into GLO within the call, so that the message names it if the
            // answer is blank. The save then stops before a new number is drawn.
            if (has_series(old_type) && treno::OGENGCSS(GLO.PREFIJOCNS = old_type.PREFIJO, "2").empty())
                return series_is_missing();
        }
        // A type without a series takes the time of day instead. A blank result ends the save,
        // with the prefix that series_number left in GLO shown in the message.
        row_.FACTURA = has_series(type) ? series_number(type) : clock_number();
        return !row_.FACTURA.empty() || series_is_missing();
    }

    static bool series_is_missing()
    {
        ui::message("Revise Consecutivos para Prefijo " + GLO.PREFIJOCNS, " Revise Consecutivos del Sistema",
                    ui::Icon::warning);
        return false;
    }

    bool give_party_to_lines() const
    {
        // A database error is shown and turned into false here, which save passes on to its
        // caller.
        try {
            db::execute("UPDATE FAIJ SET IDTERCERO = ? WHERE FAIJ.CNSFACJ = ?", row_.IDTERCERO, row_.CNSFACJ);
            db::execute("UPDATE FAF SET IDTERCERO = ? WHERE FAF.CNSFACJ = ?", row_.IDTERCERO, row_.CNSFACJ);
            return true;
        } catch (const db::Error& error) {
            frame::warn(error, error.what());
            return false;
        }
    }

    const std::string mode_;
    // A copy, so lookup windows that use the same buffer cannot change the settings under an open
    // form.
    const CDJ desk_ = dicta::buffer<CDJ>();
    JTFJ type_;
    // Set when choose_party ends without a choice and cleared by follow_choices; it alone enables
    // RAZ_SOCIAL.
    bool name_is_typed_ = false;
};

} // namespace
} // namespace zolta::counter

void zolta::FRMFACJ(std::string_view mode) { counter::HeaderForm{mode}.run(); }
