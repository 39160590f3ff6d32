/*
 * Asks for a range of dates and opens the list of annullable documents over it. The dates travel
 * in GLO.F_I and GLO.F_F, which are blanked when the screen starts and when it closes, so the list
 * has to run from within accept(), while they still hold.
 */
#include "frame/controls.h"
#include "frame/screen.h"
#include "zolta/zolta.h"

namespace zolta::posting {
namespace {

class AnnulmentRange : public frame::Screen {
public:
    AnnulmentRange() : Screen{"Zolta:WinSlcAnula", {"?GLO:F_I", "?GLO:F_F", "?Button6", "?Button5", "?Ok", "?Close"}} {}

private:
    bool prepare() override
    {
        GLO.F_I = GLO.F_F = {};
        return true;
    }

    ui::Window layout() override
    {
        return {"Rango de Fechas",
                ui::Column{ui::Tabs{ui::Tab{
                               "Facturas/Recibos",
                               ui::Row{frame::range_start({"?GLO:F_I", "Fechas :", GLO.F_I, "?Button5"}, GLO.F_F, "C"),
                                       frame::date_entry("?GLO:F_F", "", GLO.F_F, "?Button6", "C")}}},
                           ui::Row{ui::Spacer{}, ui::Button{"?Ok", "Aceptar", [this] { accept(); }}.as_default(),
                                   ui::CloseButton{"?Close", "Salir"}}}};
    }

    void closed() override { GLO.F_I = GLO.F_F = {}; }

    void accept()
    {
        if (GLO.F_I.empty() || GLO.F_F.empty())
            return refuse("Diligencie las Fechas");
        // Equal dates pass and make a range of one day: 5 May to 5 May is accepted, 6 May to 5 May
        // is refused.
        if (GLO.F_I > GLO.F_F)
            return refuse("Fecha Inicial Mayor a la Fecha Final");
        zolta::BRWFACJANULA();
    }

    void refuse(const std::string& complaint)
    {
        ui::message(complaint, "Revise", ui::Icon::warning);
        // The focus goes to the start date whichever of the two was at fault.
        control("?GLO:F_I").focus();
    }
};

} // namespace
} // namespace zolta::posting

void zolta::WINSLCANULA() { posting::AnnulmentRange{}.run(); }
