#include "posting/period_screen.h"

#include "frame/module_state.h"
#include "platform/muran0.h"
#include "platform/muranc.h"
#include "posting/vouchers.h"

namespace zolta::posting {

ui::Control PeriodScreen::period_entries(std::string prompt, std::string button, ui::Condition choose)
{
    return ui::Row{
        ui::Entry{"?GLO:ANO", std::move(prompt), GLO.ANO, "n04"}.width(4),
        ui::Entry{"?GLO:MES", "", GLO.MES, "n02"}.lookup(std::move(button), std::move(choose)).accept_if([this] {
            return GLO.MES.empty() || take_period();
        })};
}

bool PeriodScreen::choose_period()
{
    const auto period = choose(muran0::SLCCPCA, CPC{.COMPANIA = GLO.CIAUSR, .ANO = GLO.ANO, .MES = GLO.MES});
    if (period) {
        GLO.ANO = period->ANO;
        GLO.MES = period->MES;
    }
    return period.has_value();
}

bool PeriodScreen::take_period()
{
    if (!chosen_period() && !choose_period())
        return false;
    GLO.F_I = chosen_period().value_or(CPC{}).F_FINAL;
    period_taken();
    return true;
}

bool PeriodScreen::choose_voucher_type()
{
    const auto type = choose(muranc::SLCCBT, CBT{.COMPANIA = GLO.CIAUSR, .COMPROBANTE = own::GLO.COMPROBANTE});
    if (type)
        own::GLO.COMPROBANTE = type->COMPROBANTE;
    return type.has_value();
}

void PeriodScreen::read_closing_date(const std::string& complaint)
{
    GLO.FCIERRE = closing_date_ = db::find_or_blank<VCT>(GLO.CIAUSR).F_CIERRE;
    if (closing_date_.empty())
        ui::message(complaint, {}, ui::Icon::warning);
    follow_year();
}

void PeriodScreen::follow_year()
{
    if (closing_date_.empty() && !GLO.ANO.empty())
        GLO.FCIERRE = Date::from(Value{GLO.ANO}.integer(), 12, 31);
}

bool PeriodScreen::check_period(const std::string& past_closing_date)
{
    const auto refuse = [](const std::string& text, const char* caption = " Verifique") {
        ui::message(text, caption, ui::Icon::warning);
        return false;
    };
    const auto period = chosen_period();
    if (!period)
        return refuse("Periodo No Encontrado");
    if (period->CERRADO)
        return refuse("Periodo Ya Cerrado");

    follow_year();
    if (GLO.FCIERRE < period->F_INICIAL)
        return refuse(past_closing_date, " Verifique Fecha Cierre");
    if (GLO.F_I < period->F_INICIAL || GLO.F_I > period->F_FINAL)
        return refuse("Fecha no Esta en Periodo ");
    return true;
}

} // namespace zolta::posting
