/*
 * Takes an amount due and an amount received, and shows their difference as the change; the
 * figures live only in the window object and go with it.
 */
#include "frame/screen.h"
#include "zolta/zolta.h"

namespace zolta::counter {
namespace {

class Calculator : public frame::Screen {
public:
    Calculator() : Screen{"calculadora", {"?loc:Valor", "?loc:Pago", "?Button1", "?Close", "?loc:cambio"}} {}

private:
    ui::Window layout() override
    {
        const ui::Form amounts{ui::Entry{"?loc:Valor", "Valor :", due_, "n-19.2"}.large().stretch(),
                               ui::Entry{"?loc:Pago", "Pago :", received_, "n-19.2"}.large().stretch(),
                               ui::Entry{"?loc:cambio", "Cambio :", change_, "n-19.2"}.large().stretch().read_only()};
        // Only Ok works out the change, so an amount edited afterwards leaves the old figure until
        // Ok is pressed again. Nothing stops a negative one: 50 due and 20 received give -30.
        return {"Cambios",
                ui::Column{ui::Group{"", amounts},
                           ui::Row{ui::Spacer{},
                                   ui::Button{"?Button1", "&Ok", [this] { change_ = received_ - due_; }}.as_default(),
                                   ui::CloseButton{"?Close", "Sa&lir"}}}};
    }

    Decimal due_, received_, change_;
};

} // namespace
} // namespace zolta::counter

// The temporary lives until `run` returns, which the button's captured `this` relies on.
void zolta::CALCULADORA() { counter::Calculator{}.run(); }
