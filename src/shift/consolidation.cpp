// The payments of a desk, or of its whole centre, added up by form of payment over a range of opening dates.
#include "frame/codes.h"
#include "frame/controls.h"
#include "frame/module.h"
#include "frame/module_state.h"
#include "frame/screen.h"
#include "runtime/print/groups.h"
#include "zolta/zolta.h"

namespace zolta::shift {
namespace {

using own::PaymentTotal;

// The chosen text itself is stored in TPCONSOL and compared by is_by_desk(), so the list and the
// test must share these constants.
constexpr auto by_desk = "Por Caja", by_centre = "Por Centro";

// Both windows ask this: the first to choose the desks, the second to choose its title and whether
// it names a desk.
bool is_by_desk() { return own::GLO.TPCONSOL == by_desk; }

/// How often each amount was taken in each form of payment that its desk accepts. The payments of a split document are
/// left out: its parts carry copies of them.
auto amounts_taken(const db::Sql& desks, Date from, Date to)
{
    // The text in `desks` is a bare condition on CDJ, and its parameter comes before the two dates
    // because its placeholder does. Both dates belong to the range. Equal amounts of one form come
    // back as one row with their count: payments of 10, 10 and 25 give the rows (10, 2) and (25,
    // 1). The order by form keeps the rows of a form together for consolidate().
    return db::rows<std::string, double, int>(
        db::Sql{"SELECT FAF.FORMAPAGO, FAF.VALOR, COUNT(*) FROM FAF "
                "JOIN JFP ON JFP.CAJA = FAF.CAJA AND JFP.FORMAPAGO = FAF.FORMAPAGO "
                "WHERE FAF.CAJA IN (SELECT CAJA FROM CDJ WHERE"} +
        desks +
        db::Sql{") AND FAF.FEC_APERT >= ? AND FAF.FEC_APERT <= ? "
                "AND NOT EXISTS (SELECT 1 FROM FACJ WHERE FACJ.CNSFACJ = FAF.CNSFACJ AND FACJ.ESTADO = ?) "
                "GROUP BY FAF.FORMAPAGO, FAF.VALOR ORDER BY FAF.FORMAPAGO",
                from, to, document_state::split});
}

/// Each payment counts to the cent.
std::vector<PaymentTotal> consolidate(const db::Sql& desks, Date from, Date to)
{
    const auto amounts = amounts_taken(desks, from, to);
    const auto form_of = [](const auto& taken) { return std::get<0>(taken); };
    // Rounding comes before the multiplication, so that the error of a stored double is not
    // multiplied by the count: 3 payments of 10.10 add 30.30.
    const auto value_of = [](const auto& taken) { return rounded(std::get<1>(taken), 2) * std::get<2>(taken); };

    std::vector<PaymentTotal> totals;
    for (const auto in_one_form : print::groups(amounts, form_of)) {
        // A form of payment without a row in FPF is left out of the totals.
        if (const auto form = db::find<FPF>(form_of(in_one_form.front()))) {
            // The sign of the form decides the one column that gets its sum: amounts of 10.00
            // taken twice and 5.50 taken once give 25.50, in VLR_DB for a positive sign and in
            // VRL_CR for any other.
            PaymentTotal& total = totals.emplace_back(PaymentTotal{form->FORMAPAGO, form->DESCRIPCION});
            (sign_of(*form) > 0 ? total.VLR_DB : total.VRL_CR) = print::sum(in_one_form, value_of).to_double();
        }
    }
    return totals;
}

// Lists the desks of the user's centre and consolidates the current one, or its whole centre, into
// own::QFP, which WINPAGCONS then shows.
class ConsolidationWindow : public frame::Screen {
public:
    ConsolidationWindow()
        : Screen{"Zolta:WinConsolidado", {"?GLO:F_I", "?GLO:F_F", "?Button3", "?Button4", "?Button2", "?Close"}}
    {}

private:
    bool prepare() override
    {
        own::GLO.TPCONSOL = by_desk;
        // The list is limited to one centre, so the consolidation by centre gives the same result
        // whichever desk is current.
        desks_.where("IDCCJ = ?", own::GLO.CMF);
        desks_.highlight({.CAJA = GLO.CAJA});
        desks_.select_button("?Button2");
        return true;
    }

    ui::Window layout() override
    {
        return {"Consolidados",
                ui::Column{ui::Group{"", ui::Row{ui::DropList{"?GLO:TPCONSOL",
                                                              "Tipo de Consolidado :",
                                                              own::GLO.TPCONSOL,
                                                              {by_desk, by_centre}},
                                                 frame::date_entry("?GLO:F_I", "Del  :", GLO.F_I, "?Button3"),
                                                 frame::date_entry("?GLO:F_F", "Al :", GLO.F_F, "?Button4"),
                                                 ui::Spacer{}, ui::Display{"", GLO.FEC_APERT, "d6."}.strong()}},
                           desks_.control(8),
                           ui::Row{ui::Display{"", GLO.NOMCCJ}.strong(), ui::Spacer{},
                                   ui::Button{"?Button2", "Ver Consolidado", [this] { show_totals(); }}.as_default(),
                                   ui::CloseButton{"?Close", "&Salir"}}}};
    }

