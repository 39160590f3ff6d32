/*
 * Runs the window that previews a split and then stores it. On opening, the list of bills holds
 * the stored document alone; the "?Ok" button replaces it with the parts from parts_of(), which so
 * far exist only in memory. The payment and item lists follow the selected bill. Generating does
 * not write the listed parts but calls split(), which works them out again from the database. How
 * many bills are listed tells the window which stage it is at.
 */
#include "counter/split.h"
#include "frame/document_lists.h"
#include "frame/module.h"
#include "frame/operation_log.h"
#include "frame/screen.h"
#include "frame/variables.h"
#include "zolta/zolta.h"

namespace zolta::counter {
namespace {

// Makes the reader for a column of the bill list, where the field lies one level down, in the
// header of the row.
template <class Field>
auto header(Field FACJ::*field)
{
    return [field](const Bill& bill) { return bill.header.*field; };
}

/// Shows a document, then the parts that it would be split into, and at last writes them.
class SplitWindow : public frame::Screen {
public:
    SplitWindow() : Screen{"Zolta:WinDividir", {"?Button3", "?Ok", "?Close"}} {}

private:
    ui::Window layout() override
    {
        bills_.on_select([this] { show_lines(); });
        // "Generar Facturas" stays disabled until parts are listed, so a split is seen before it
        // is written.
        return {"Dividir Cuentas",
                ui::Column{
                    ui::Tabs{ui::Tab{"Facturas", bills_.control(4)}}, ui::Tabs{ui::Tab{"Pagos", payments_.control(3)}},
                    ui::Tabs{ui::Tab{"Items", items_.control(7)}},
                    ui::Row{ui::Spacer{}, ui::Button{"?Ok", "Dividir Cuentas", [this] { show_parts(); }}.as_default(),
                            ui::Button{"?Button3", "Generar Facturas", [this] { generate(); }}.writes().enabled_when(
                                [this] { return shows_parts(); }),
                            ui::CloseButton{"?Close", "Salir"}}}};
    }

    void opened() override
    {
        // A database error is reported and goes no further. show_lines() copes with a list that
        // was left empty.
        try {
            bills_.assign({stored_source()});
        } catch (const db::Error& error) {
            frame::warn(error, error.what());
        }
    }

    // Read again by key, as source_ is only a copy from when the window was made. A key that is
    // not on file gives a blank header instead of an error.
    Bill stored_source() const { return bill_of(db::find_or_blank<FACJ>(source_.CNSFACJ)); }

    // One bill is the undivided document: parts_of() returns either nothing or at least two parts.
    bool shows_parts() const { return bills_.size() > 1; }

    void show_lines()
    {
        // Without a bill to show, a blank one clears both lower lists.
        const Bill bill = bills_.empty() ? Bill{} : *bills_.current();
        std::vector<frame::ListedPayment> payments;
        for (const FAF& payment : bill.payments)
            payments.push_back({payment, db::find_or_blank<FPF>(payment.FORMAPAGO)});
        payments_.assign(std::move(payments));
        items_.assign(bill.items);
    }

    void show_parts()
    {
        // The message refers to the preview. Nothing has been stored at this point.
        if (shows_parts()) {
            ui::message(concat("La Factura ", source_.FACTURA, " Ya Esta Dividida"), "Dividir Cuentas",
                        ui::Icon::information);
            return control("?Ok").focus();
        }
        const bool trace = frame::system_number("Zolta:WinDividir", "Visualización de Dividir Facturas ") != 0;
        const frame::OperationLog log{"Para el Proceso Dividir Cuentas Zolta:WinDividir"};
        const ui::WaitCursor wait;
        // When there are no parts the user has already been told why, and the list keeps the
        // undivided document.
        if (auto parts = parts_of(stored_source(), trace); !parts.empty())
            bills_.assign(std::move(parts));
        control("?Bills").focus();
    }

    void generate()
    {
        if (!ui::confirm("Desea Generar las Facturas", "Generar Facturas"))
            return control("?Button3").focus();
        try {
            // The document is read anew under its lock, so what is stored can differ from the
            // preview if it changed in between. The window closes even when split() returns false;
            // only a db::Error keeps it open.
            split(source_, desk_);
            cancel(); // the caller reads its lists again whatever the answer
        } catch (const db::Error& error) {
            frame::warn(error, concat(error.code, " ", error.what()));
        }
    }

    // Copies taken as the window is constructed, so later changes to the shared buffers do not
    // alter which document or desk is used.
    const FACJ source_ = dicta::buffer<FACJ>();
    const CDJ desk_ = dicta::buffer<CDJ>();

    ui::List<Bill> bills_{"?Bills",
                          {{"Factura", header(&FACJ::FACTURA), "s16"},
                           {"Tercero", header(&FACJ::IDTERCERO), "s20"},
                           {"Razón Social", header(&FACJ::RAZ_SOCIAL), "s60"},
                           {"Emitida", header(&FACJ::F_EMISION), "d5."},
                           {"Facturado", header(&FACJ::TOTAL_FRA), "n15.2"},
                           {"Pagado", header(&FACJ::VALOR_PAGADO), "n15.2"}}};
    ui::List<frame::ListedPayment> payments_{
        "?Payments",
        {{"Pago", &FAF::FORMAPAGO, "s16"},
         {"Descripción", [](const frame::ListedPayment& payment) { return payment.form.DESCRIPCION; }, "s40"},
         {"Valor", &FAF::VALOR, "n-13.2"},
         {"Fecha", &FAF::FEC_APERT, "d6."},
         {"Cbte", [](const FAF&) { return ""; }, "s16"},
         {"Tercero", &FAF::IDTERCERO, "s20"}}};
    ui::List<FAIJ> items_{"?Items",
                          {{"Item", &FAIJ::ITEM_F, "n04"},
                           {"Referencia", &FAIJ::ARTICULO, "s16"},
                           {"Descripcion", &FAIJ::DESCRIPCION, "s30"},
                           {"Cantidad", &FAIJ::Q_FACTURA, "n9.2"},
                           {"Precio", &FAIJ::PRECIO, "n13.2"},
                           {"Valor", frame::item_value, "n13.2"},
                           {"Nro Inventario", &FAIJ::NROINVENT, "s16"},
                           {"Tercero", &FAIJ::IDTERCERO, "s20"}}};
};

} // namespace
} // namespace zolta::counter

// The caller has to leave the document and the desk in their buffers first, since nothing is
// passed here.
void zolta::WINDIVIDIR() { counter::SplitWindow{}.run(); }
