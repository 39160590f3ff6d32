// The form of a payment line.

#include <cmath>

#include "frame/controls.h"
#include "lines/line_form.h"
#include "platform/muran2.h"
#include "zolta/zolta.h"

namespace zolta::lines {
namespace {

// Edits one payment of the document. `prepare` works out in `balance_` what the payment may
// settle, `opened` and `take_form` show the fields that the chosen form of payment asks for, and
// `validate` and `write` settle the rest under the rules for new codes and closed documents.
// `form_` and `accepted_` describe the code in `row_.FORMAPAGO` and are stale from the moment it
// changes until `read_form` runs.
class PaymentForm : public LineForm<FAF> {
public:
    // Only "M" turns the modification mode on. It dates new payments by the document's issue,
    // refuses loan forms, and gives payments of a completed or closed document the state that the
    // closing would have given them.
    explicit PaymentForm(std::string_view mode)
        : LineForm{"Zolta:FrmFAF",
                   {"?FAF:FORMAPAGO", "?CallLookup", "?FAF:VALOR", "?FAF:PORCTJ", "?FAF:IDTERCERO", "?Button7",
                    "?FAF:BANCO", "?CallLookup:2", "?FAF:SUCURSAL", "?FAF:CTA_BCO", "?FAF:N_CHEQUE", "?FAF:F_CHEQUE",
                    "?Button6", "?FAF:PLAZO", "?FAF:AMORTIZACION", "?OK", "?Cancel", "?Help"}},
          modifying_{mode == "M"}
    {}

private:
    // ---- Opening ----

    double unpaid() const { return document_.TOTAL_FRA - document_.VALOR_PAGADO; }

    FAF new_row() override
    {
        // With a total of 100 and 120 paid, 20 has to go back: the notice appears, 20 is proposed
        // as a positive value, and `take_form` then objects to a form with a positive sign.
        if (unpaid() < 0)
            refund_notice_ = "Debe ser tipo devolucion - CR";
        return {.CNSFACJ = document_.CNSFACJ,
                .CAJA = GLO.CAJA,
                .FEC_APERT = modifying_ ? document_.F_EMISION : GLO.FEC_APERT,
                .TURNO = GLO.TURNO,
                .F_CHEQUE = today(),
                .VALOR = std::abs(unpaid()),
                .IDTERCERO = document_.IDTERCERO};
    }

    // A voucher number marks the payment as applied. The test runs on opening and again on the
    // locked row before the write, since the number may arrive while the form is open.
    std::string why_locked(const FAF& payment) const override
    {
        return payment.N_CBTE.empty() ? "" : "Pago Aplicado No se Modifica";
    }

    bool may_delete(const FAF& payment) override
    {
        if (!payment.N_CBTE.empty())
            ui::message("Pago Aplicado no se Borra", "Atencion!!", ui::Icon::error);
        return payment.N_CBTE.empty();
    }

    bool prepare() override
    {
        if (!LineForm::prepare())
            return false;
        // The balance below depends on the sign of the form, so the form has to be read first.
        read_form();
        balance_ = unpaid();
        // The document's paid amount already includes this payment, so it is added back. With a
        // total of 100, all paid, and 40 of it by this line, the line may settle 40 again instead
        // of finding nothing left.
        if (changing() && sign_of(form_) > 0)
            balance_ += row_.VALOR;
        else if (changing() && balance_ < 0)
            raise_refund(-balance_);
        // A new payment on a document that is exactly paid stops here. A deletion needs no balance
        // and goes on.
        if (Decimal{balance_} == Decimal{} && !deleting())
            lock_ = "No hay Saldo para Afectar";
        return true;
    }

    /// The document is overpaid even with this refund, which must cover the rest too.
    void raise_refund(double overpaid)
    {
        // If the document is still overpaid by 10 with a refund of 20 on file, the refund becomes
        // 30. The form of payment and the value are then fixed, so that the user cannot undo the
        // correction.
        row_.VALOR += overpaid;
        refund_notice_ = concat("Se incremento la devolucion en ", overpaid);
        is_fixed_ = true;
    }