    void show_totals()
    {
        // Equal dates pass, as a range of one day. The focus goes back to the first date on either
        // failure.
        if (GLO.F_I.empty() || GLO.F_F < GLO.F_I) {
            ui::message("Rango de Fechas invalidos ", "! Revise", ui::Icon::error);
            return control("?GLO:F_I").focus();
        }

        // Emptied before anything can return or fail, so that the totals of an earlier request are
        // never left behind as the result of this one.
        own::QFP.clear();
        if (desks_.empty())
            return;
        // The row goes into the CDJ buffer because the totals window reads the desk's description
        // from there. The reference is to that buffer, not to the list's row.
        const CDJ& desk = dicta::buffer<CDJ>() = *desks_.current();
        try {
            // The whole result is built before it is assigned, so a failed query leaves QFP empty.
            own::QFP = consolidate(is_by_desk() ? db::Sql{"CAJA = ?", desk.CAJA} : db::Sql{"IDCCJ = ?", desk.IDCCJ},
                                   GLO.F_I, GLO.F_F);
        } catch (const db::Error& error) {
            // Returns before WINPAGCONS, so no totals window follows a failed query.
            return frame::stop_with_statement(error);
        }
        zolta::WINPAGCONS();
    }

    // Puts the working desk back into the buffer, since show_totals() leaves there whichever desk
    // was looked at last.
    void closed() override { dicta::buffer<CDJ>() = db::find_or_blank<CDJ>(GLO.CAJA); }

    ui::Browse<CDJ> desks_{"?List",
                           {{"Caja", &CDJ::CAJA, "s4"},
                            {"Descripcion", &CDJ::DESCRIPCION, "s40"},
                            {"Maximo", &CDJ::MONT_MAX, "n-15.2"},
                            {"Mínimo", &CDJ::MONT_MIN, "n-15.2"},
                            {"Maximo para Reembolsos :", &CDJ::MONT_REM, "n-15.2"},
                            {"Fondo Fijo (Base)", &CDJ::MONT_FOFI, "n-15.2"},
                            {"IdCentro", &CDJ::IDCCJ, "s5"}}};
};

/// The last consolidation. By desk, it is that of the desk in the CDJ buffer.
class TotalsWindow : public frame::Screen {
public:
    TotalsWindow() : Screen{"Zolta:WinPagCons", {"?GLO:F_F", "?GLO:F_I", "?loc:vlr_cr", "?loc:vlr_db", "?Close"}} {}

private:
    bool prepare() override
    {
        totals_.assign(own::QFP);
        return true;
    }

    ui::Window layout() override
    {
        // Adds up one column of QFP, the same rows that prepare() gives to the list. The pointer
        // to member selects the column, so debits and credits share this code.
        const auto grand_total = [](std::string prompt, std::string name, double PaymentTotal::*amount) {
            return ui::Display{std::move(prompt), Value{print::sum(own::QFP, amount)}, "n-17.2"}
                .named(std::move(name))
                .strong();
        };
        return {is_by_desk() ? "Pagos Consolidados por Caja" : "Pagos Consolidados por Centro",
                ui::Column{heading(), totals_.control(10),
                           ui::Row{ui::Spacer{}, grand_total("Totales ..", "?loc:vlr_db", &PaymentTotal::VLR_DB),
                                   grand_total("", "?loc:vlr_cr", &PaymentTotal::VRL_CR)},
                           ui::Row{ui::Spacer{}, ui::CloseButton{"?Close", "&Salir"}.as_default()}}};
    }

    // Desk and user are shown only by desk. By centre the buffer still holds a desk, but just the
    // one whose centre was consolidated, and its name would mislead.
    static ui::Control heading()
    {
        const Value desk = dicta::buffer<CDJ>().DESCRIPCION;
        return ui::Group{
            "", ui::Column{ui::Row{ui::Display{"", GLO.NOMCCJ}.strong(), ui::Spacer{},
                                   ui::Display{"", GLO.FEC_APERT, "d6."}.strong()},
                           ui::Row{ui::Form{ui::Display{"Del :", GLO.F_I, "d6."}.named("?GLO:F_I"),
                                            ui::Display{"Al :", GLO.F_F, "d6."}.named("?GLO:F_F")},
                                   ui::Spacer{},
                                   ui::Form{ui::Display{"Caja :", desk}, ui::Display{"Usuario :", own::GLO.NOM_USUARIO}}
                                       .visible_when(is_by_desk),
                                   ui::Spacer{}}}};
    }

    ui::List<PaymentTotal> totals_{"?List",
                                   {{"Pago", &PaymentTotal::PAGO, "s20"},
                                    {"Descripcion", &PaymentTotal::DESCRIPCION, "s30"},
                                    {"Debito", &PaymentTotal::VLR_DB, "n-17.2"},
                                    {"Credito", &PaymentTotal::VRL_CR, "n-17.2"}}};
};

} // namespace
} // namespace zolta::shift

void zolta::WINCONSOLIDADO()
{
    // Each call starts again with today as the whole range, whatever dates were used before.
    GLO.F_I = GLO.F_F = today();
    shift::ConsolidationWindow{}.run();
}

// Needs QFP to be filled by the caller. With no payments in the range no window opens, and the
// response says cancelled.
void zolta::WINPAGCONS()
{
    if (own::QFP.empty())
        dicta::response() = dicta::Response::cancelled;
    else
        shift::TotalsWindow{}.run();
}
