/*
 * Edits what a group may do in the procedure named by HVK.PROCESO: its rights, the rule of each
 * control and the rules of the form's fields. Entering a group loads its rows into members and
 * lists, the controls of the window change those, and only save() writes to the database. The
 * lists hold the edited rows, while `rule_` and `field_` are working copies of the highlighted
 * ones.
 */
#include "platform/hvklib.h"
#include "runtime/ui/list.h"
#include "runtime/ui/window.h"
#include "suite/hvklib/rights.h"

namespace zolta::hvklib {
namespace {

// `code` joins both columns in one text, so "1D" stands for SCCNOEJEC "1" with SCCVER "D".
struct ControlRule {
    const char* code; // SCCNOEJEC and SCCVER
    const char* name;
};

// rule_of() picks from these by position, so a change of order must be made there too.
constexpr ControlRule control_rules[] = {
    {"", "Libre"}, {"1D", "Inactivo"}, {"1O", "Oculto"}, {"2D", "Inactivo al cambiar"}};

const ControlRule& rule_of(const SCC& control)
{
    // An SCCNOEJEC of "2" counts only when SCCVER has something in it; any other combination falls
    // back to Libre.
    const bool always = control.SCCNOEJEC == "1", in_change = control.SCCNOEJEC == "2" && !control.SCCVER.empty();
    // "1" with "D" gives entry 1, Inactivo; "1" with anything else gives entry 2, Oculto; "2" with
    // "D" gives entry 3.
    return control_rules[always ? (alike(control.SCCVER, "D") ? 1 : 2) : in_change ? 3 : 0];
}

// Serves as the list's text and also as save()'s test for a rule worth storing. A new flag has to
// be added here, or a row with that flag alone would be dropped.
std::string summary_of(const SFC& field)
{
    return concat(field.OCULTO ? "oculto " : "", field.INACTIVO ? "inactivo " : "", field.OPCIONAL ? "opcional " : "",
                  field.REQUERIDO ? "requerido " : "", field.FIJO ? "fijo al cambiar" : "");
}

/// A rule that says nothing needs no row.
template <db::Record T>
void store(const T& row, bool says_something = true)
{
    // Removing first lets one path serve new, changed and cleared rows. The caller's transaction
    // has to hold both steps together.
    db::remove(row);
    if (says_something)
        db::insert(row);
}

/// Shows `row` in place of the highlighted one.
template <class T>
void put_back(ui::List<T>& list, const T& row)
{
    // The list takes its rows as a whole, so one row is changed in a copy that is then assigned.
    // `at` throws when no row is highlighted.
    auto rows = list.rows();
    rows.at(list.highlighted()) = row;
    list.assign(std::move(rows));
}

class SecurityWindow {
public:
    SecurityWindow(const std::vector<std::string>& controls, const std::vector<RuledField>& fields)
        : control_names_{controls}, field_names_{fields}
    {
        // Keeps the radio buttons in step with the highlighted control; an empty list has no
        // current row to read.
        controls_.on_select([this] { rule_ = controls_.empty() ? "" : rule_of(*controls_.current()).code; });
        fields_.on_select([this] { field_ = fields_.empty() ? SFC{} : *fields_.current(); });
        // The first field's table decides the switches. They must be read before read_group(),
        // which goes on to read_fields() and needs POR_GRUPO.
        if (!fields.empty())
            switches_ = db::find<SFL>(fields.front().ARCHIVO).value_or(SFL{.ARCHIVO = fields.front().ARCHIVO});
        read_group();
    }

    void run() { window_.run(); }

private:
    ui::Control layout()
    {
        return ui::Column{ui::Group{"", ui::Form{ui::Display{"Procedimiento :", Value{procedure_}}.strong(),
                                                 ui::Entry{"?Group", "&Grupo :", group_, "s4"}.required().on_accept(
                                                     [this] { read_group(); }),
                                                 ui::Row{ui::CheckBox{"?Run", "&Ejecutar", rights_.EJECUTA},
                                                         ui::CheckBox{"?Add", "A&dicionar", rights_.A_ADI},
                                                         ui::CheckBox{"?Change", "&Modificar", rights_.A_MOD},
                                                         ui::CheckBox{"?Delete", "&Borrar", rights_.A_BOR},
                                                         ui::CheckBox{"?View", "&Ver", rights_.A_VERONLY}}}},
                          ui::Tabs{ui::Tab{"C&ontroles", controls_tab()},
                                   ui::Tab{"Cam&pos", fields_tab()}.visible_when([this] { return !fields_.empty(); })},
                          ui::Row{ui::Spacer{}, ui::Button{"?OK", "&Aceptar", [this] { save(); }}.as_default(),
                                  ui::CloseButton{"?Cancel", "&Cancelar"}}};
    }

    // The option values are the codes of `control_rules`, so `rule_` marks the matching button and
    // a new rule gets its own.
    ui::Control controls_tab()
    {
        std::vector<ui::Option> options;
        for (const ControlRule& rule : control_rules)
            options.emplace_back(rule.name, rule.code);
        return ui::Column{controls_.control(), ui::RadioButtons{"?Rule", "&Regla :", rule_, options}
                                                   .enabled_when([this] { return !controls_.empty(); })
                                                   .on_accept([this] { set_control_rule(); })};
    }