    bool set_up() override
    {
        return apply_field_rules("FAF", {"?FAF:FORMAPAGO", "?FAF:VALOR", "?FAF:PORCTJ", "?FAF:IDTERCERO", "?FAF:BANCO",
                                         "?FAF:SUCURSAL", "?FAF:CTA_BCO", "?FAF:N_CHEQUE", "?FAF:F_CHEQUE",
                                         "?FAF:PLAZO", "?FAF:AMORTIZACION"});
    }

    /// What the desk and the form of payment ask for prevails over the per-field rules.
    void opened() override
    {
        control("?FAF:FORMAPAGO").enable();
        control("?FAF:VALOR").enable();
        // The third party is optional here whatever the field rules say, and hidden when the
        // desk's setting is "N" or "I".
        control("?FAF:IDTERCERO").required(false).show_field(!is_one_of(desk_.INDTERCEROFAF, "NI"));
        // Comes last, because it may hide and release the value that was enabled above when the
        // form works with percentages.
        ask_for_what_the_form_needs();
    }

    // ---- The window ----

    ui::Window layout() override
    {
        const ui::Form heading{ui::Row{ui::Display{"Caja :", row_.CAJA, "s4"}.strong(),
                                       ui::Display{"", GLO.NOMCAJA, "s20"}.strong(), ui::Spacer{},
                                       ui::Display{"Turno :", row_.TURNO, "s2"}.strong(),
                                       ui::Display{"Fecha :", row_.FEC_APERT, "d6."}.strong()},
                               ui::Row{ui::Display{"Factura :", document_.FACTURA, "s16"}.strong().width(4),
                                       ui::Display{"", document_.RAZ_SOCIAL, "s60"}.strong()}};
        const ui::Control comment = ui::TextBox{"?FAF:COMENTARIO", "Comentario", row_.COMENTARIO}.tip("Comentario");
        const ui::Tabs sheet{ui::Tab{"General", fields()}, ui::Tab{"Comentario", comment}.visible_when(
                                                               [this] { return to_number(desk_.INDCOMENTARIO) == 1; })};
        return window_of("Actualiza Formas de Pago", heading, sheet, action("Adiciona Registro", "Cambia Registro"));
    }

    ui::Control fields()
    {
        // Read at each evaluation rather than copied, so the controls follow `is_fixed_`.
        const auto is_free = [this] { return !is_fixed_; };
        return ui::Form{
            ui::Row{ui::Entry{"?FAF:FORMAPAGO", "Forma de Pago:", row_.FORMAPAGO, "s16"}
                        .tip("FORMA DE PAGO")
                        .lookup(
                            "?CallLookup", [this] { return choose_form(); }, [this] { return is_accepted_here(); })
                        .on_accept([this] { take_form(); })
                        .enabled_when(is_free),
                    ui::Display{"", form_.DESCRIPCION, "s30"}.named("?FPF:DESCRIPCION").width(22),
                    ui::Display{"", form_.NTZ, "s2"}},
            ui::Display{"", refund_notice_}.named("?LOC:MSJDEV").alarming().visible_when([this] {
                return !refund_notice_.empty();
            }),
            ui::Entry{"?FAF:VALOR", "Valor :", row_.VALOR, "n21.2"}
                .width(16)
                .strong()
                .on_accept([this] { warn_of_change(); })
                .enabled_when(is_free),
            ui::Entry{"?FAF:PORCTJ", "Porcentaje", row_.PORCTJ, "n10.2"}.tip("Porcentaje"),
            third_party_entry("?FAF:IDTERCERO", "?Button7").on_accept([this] { propose_fixed_discount(); }),
            ui::Entry{"?FAF:BANCO", "Banco :", row_.BANCO, "s2"}
                .tip("ENTIDAD BANCARIA DEL PAGO")
                .lookup(
                    "?CallLookup:2", [this] { return choose_account(); },
                    [this] { return db::find<BCT>(row_.BANCO, row_.SUCURSAL, row_.CTA_BCO).has_value(); }),
            ui::Entry{"?FAF:SUCURSAL", "Sucursal :", row_.SUCURSAL, "s2"}.tip("SUCURSAL BANCARIA").read_only(),
            ui::Entry{"?FAF:CTA_BCO", "Cuenta :", row_.CTA_BCO, "s15"}.tip("Número de la  Cuenta").width(16),
            ui::Entry{"?FAF:N_CHEQUE", "Documento :", row_.N_CHEQUE, "s16"}.tip("DOCUMENTO"),
            frame::date_entry("?FAF:F_CHEQUE", "De Fecha :", row_.F_CHEQUE, "?Button6").tip("Fecha"),
            ui::Entry{"?FAF:PLAZO", "Plazo :", row_.PLAZO, "n9.2"}.tip("PLAZO DE PAGO"),
            ui::Entry{"?FAF:AMORTIZACION", "Amortizacion :", row_.AMORTIZACION, "n7.2"}.width(9)};
    }

