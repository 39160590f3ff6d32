/*
 * Confirms the annulment of the document in the FACJ buffer and sends it one of two ways: a plain
 * annulment when none of its items is posted, or one with a ledger reversal, which also needs a
 * period, an accounting date and a voucher type. prepare() settles which it is, and the reversal
 * fields are enabled to match. Those fields live in GLO and own::GLO, where the checks read them
 * before the reversal starts.
 */
#include <algorithm>

#include "frame/codes.h"
#include "frame/controls.h"
#include "frame/module.h"
#include "frame/module_state.h"
#include "posting/items.h"
#include "posting/period_screen.h"
#include "zolta/zolta.h"

namespace zolta::posting {
namespace {

class AnnulmentWindow : public PeriodScreen {
public:
    AnnulmentWindow()
        : PeriodScreen{"Zolta:WinFACJAnula",
                       {"?GLO:ANO", "?GLO:MES", "?CallLookup", "?GLO:F_I", "?Button5", "?glo:comprobante",
                        "?CallLookup:2", "?OkButton", "?Cancel"}}
    {}

private:
    bool prepare() override
    {
        GLO.ANO = "";
        GLO.MES = "";
        posted_ = has_posted_item();
        // A value left there is offered again only if it has a CBT row for GLO.CIAUSR and the
        // document is posted; a receipt number without such a row is cleared.
        if (!posted_ || !is_known_type()) // the counter leaves its last receipt number there
            own::GLO.COMPROBANTE = "";
        // For a posted document the date that the caller left, such as the start of the browse's
        // range, stays as the proposed accounting date.
        if (!posted_)
            GLO.F_I = {};
        party_ = db::find_or_blank<PRO>(document_.IDTERCERO).RAZONSOCIAL;
        banner_ = posted_ ? "Anulacion de Factura Con Reversion Contable" : "Anulacion de Factura " + document_.FACTURA;
        return true;
    }

    // Reads the table at each call, since it serves as the test of the leftover value, as the
    // entry's validation and as the last check before the reversal.
    static bool is_known_type() { return db::find<CBT>(GLO.CIAUSR, own::GLO.COMPROBANTE).has_value(); }

    /// After a failure it may be wrong; the plain annulment asks again before it writes.
    bool has_posted_item() const
    {
        try {
            // One posted item is enough: with one posted and two waiting, the document takes the
            // way with the reversal. A document without items counts as not posted.
            return std::ranges::any_of(items_of(document_.CNSFACJ), is_posted);
        } catch (const db::Error& error) {
            frame::stop(error, concat("FAIJ ", error.code, " ", error.what()));
            return false;
        }
    }

    ui::Window layout() override
    {
        return {"Anulacion de Facturas",
                ui::Column{ui::Display{"", banner_}.named("?LOC:MENSAJE").large().alarming(),
                           ui::Group{"", ui::Form{ui::Display{"Factura :", document_.FACTURA, "s16"}.strong(),
                                                  ui::Display{"Tercero :", party_, "s60"}.strong()}},
                           reversal_fields().enabled_when([this] { return posted_; }),
                           ui::Row{ui::Spacer{},
                                   ui::Button{"?OkButton", "Aceptar", [this] { accept(); }}.as_default().writes(),
                                   ui::CloseButton{"?Cancel", "Cancelar"}}}};
    }

    ui::Control reversal_fields()
    {
        return ui::Group{"",
                         ui::Form{period_entries("Periodo :", "?CallLookup", [this] { return choose_period(); }),
                                  ui::Display{"Fecha de Cierre :", GLO.FCIERRE, "d6."}.named("?GLO:FCIERRE"),
                                  frame::date_entry("?GLO:F_I", "Fecha Contable :", GLO.F_I, "?Button5", "C"),
                                  ui::Entry{"?GLO:COMPROBANTE", "Comprobante :", own::GLO.COMPROBANTE, "s20"}.lookup(
                                      "?CallLookup:2", [this] { return choose_voucher_type(); }, is_known_type)}};
    }

    void period_taken() override { read_closing_date("Indique parametros"); }

    void accept()
    {
        if (!ui::confirm("Desea Anular el Recibo de Caja Nro " + document_.FACTURA, "Anulación"))
            return control("?OkButton").focus();
        if (!posted_)
            return zolta::RPTFACJANULA(document_.CNSFACJ);
        if (!check_reversal_fields())
            return;
        zolta::RPTCONTABLEFACJANULA(document_.CNSFACJ);
        // Any other answer leaves this window open, so that the user can correct the fields or try
        // again.
        if (dicta::completed())
            complete();
    }

    // Tests for blanks, then the period, then the voucher type, and stops at the first failure.
    // The order matters: the period and type are looked up only once all three fields are filled.
    bool check_reversal_fields()
    {
        // Its answer is always false, so that a failed test can return it directly. The period
        // test passes no complaint here because check_period() is given the text itself.
        const auto back_to = [this](const char* field, const char* complaint = nullptr) {
            if (complaint)
                ui::message(complaint, "Revise", ui::Icon::warning);
            control(field).focus();
            return false;
        };
        if (GLO.ANO.empty() || GLO.MES.empty() || own::GLO.COMPROBANTE.empty())
            return back_to("?GLO:MES", "Debe Indicar Campos Solicitados ");
        if (!check_period("Revise parametros de Contabilizacion "))
            return back_to("?GLO:MES");
        if (!is_known_type())
            return back_to("?GLO:COMPROBANTE", "COMPROBANTE  no definido ");
        return true;
    }

    // A copy taken at construction, so later changes to the shared buffer cannot switch the
    // document under the open window.
    const FACJ document_ = dicta::buffer<FACJ>();
    Text<60> party_;
    Text<50> banner_;
    bool posted_ = false;
};

} // namespace
} // namespace zolta::posting

void zolta::WINFACJANULA() { posting::AnnulmentWindow{}.run(); }
