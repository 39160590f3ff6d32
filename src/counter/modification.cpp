/*
 * Lets the user set a date range in the shared GLO.F_I and GLO.F_F, then opens BRWFACJ in
 * modification mode from the accept button. The range exists only while this window is open.
 */
#include "counter/documents.h"
#include "frame/controls.h"
#include "frame/screen.h"
#include "zolta/zolta.h"

namespace zolta::counter {
namespace {

/// Asks for the dates of the closed documents that the main screen is to correct.
class ModificationRange : public frame::Screen {
public:
    ModificationRange()
        : Screen{"Zolta:WinModFACJ", {"?GLO:F_I", "?GLO:F_F", "?Button6", "?Button5", "?Button3", "?Close"}}
    {}

private:
    ui::Window layout() override
    {
        const ui::Row range{frame::range_start({"?GLO:F_I", "Fechas :", GLO.F_I, "?Button6"}, GLO.F_F),
                            frame::date_entry("?GLO:F_F", "", GLO.F_F, "?Button5")};
        return {"Modificación Recibos de Caja",
                ui::Column{
                    ui::Tabs{ui::Tab{"Facturas/Recibos", range}},
                    ui::Row{ui::Spacer{},
                            ui::Button{"?Button3", "Aceptar", [] { zolta::BRWFACJ(modification_mode); }}.as_default(),
                            ui::CloseButton{"?Close", "Salir"}}}};
    }

    // Starts blank, so that dates left in GLO by another screen are not taken for this range.
    void opened() override { GLO.F_I = GLO.F_F = {}; }
    // BRWFACJ is called before this point, while the dates are still set.
    void closed() override { GLO.F_I = GLO.F_F = {}; }
};

} // namespace
} // namespace zolta::counter

void zolta::WINMODFACJ() { counter::ModificationRange{}.run(); }
