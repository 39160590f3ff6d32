#include "frame/controls.h"
#include "frame/module_state.h"
#include "posting/items.h"
#include "posting/period_screen.h"
#include "posting/vouchers.h"
#include "zolta/zolta.h"

namespace zolta::posting {
namespace {

constexpr auto not_done = "Contabilización No Realizada";

/// What "Realizar Contabilizacion" starts: the run of the kind chosen, or a posting through the ledger library's entry
/// service, which comes only in one kind.
enum class Run { chosen, by_entries };

class PostingWindow : public PeriodScreen {
public:
    explicit PostingWindow(Run run)
        : PeriodScreen{"Zolta:WinContFACJ",
                       {"?CallLookup:2", "?glo:comprobante", "?CallLookup", "?glo:nrodocto", "?Button7", "?GLO:F_I",
                        "?Button5", "?GLO:ANO", "?GLO:MES", "?OkButton", "?Close"}},
          run_{run}
    {
        if (run_ == Run::by_entries)
            kind_ = "C";
    }

private:
    bool prepare() override
    {
        forget_choices();
        own::GLO.TPCBT = automatic_numbering;
        own::GLO.NRODOCTO = automatic_numbering;
        return true;
    }

    ui::Window layout() override
    {
        return {"Contabilización Movimientos de Caja",
                ui::Column{
                    ui::Group{"", ui::Form{period_entries("Periodo Contable :", "?CallLookup:2",
                                                          [this] { return pick_period(); }),
                                           frame::date_entry("?GLO:F_I", "Fecha Contable :", GLO.F_I, "?Button5"),
                                           ui::Display{"Fecha de Cierre :", GLO.FCIERRE, "d6."}.named("?GLO:FCIERRE"),
                                           ui::DropList{"?LOC:TIPO_CONT",
                                                        "Tipo Contabilización :",
                                                        kind_,
                                                        {"PreContabilización", "Contabilización"}}
                                               .enabled_when([this] { return run_ == Run::chosen; }),
                                           voucher_type()}},
                    numbering(), ui::Progress{GLO.TREG}.named("?GLO:TREG"),
                    ui::Row{ui::Spacer{},
                            ui::Button{"?OkButton", "Realizar Contabilizacion", [this] { accept(); }}
                                .with_accept_icon()
                                .as_default()
                                .writes()
                                .enabled_when([this] { return period_picked_; }),
                            ui::CloseButton{"?Close", "Salir"}}}};
    }

    /// Only shown: each document goes to the voucher type of its own document type.
    ui::Control voucher_type()
    {
        return ui::Row{ui::Entry{"?GLO:COMPROBANTE", "Comprobante :", own::GLO.COMPROBANTE, "s20"}
                           .tip("Comprobante")
                           .width(10)
                           .lookup("?CallLookup", [this] { return choose_voucher_type(); })
                           .on_accept([this] { describe_voucher_type(); }),
                       ui::Display{"", voucher_description_, "s45"}.width(24).named("?CBT:DESCRIPCION")};
    }

    /// The run always draws the numbers itself.
    static ui::Control numbering()
    {
        return ui::Group{
            "Del Documento",
            ui::Form{ui::DropList{"?GLO:TPCBT", "Generado :", own::GLO.TPCBT, {"Automatico", "Revisar", "Manual"}}.tip(
                         "Tipo de Operacion :"),
                     ui::Entry{"?GLO:NRODOCTO", "Numero :", own::GLO.NRODOCTO, "s20"}
                         .tip("Nro. Documento")
                         .lookup("?Button7", [] { return false; })}}
            .enabled_when([] { return false; });
    }

    bool set_up() override
    {
        control("?GLO:COMPROBANTE").disable();
        control("?Button7").hide();
        return true;
    }

    void opened() override { read_closing_date("Indique parametros Contables"); }

    void closed() override { forget_choices(); }

    static void forget_choices()
    {
        GLO.ANO = GLO.ANOCNT = "";
        GLO.MES = "";
        GLO.FCIERRE = {};
        own::GLO.TPCBT = own::GLO.NRODOCTO = "";
        own::GLO.COMPROBANTE = "";
    }

    /// A period that was merely typed does not allow a run until the user has seen the list of periods.
    bool pick_period()
    {
        const bool chosen = choose_period();
        period_picked_ = chosen || !GLO.ANOCNT.empty();
        return chosen;
    }

    void period_taken() override
    {
        GLO.ANOCNT = GLO.ANO;
        follow_year();
    }

    void describe_voucher_type()
    {
        voucher_description_ = db::find_or_blank<CBT>(GLO.CIAUSR, own::GLO.COMPROBANTE).DESCRIPCION;
    }

    void accept()
    {
        if (!check_period("Revise Parametros de Contabilización "))
            return;
        if (own::GLO.NRODOCTO.empty() || GLO.F_I.empty())
            return ui::message("Diligencie Campos Solicitados ", " Verifique", ui::Icon::warning);
        GLO.ANOCNT = GLO.ANO;
        if (!is_current_period() &&
            !ui::confirm("Periodo Seleccionado Diferente al Periodo Actual, Desea Contabilizar ?", "Revise"))
            return control("?OkButton").focus();

        if (waiting_documents(DocumentTypes::posted_by_cash).empty())
            return ui::message("No Existen Movimientos Para Contabilización ", "Contabilización", ui::Icon::warning);
        if (ui::ask("Ok para Continuar ?", "Inicio de Contabilización", ui::Icon::question,
                    {ui::Answer::ok, ui::Answer::no}, ui::Answer::ok) != ui::Answer::ok)
            return ui::message("Contabilización no Continuada ", not_done, ui::Icon::warning);
        start_run();
    }

    static bool is_current_period()
    {
        return GLO.ANO == format(today().year(), "n04") && GLO.MES == format(today().month(), "n02");
    }

    void start_run()
    {
        if (run_ == Run::by_entries)
            zolta::RPTCONTABLEFACJ();
        else
            zolta::RPTPRECONTABLEFACJ(kind_);
        const bool completed = dicta::completed();
        if (completed)
            GLO.TREG = 0;
        else
            ui::message("Cancelado en Generación ", not_done, ui::Icon::warning);

        if (kind_ == "C")
            completed ? complete() : cancel();
        else
            describe_voucher_type();
    }

    const Run run_;
    Text<1> kind_ = "P";
    Text<45> voucher_description_;
    bool period_picked_ = false;
};

} // namespace
} // namespace zolta::posting

void zolta::WINCONTFACJ() { posting::PostingWindow{posting::Run::chosen}.run(); }

void zolta::post_by_entries() { posting::PostingWindow{posting::Run::by_entries}.run(); }
