// The query of cash vouchers: those of a range of dates, or of the working shift.
#include "documents/printing.h"
#include "frame/screen.h"
#include "zolta/zolta.h"

namespace zolta::documents {
namespace {

// Lists the vouchers that meet one condition, with their count and total. The condition is given
// at construction and serves the list and the sum alike, so the figures describe the rows of the
// list. The tabs change only the order and never the set.
class VoucherList : public frame::Screen {
public:
    explicit VoucherList(db::Sql condition)
        : Screen{"caj831c", {"?loc:Con_Rbo_caja", "?loc:total_recibido", "?CIG:N_CBTE", "?Close", "?Help"}},
          condition_{std::move(condition)}
    {
        // Uses the member and not the parameter, whose contents have been moved away by now.
        vouchers_.where(condition_);
        vouchers_.order_by(orders.front());
        // The tabs are bound to the fields of current_, so the selected voucher is copied into it
        // instead of being pointed to. With no voucher it becomes a blank record, and the tabs
        // don't go on showing the previous one.
        vouchers_.on_select([this] { current_ = vouchers_.empty() ? CIG{} : *vouchers_.current(); });
    }

private:
    // One order for each tab of layout(), in the same sequence. The constructor takes the first,
    // which agrees with tab_ starting at 0.
    static constexpr std::array orders{"COMPANIA, N_CBTE", "CAJA, FECHA, TURNO", "CNSCIG", "FECHA, CAJA, TURNO"};

    ui::Window layout() override
    {
        const ui::Tabs tabs{
            ui::Tab{"Por Recibo de Caja", ui::Entry{"?CIG:N_CBTE", "Recibo Nro.:", current_.N_CBTE, "s16"}.read_only()},
            ui::Tab{"Por CMF/Caja", ui::Display{"Caja :", current_.CAJA, "s4"}},
            ui::Tab{"Por Factura", ui::Display{"Nro :", current_.CNSCIG, "s16"}},
            ui::Tab{"Por Fecha", ui::Display{"Fecha :", current_.FECHA, "d6."}}};
        return {
            "Registro de Recibos de Caja",
            ui::Column{tabs.current(tab_).on_accept([this] {
                           // at() throws on a tab without an order, so a new tab needs an entry in
                           // `orders`. The sum is read again after the change, which picks up
                           // vouchers written in the meantime.
                           vouchers_.order_by(orders.at(tab_));
                           add_up();
                       }),
                       vouchers_.control(14),
                       ui::Row{ui::Display{"Nro. de Recibos:", [this] { return format(count_, "n9"); }}
                                   .named("?loc:Con_Rbo_caja")
                                   .strong(),
                               ui::Display{"Total recibido:", total_, "n-17.2"}.named("?loc:total_recibido").strong(),
                               ui::Spacer{}, ui::CloseButton{"?Close", "&Salir "}, help_button("Ayuda")}}};
    }

    // The first sum is read here, once the window is open, and not in the constructor.
    void opened() override
    {
        control("?Browse:1").focus();
        add_up();
    }

    void add_up()
    {
        const ui::WaitCursor wait;
        // Both figures are cleared before the read, so that a query that fails leaves zeros on the
        // window and not the sums of an earlier one.
        count_ = 0;
        total_ = {};
        // An aggregate without GROUP BY returns exactly one row even when no voucher matches,
        // which is why front() can be taken without a test. The condition follows WHERE directly,
        // so it must not be empty.
        std::tie(count_, total_) =
            db::rows<int, Decimal>(db::Sql{"SELECT COUNT(*), SUM(VALOR) FROM CIG WHERE"} + condition_).front();
    }

    // Declared const because the list is given its condition once, in the constructor; changing it
    // later would part the sum from the rows.
    const db::Sql condition_;
    // Voucher numbers are shown with 13 digits: "45" appears as "0000000000045", while "A45" stays
    // as it is. Only the display is filled; the order by N_CBTE works on the stored text.
    ui::Browse<CIG> vouchers_{
        "?Browse:1",
        {{"Clase", &CIG::CLASE, "s1"},
         {"Caja", &CIG::CAJA, "s4"},
         {"Nro", &CIG::CNSCIG, "s16"},
         {"Comprobante", [](const CIG& voucher) { return zero_filled(voucher.N_CBTE, 13); }, "s16"},
         {"TURNO", &CIG::TURNO, "s2"},
         {"FECHA", &CIG::FECHA, "d6."},
         {"Tercero", &CIG::IDTERCERO, "s12"},
         {"Valor", &CIG::VALOR, "n-15.2"},
         {"usuario", &CIG::USUARIO, "s8"}}};
    int tab_ = 0, count_ = 0;
    Decimal total_;
    CIG current_;
};

// Asks which vouchers to list and opens a VoucherList for them: those between two dates, both
// included, or those of the shift now open.
class VoucherQuery : public frame::Screen {
public:
    VoucherQuery() : Screen{"caj830", {"?GLO:F_I", "?GLO:F_F", "?Button2", "?Button4", "?Cancel"}} {}

private:
    ui::Window layout() override
    {
        // GLO is read when the button is pressed, so the list gets the dates as they stand then.
        // The list keeps its own copy of the condition while it runs.
        const auto by_dates = [] { VoucherList{{"FECHA >= ? AND FECHA <= ?", GLO.F_I, GLO.F_F}}.run(); };
        // The shift is identified by its opening date, its desk and its number together. The two
        // dates typed in the window play no part.
        const auto by_shift = [] {
            VoucherList{{"FECHA = ? AND CAJA = ? AND TURNO = ?", GLO.FEC_APERT, GLO.CAJA, GLO.TURNO}}.run();
        };
        return {"Caption",
                ui::Column{ui::Tabs{ui::Tab{"Consulta de Recibos de Caja",
                                            ui::Form{ui::Entry{"?GLO:F_I", "Fecha Inicial :", GLO.F_I, "d6."},
                                                     ui::Entry{"?GLO:F_F", "Fecha Final :", GLO.F_F, "d6."}}}},
                           ui::Row{ui::Spacer{}, ui::Button{"?Button2", "Consulta Fecha", by_dates}.as_default(),
                                   ui::Button{"?Button4", "Consulta Turno Activo", by_shift},
                                   ui::CloseButton{"?Cancel", "Salir"}}}};
    }
};

} // namespace
} // namespace zolta::documents

void zolta::CAJ830() { documents::VoucherQuery{}.run(); }

// Lists every voucher. The condition that is true for all rows is needed because the sum puts it
// straight after WHERE.
void zolta::CAJ831C() { documents::VoucherList{{"1 = 1"}}.run(); }
