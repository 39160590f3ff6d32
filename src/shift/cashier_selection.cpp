/*
 * Lists the users and, below them, the desks and shifts assigned to the highlighted one. Moving
 * through the users refills the lower list, and choosing leaves both records in the shared USJ and
 * UTJ buffers, where a caller can read them. Opened without a request to select, the window hides
 * its select button.
 */
#include "frame/screen.h"
#include "zolta/zolta.h"

namespace zolta::shift {
namespace {

// Being a UTJ itself, it can fill that record's columns and be copied into the UTJ buffer, which
// drops the two added fields.
struct Assignment : UTJ {
    Text<40> desk;
    TUJ hours;
};

std::vector<Assignment> assignments_of(const USJ& cashier)
{
    std::vector<Assignment> assignments;
    // Each row takes two further lookups; a desk or shift that is not found leaves blank texts,
    // but the row stays.
    for (const UTJ& each : db::select<UTJ>("WHERE USUARIO = ? ORDER BY CAJA, TURNO", cashier.USUARIO))
        assignments.push_back(
            {each, db::find_or_blank<CDJ>(each.CAJA).DESCRIPCION, db::find_or_blank<TUJ>(each.TURNO)});
    return assignments;
}

class CashierSelection : public frame::Screen {
public:
    CashierSelection() : Screen{"Zolta:SlcUSJ", {"?Select:2", "?Close", "?Help"}} {}

private:
    bool prepare() override
    {
        cashiers_.on_select([this] { follow_cashier(); });
        cashiers_.select_button("?Select:2");
        assignments_.select_button("?Select:2");
        // A caller that wants a selection sets the starting point through the USJ buffer.
        cashiers_.highlight(is_selecting() ? dicta::buffer<USJ>() : USJ{});
        return true;
    }

    ui::Window layout() override
    {
        return {"Usuarios Por Turno",
                ui::Column{ui::Tabs{ui::Tab{"Usuario", ui::Column{cashiers_.control(8), assignments_.control(5)}}},
                           ui::Row{ui::Spacer{},
                                   ui::Button{"?Select:2", "&Selecionar", [this] { select(); }}
                                       .as_default()
                                       .visible_when([this] { return is_selecting(); })
                                       .enabled_when([this] { return !cashiers_.empty(); }),
                                   ui::CloseButton{"?Close", "Salir "}, help_button("Ayuda")}}};
    }

    bool is_selecting() const { return request() == dicta::Request::select; }

    void follow_cashier()
    {
        assignments_.assign({});
        if (const USJ* cashier = cashiers_.current())
            assignments_.assign(assignments_of(*cashier));
        // The rows come by desk and then by shift, so this is the desk's first shift: with rows
        // 01/2, 02/1 and 02/3 at desk 02, it is 02/1.
        assignments_.highlight_first([](const UTJ& each) { return each.CAJA == GLO.CAJA; });
    }

    void select()
    {
        // The button is enabled only while the list has a user, so there is one to dereference.
        dicta::buffer<USJ>() = *cashiers_.current();
        // A user without assignments gets a blank record, or the buffer would keep that of an
        // earlier choice.
        dicta::buffer<UTJ>() = assignments_.empty() ? Assignment{} : *assignments_.current();
        complete();
    }

    ui::Browse<USJ> cashiers_{"?Browse:1",
                              {{"Usuario", &USJ::USUARIO, "s8"},
                               {"Nombre", &USJ::NOMBRE, "s30"},
                               {"Grupo", &USJ::GRUPO, "s4"},
                               {"Administrador", &USJ::IDADMINISTRADOR, "s1"}}};
    ui::List<Assignment> assignments_{
        "?List",
        {{"Caja", &UTJ::CAJA, "s4"},
         {"Descripcion", &Assignment::desk, "s30"},
         {"Turno", &UTJ::TURNO, "s2"},
         {"Descripción", [](const Assignment& each) { return each.hours.DESCRIPCION; }, "s30"},
         {"hora ini", [](const Assignment& each) { return each.hours.HORA_INI; }, "t1"},
         {"hora fin", [](const Assignment& each) { return each.hours.HORA_FIN; }, "t1"}}};
};

} // namespace
} // namespace zolta::shift

void zolta::SLCUSJ() { shift::CashierSelection{}.run(); }
