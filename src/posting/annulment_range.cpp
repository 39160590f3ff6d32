#include "frame/controls.h"
#include "frame/screen.h"
#include "zolta/zolta.h"

namespace posting {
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
                               ui::Row{start_date(), frame::date_entry("?GLO:F_F", "", GLO.F_F, "?Button6", "C")}}},
                           ui::Row{ui::Spacer{}, ui::Button{"?Ok", "Aceptar", [this] { accept(); }}.as_default(),
                                   ui::CloseButton{"?Close", "Salir"}}}};
    }

    /// A day taken from its calendar is a whole range.
    static ui::Control start_date()
    {
        const auto pick = [] {
            GLO.F_I = hvklib::O_CALENDAR(GLO.F_I);
            if (GLO.F_F.empty())
                GLO.F_F = GLO.F_I;
            return true;
        };
        const ui::Control entry = ui::Entry{"?GLO:F_I", "Fechas :", GLO.F_I, "d6."}.lookup("?Button5", pick);
        entry.lookup_button().tip("Calendario (F4)").set_text("C");
        return entry;
    }

    void closed() override { GLO.F_I = GLO.F_F = {}; }

    void accept()
    {
        if (GLO.F_I.empty() || GLO.F_F.empty())
            return refuse("Diligencie las Fechas");
        if (GLO.F_I > GLO.F_F)
            return refuse("Fecha Inicial Mayor a la Fecha Final");
        zolta::BRWFACJANULA();
    }

    void refuse(const std::string& complaint)
    {
        ui::message(complaint, "Revise", ui::Icon::warning);
        control("?GLO:F_I").focus();
    }
};

} // namespace
} // namespace posting

void zolta::WINSLCANULA() { posting::AnnulmentRange{}.run(); }