    ui::Control fields_tab()
    {
        // Edits land in `field_` and have to be copied into the list, because save() reads the
        // list's rows.
        const auto keep = [this] { put_back(fields_, SFC{field_}); };
        return ui::Column{
            ui::Row{ui::CheckBox{"?Apply", "Aplicar estas reglas", switches_.APLICA},
                    ui::CheckBox{"?ByGroup", "Por grupo", switches_.POR_GRUPO}.on_accept([this] { read_fields(); }),
                    ui::CheckBox{"?Refuse", "Bloquear el formulario", switches_.BLOQUEADO}},
            fields_.control(), ui::Entry{"?Label", "E&tiqueta :", field_.ETIQUETA, "s20"}.on_accept(keep),
            ui::Row{ui::CheckBox{"?Hidden", "Oculto", field_.OCULTO}.on_accept(keep),
                    ui::CheckBox{"?Disabled", "Inactivo", field_.INACTIVO}.on_accept(keep),
                    ui::CheckBox{"?Optional", "Opcional", field_.OPCIONAL}.on_accept(keep),
                    ui::CheckBox{"?Required", "Requerido", field_.REQUERIDO}.on_accept(keep),
                    ui::CheckBox{"?Fixed", "Fijo al cambiar", field_.FIJO}.on_accept(keep)}};
    }

    // Replaces everything shown for the previous group, including changes not yet saved.
    void read_group()
    {
        // A row of the procedure's own keeps its spelling, so that it is changed rather than joined by another.
        rights_ = rights_of(HVK.APLICACION, group_, procedure_);
        // rights_of() may return a blank row, so the key is filled in here.
        rights_.APLICACION = HVK.APLICACION;
        rights_.GRUPO = group_;
        // Rights taken from the group's general row "*" get the procedure's own name, so that
        // saving adds a row for it and leaves the general one alone.
        if (!alike(rights_.PROCEDIMIENTO, procedure_))
            rights_.PROCEDIMIENTO = upper(procedure_);
        // Taken after the key is filled in, so only a change by the user counts as a difference in
        // save().
        stored_rights_ = rights_;

        std::vector<SCC> rules;
        // Every control gets a line, with or without a stored rule, in the order of
        // `control_names_`.
        for (const std::string& name : control_names_)
            rules.push_back(control_rule(HVK.APLICACION, procedure_, name, group_)
                                .value_or(SCC{HVK.APLICACION, upper(procedure_), upper(name), group_}));
        controls_.assign(std::move(rules));
        read_fields();
    }

    // Also runs when POR_GRUPO is switched, and then field edits not yet saved give way to the
    // stored rows.
    void read_fields()
    {
        std::vector<SFC> rules;
        for (const RuledField& name : field_names_) {
            // Without POR_GRUPO the group stays blank, and the same row serves all groups.
            const SFC none{name.ARCHIVO, upper(name.NOMBRECAMPO), switches_.POR_GRUPO ? group_ : Text<4>{}};
            rules.push_back(db::find<SFC>(none.ARCHIVO, none.CAMPO, none.GRUPO).value_or(none));
        }
        fields_.assign(std::move(rules));
    }

    void set_control_rule()
    {
        SCC control = *controls_.current();
        control.SCCNOEJEC = rule_;
        // Padding ensures two characters, since `substr(1)` throws on a text that has none: "1D"
        // gives "D".
        control.SCCVER = padded(rule_, 2).substr(1);
        put_back(controls_, control);
    }

    void save()
    {
        if (!window_.has_required_fields())
            return;
        // One transaction for all the writes, so that no row stays removed without its
        // replacement.
        db::Transaction transaction;
        // A group that only inherits its rights gets no row of its own unless one of them was
        // changed.
        if (db::differs(stored_rights_, rights_))
            store(rights_);
        // A control set back to Libre loses its row.
        for (const SCC& control : controls_.rows())
            store(control, !control.SCCNOEJEC.empty());
        // Without ruled fields `switches_` has no table name to be stored under.
        if (!fields_.empty())
            store(switches_);
        // A label alone is reason enough to keep the row.
        for (const SFC& field : fields_.rows())
            store(field, !field.ETIQUETA.empty() || !summary_of(field).empty());
        transaction.commit();
        window_.complete();
    }

    // References only: the caller's vectors must outlive the window, as they do in HVK045.
    const std::vector<std::string>& control_names_;
    const std::vector<RuledField>& field_names_;
    const std::string procedure_ = HVK.PROCESO;
    Text<4> group_ = HVK.GRUPO;
    SPR rights_, stored_rights_;
    Text<2> rule_;
    SFL switches_;
    SFC field_;
    ui::List<SCC> controls_{"?Controls", {{"Control", &SCC::CONTROL, "s41"}, {"Regla", [](const SCC& each) {
                                                                                  return rule_of(each).name;
                                                                              }}}};
    ui::List<SFC> fields_{"?Fields",
                          {{"Campo", &SFC::CAMPO, "s41"}, {"Etiqueta", &SFC::ETIQUETA, "s20"}, {"Regla", summary_of}}};
    // Must stay the last member: layout() uses those above, and members are constructed in the
    // order of their declaration.
    ui::Window window_{"Definición de Seguridad", layout()};
};

} // namespace

void HVK045(const std::vector<std::string>& controls, const std::vector<RuledField>& fields)
{
    SecurityWindow{controls, fields}.run();
}

} // namespace zolta::hvklib
