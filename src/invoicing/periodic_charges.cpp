// The variables from which commitments take a third party's periodic charges: one for each imputation, named after it.

#include "frame/controls.h"
#include "frame/module.h"
#include "frame/screen.h"
#include "platform/muran0.h"
#include "platform/treno.h"
#include "runtime/ui/mover.h"
#include "zolta/zolta.h"

namespace zolta::invoicing {
namespace {

// Stored as the USO of each variable and compared in the queries of both screens; variables made
// under another word would no longer be found.
constexpr auto of_third_parties = "Tercero";
constexpr std::string_view charge_prefix = "Pro:Cpj";
// The prefix has 7 characters, so a code may have up to 13 of the 20.
constexpr std::size_t longest_code = 20 - charge_prefix.size(); // what a variable's name has left for it

struct Imputation {
    Text<20> code;
    Text<45> description;
};

/// A new variable charges nothing until somebody gives it an amount; one that exists keeps its own.
void create_variables(const std::vector<Imputation>& imputations)
{
    // One transaction covers all imputations and parties, with the commit at the end: an error on
    // the way passes over it.
    db::Transaction transaction;
    std::optional<ui::WaitCursor> wait{std::in_place};
    const auto parties = db::values<Text<20>>("SELECT IDTERCERO FROM PRO ORDER BY IDTERCERO");
    for (std::size_t done = 0; const auto& [code, description] : imputations) {
        frame::show_progress(++done, imputations.size());
        // A code of 14 characters would make a name of 21, one more than fits. Only this
        // imputation is left out; the rest go on.
        if (length(code) > longest_code) {
            ui::message(
                concat("La imputación ", code, " tiene más de ", longest_code, " caracteres:|no se le crean variables"),
                "Creacion de Conceptos", ui::Icon::warning);
            continue;
        }
        // One call for each pair: 3 imputations and 200 parties make 600. The value "0" is handed
        // over as text, with the type beside it.
        for (const Text<20>& party : parties)
            treno::LEERVGSD(of_third_parties, concat(charge_prefix, code), party,
                            "Valor Concepto Periodico " + description, "Numerica", "0");
    }
    wait.reset(); // the messages come with the commit
    transaction.commit();
}

class PeriodicCharges : public frame::Screen {
public:
    PeriodicCharges()
        : Screen{"Zolta:WinCPJPRO",
                 {"?Button4", "?Button5", "?Button6", "?Button7", "?Button3", "?Button8", "?Button9", "?Close"}}
    {}

private:
    ui::Window layout() override
    {
        const auto has_imputations = [this] { return !imputations_.offered.empty() || !imputations_.chosen.empty(); };
        return {
            "Creacion de Imputaciones a Terceros",
            ui::Column{imputations_.control("Imputaciones", "Imputaciones para Terceros",
                                            {"?Button4", "?Button5", "?Button6", "?Button7"}),
                       ui::Row{ui::Button{"?Button8", "Complementar", muran0::BRWPRO},
                               ui::Button{"?Button9", "Consultar", zolta::SLCVGSDPRO}, ui::Progress{GLO.TREG},
                               ui::Button{"?Button3", "Crear", [this] { create(); }}.as_default().writes().visible_when(
                                   has_imputations),
                               ui::CloseButton{"?Close", "Salir"}}}};
    }

    /// An imputation starts as chosen when some third party has its variable.
    void opened() override
    {
        GLO.TREG = 0;
        std::vector<Imputation> offered, chosen;
        // The inner query counts the variables whose name is the prefix followed by the
        // imputation's code, whichever third party has them. No match gives 0 and sends the
        // imputation to the offered side.
        for (const auto& [code, description, holders] : db::rows<Text<20>, Text<45>, int>(
                 "SELECT IMPUTACION, DESCRIPCION,"
                 " (SELECT COUNT(*) FROM VGSD WHERE USO = ? AND IDVARIABLE = ? || IPF.IMPUTACION)"
                 " FROM IPF ORDER BY IMPUTACION, COMPANIA",
                 of_third_parties, charge_prefix))
            (holders > 0 ? chosen : offered).push_back({code, description});
        imputations_.offered.assign(std::move(offered));
        imputations_.chosen.assign(std::move(chosen));
    }