    void ask_for_what_the_form_needs()
    {
        // Each detail needs the one before it: an account is asked for only with a branch, and a
        // branch only with a bank. A form that sets the account flag but not the bank flag shows
        // none of the three.
        const bool bank = is_on(form_.IND_BANCO), branch = bank && is_on(form_.IND_SUCURSAL);
        // Value and percentage exclude each other, depending on how the desk accepts the form.
        const std::pair<const char*, bool> needed[] = {
            {"?FAF:VALOR", !is_percentage(accepted_)},
            {"?FAF:PORCTJ", is_percentage(accepted_)},
            {"?FAF:BANCO", bank},
            {"?FAF:SUCURSAL", branch},
            {"?FAF:CTA_BCO", branch && is_on(form_.IND_CUENTA)},
            {"?FAF:N_CHEQUE", is_on(form_.IND_DOCUMENTO)},
            {"?FAF:F_CHEQUE", is_on(form_.IND_DOCUMENTO)},
        };
        // Required and shown go together, since the user could not fill in a required field that
        // is hidden.
        for (const auto& [name, is_needed] : needed)
            control(name).required(is_needed).show_field(is_needed);

        const bool has_term = is_on_credit(form_);
        control("?FAF:PLAZO").show_field(has_term);
        control("?FAF:AMORTIZACION").show_field(has_term);
        // The terms of a new payment follow the form each time it changes, and are zeroed for a
        // form without credit. A stored payment keeps the terms agreed on.
        if (inserting()) {
            row_.PLAZO = has_term ? form_.PLAZO : 0;
            row_.AMORTIZACION = has_term ? form_.AMORTIZACION : 0;
        }
    }

    // ---- The fields ----

    void read_form()
    {
        // A row that is not found comes back blank, so an empty FORMAPAGO in either one means that
        // the code is unknown. `take_form` and `validate` rely on this.
        accepted_ = db::find_or_blank<JFP>(GLO.CAJA, row_.FORMAPAGO);
        form_ = db::find_or_blank<FPF>(row_.FORMAPAGO);
    }

    // Queries again instead of using `accepted_`, which may still belong to the previous code
    // while the typed one is being checked.
    bool is_accepted_here() const { return db::find<JFP>(GLO.CAJA, row_.FORMAPAGO).has_value(); }

    bool choose_form()
    {
        const auto chosen = choose(muran2::SLCJFP_FAC, JFP{GLO.CAJA, row_.FORMAPAGO});
        if (chosen)
            row_.FORMAPAGO = chosen->FORMAPAGO;
        return chosen.has_value();
    }

    void take_form()
    {
        // The checks and proposals below all work on the form read here. The first two leave the
        // fields as they were for the previous form.
        read_form();
        if (form_.FORMAPAGO.empty())
            return report_undefined_form();
        if (is_loan_too_late())
            return report_loan_too_late();
        ask_for_what_the_form_needs();
        propose_fixed_discount();
        if (inserting() && !refund_notice_.empty() && sign_of(form_) > 0)
            return_to_form("Debe ser tipo Credito", "!Revise error ");
    }

