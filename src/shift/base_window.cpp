#include "frame/module_state.h"
#include "frame/operation_log.h"
#include "frame/screen.h"
#include "frame/variables.h"
#include "shift/controls.h"
#include "shift/opening.h"
#include "zolta/zolta.h"

namespace zolta::shift {
namespace {

/// The concept that the desk records its base under; nothing, after telling why, when the desk cannot take a base.
std::optional<CPJ> base_concept_of(const CDJ& desk)
{
    const auto refuse = [](const std::string& text) {
        ui::message(text, "!Revise", ui::Icon::warning);
        return std::nullopt;
    };
    const auto found = db::find<CPJ>(desk.CPTFOFI);
    if (!found)
        return refuse(" Concepto No definido " + desk.CPTFOFI);
    if (!db::find<JFP>(GLO.CAJA, found->FORMAPAGO))
        return refuse(concat(" Caja ", GLO.CAJA, "No maneja Base"));
    if (!db::find<FPF>(found->FORMAPAGO))
        return refuse(concat(" Caja ", GLO.CAJA, "Pago no definido"));
    return found;
}

class BaseWindow : public frame::Screen {
public:
    BaseWindow() : Screen{"Zolta:AjustFofi", {"?glo:Vlr_ajus_fofi", "?OkButton"}} {}

private:
    bool prepare() override
    {
        desk_ = dicta::buffer<CDJ>();
        trace_ = frame::system_number("Zolta:AjustFofi", "Visualizar Ajuste al Fondo Fijo") != 0;
        return true;
    }

    ui::Window layout() override
    {
        return {"Base de Apertura de Caja",
                ui::Column{trace_hint("Visualizar con ===> Zolta:AjustFofi"),
                           ui::Group{"", ui::Form{ui::Entry{"?glo:Vlr_ajus_fofi",
                                                            "Valor Base :", own::GLO.VLR_AJUS_FOFI, "n-15.2"}}},
                           ui::Row{ui::Progress{GLO.TREG},
                                   ui::Button{"?OkButton", "Aceptar", [this] { accept(); }}.writes().as_default()}}};
    }

    /// A base that the database refuses leaves the window open, to try again.
    void accept()
    {
        const frame::OperationLog log{"Para el Proceso Ajuste Fofi "};
        if (const auto base_concept = base_concept_of(desk_); base_concept && !was_recorded_before()) {
            const int last = db::last_identity("FACJ");
            try {
                record_base(working_shift(), desk_, *base_concept, own::GLO.VLR_AJUS_FOFI, trace_);
            } catch (const db::Error& error) {
                if (error.left == db::Error::Left::maybe_kept && db::last_identity("FACJ") != last)
                    doubted_ = {db::last_identity("FACJ"), own::GLO.VLR_AJUS_FOFI};
                throw;
            }
        }
        complete();
    }

    /// Whether the same base, typed again after its commit went unanswered, had been stored all the same.
    bool was_recorded_before()
    {
        const auto [document, amount] = std::exchange(doubted_, {});
        return document != 0 && amount == own::GLO.VLR_AJUS_FOFI && db::exists("FACJ WHERE CNSFACJ = ?", document);
    }

    CDJ desk_;
    std::pair<int, Decimal> doubted_; // the base document whose commit went unanswered, and its amount
    bool trace_ = false;
};

} // namespace
} // namespace zolta::shift

void zolta::AJUSTFOFI() { shift::BaseWindow{}.run(); }