    void create()
    {
        using ui::Answer;
        // Both refusals return before anything is written.
        if (imputations_.chosen.empty())
            return ui::message("No existen Conceptos ", "Creacion de Conceptos", ui::Icon::warning);
        if (ui::ask("Continua ?", "OK ", ui::Icon::question, {Answer::ok, Answer::no}, Answer::ok) != Answer::ok)
            return ui::message("Proceso No Continuado ", "Generacion", ui::Icon::warning);
        // Takes the chosen side only, including imputations that were there from the start, which
        // gives variables to third parties added since. Moving one back to the offered side
        // deletes nothing.
        frame::guarded([this] { create_variables(imputations_.chosen.rows()); });
        GLO.TREG = 0;
    }

    ui::Mover<Imputation> imputations_{
        {{"Imputacion", &Imputation::code, "s20"}, {"Descripcion", &Imputation::description, "s45"}},
        [](const Imputation& one, const Imputation& other) { return one.code < other.code; }};
};

// A variable is defined by its name and use together. Without a definition the record is blank, so
// its type is not "Fecha" and the value is shown as stored.
VGS definition_of(const VGSD& variable) { return db::find_or_blank<VGS>(variable.IDVARIABLE, variable.USO); }

/// A date is stored as its day number.
std::string shown_value(const VGSD& variable)
{
    if (definition_of(variable).TIPO != "Fecha")
        return variable.DATO;
    // The text is turned into a whole number first: "80000" becomes day 80000, which is then
    // written as a date.
    return format(Date{Value{variable.DATO}.integer()}, "d6.");
}

class ChargeVariables : public frame::Screen {
public:
    ChargeVariables() : Screen{"Zolta:SlcVGSDPRO", {"?Select:2", "?VGSD:IDENTIFICADOR", "?Close", "?Help"}} {}

private:
    ui::Window layout() override
    {
        variables_.where("1 = 0"); // until the window is there to tell of a failure
        variables_.order_by("IDENTIFICADOR, IDVARIABLE");
        // Moves the list to the party typed without filtering it, then gives it the focus.
        const auto locate = [this] {
            variables_.seek_typed(party_);
            control("?List").focus();
        };
        return {"  Variables de Terceros",
                ui::Column{
                    ui::Tabs{ui::Tab{
                        "Por Tercero",
                        ui::Column{ui::Entry{"?VGSD:IDENTIFICADOR", "Tercero :", party_, "s20"}.on_accept(locate),
                                   variables_.control(14)}}},
                    ui::Row{ui::Spacer{}, select_button("?Select:2", "&Seleccionar", variables_).visible_when([this] {
                                return request() == dicta::Request::select;
                            }),
                            ui::CloseButton{"?Close", "Salir"}, help_button("Ayuda")}}};
    }

    void opened() override
    {
        // The same use and prefix with which create_variables() names them, so other variables of
        // third parties stay out. Kept as a text so that it can be shown if the query fails.
        const std::string filter = concat("USO = ", treno::FNSQLFMT(of_third_parties), " AND IDVARIABLE LIKE ",
                                          treno::FNSQLFMT(db::starting_with(charge_prefix)));
        try {
            variables_.where(filter);
        } catch (const db::Error&) {
            ui::stop(filter);
        }
    }

    Text<20> party_;
    // Names and descriptions are looked up row by row. The value appears twice: as shown_value()
    // gives it and as it is stored.
    ui::Browse<VGSD> variables_{
        "?List",
        {{"Tercero", &VGSD::IDENTIFICADOR, "s20"},
         {"Razón Social", [](const VGSD& each) { return db::find_or_blank<PRO>(each.IDENTIFICADOR).RAZONSOCIAL; },
          "s60"},
         {"Nombre de Variable", &VGSD::IDVARIABLE, "s20"},
         {"Descripción", [](const VGSD& each) { return definition_of(each).DESCRIPCION; }, "s45"},
         {"Dato", shown_value, "s60"},
         {"Dato", &VGSD::DATO, "s60"},
         {"Uso", &VGSD::USO, "s20"}}};
};

} // namespace
} // namespace zolta::invoicing

void zolta::WINCPJPRO() { invoicing::PeriodicCharges{}.run(); }

void zolta::SLCVGSDPRO() { invoicing::ChargeVariables{}.run(); }