    void report_undefined_form() { return_to_form("Forma de Pago no definida", "Revise"); }

    /// The closing lends what a loan form took, and the documents that are corrected here have had their closing.
    bool is_loan_too_late() const { return modifying_ && alike(form_.TIPO_FP, payment_kind::loan); }

    void report_loan_too_late() { return_to_form(no_loan_after_closing, "Revise"); }

    void return_to_form(const std::string& text, const std::string& caption)
    {
        ui::message(text, caption, ui::Icon::warning);
        control("?FAF:FORMAPAGO").focus();
    }

    void propose_fixed_discount()
    {
        // The discount depends on both the form and the third party, so it is proposed after
        // either is accepted, and nothing happens until both are there. A third party without a
        // fixed discount leaves the percentage untouched.
        if (row_.IDTERCERO.empty() || !is_percentage(accepted_) || accepted_.TIPO_PORCTJ != "C")
            return;
        if (const auto discount = db::find<VGSD>("Tercero", row_.IDTERCERO, "Pro:DescuentoFijo"))
            row_.PORCTJ = to_number(discount->DATO);
    }

    void warn_of_change() const
    {
        // Both amounts are rounded before they are subtracted, so that fractions too small to pay
        // do not count as change. With a balance of 80 and a value of 100, the user is told to
        // give back 20; the value itself is not altered.
        const double change = rounded(row_.VALOR) - rounded(balance_);
        if (balance_ > 0 && change > 0)
            ui::message(concat("Debe Hacer una devolucion de ", change), " ! Atencion ", ui::Icon::warning);
    }

    bool choose_account()
    {
        const auto account = choose(muran2::BRWBCO, BCT{row_.BANCO, row_.SUCURSAL, row_.CTA_BCO});
        if (account) {
            row_.BANCO = account->BANCO;
            // The branch comes from the BCU buffer, not from the chosen row, so nothing may reload
            // that buffer between the choice and this line.
            row_.SUCURSAL = dicta::buffer<BCU>().SUCURSAL;
            row_.CTA_BCO = account->CTA_BCO;
        }
        return account.has_value();
    }

    // ---- Saving ----

    /// A payment in a form that the desk does not accept would be neither counted nor printed, and a loan that is taken
    /// after the closing would never be lent.
    bool validate() override
    {
        read_form();
        // A payment that keeps its code can be saved even if the desk has since stopped accepting
        // that form.
        const bool is_new_code = inserting() || row_.FORMAPAGO != stored_.FORMAPAGO;
        if (!is_new_code)
            return true;
        if (accepted_.FORMAPAGO.empty() || form_.FORMAPAGO.empty())
            return report_undefined_form(), false;
        if (is_loan_too_late())
            return report_loan_too_late(), false;
        return true;
    }

    std::optional<FAF> lock_line() const override { return db::lock<FAF>(row_.CNSFAF); }

    bool write() override
    {
        // The three parts are derived from the date at every write, so they cannot drift away from
        // it.
        row_.ANO = format(row_.FEC_APERT.year(), "n04");
        row_.MES = format(row_.FEC_APERT.month(), "n02");
        row_.DIA = format(row_.FEC_APERT.day(), "n02");
        if (!is_percentage(accepted_))
            row_.PORCTJ = 0; // or it would pass for a discount, and never be billed
        // The closing that would have set this state has already passed. A commitment becomes
        // deferred and any other form settled.
        if (modifying_ && is_past_closing(document_))
            row_.ESTADO = state_after_closing(form_);
        return LineForm::write();
    }

    const bool modifying_;
    FPF form_;
    JFP accepted_;       // how the desk takes that form
    double balance_ = 0; // what the payment has to settle
    // Also serves as a flag: while it is not empty, a new payment is expected to be a refund.
    std::string refund_notice_;
    bool is_fixed_ = false; // the form of payment and the value cannot be edited
};

} // namespace
} // namespace zolta::lines

void zolta::FRMFAF(std::string_view mode) { lines::PaymentForm{mode}.run(); }
