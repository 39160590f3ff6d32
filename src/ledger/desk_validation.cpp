/*
 * Checks whether the cashier GLO.USUARIO can open the desk GLO.CAJA now, and settles the shift and
 * opening date. first_failure reads desk, centre and cashier in turn, then leaves the rest to
 * start_shift or start_without_shifts; the first check that fails ends the run. Results go into
 * GLO and own::GLO along the way, so a failed run leaves those set before it stopped.
 * validate_desk turns the outcome into a message that quotes these variables.
 */
#include "frame/codes.h"
#include "frame/module.h"
#include "frame/module_state.h"
#include "frame/variables.h"
#include "ledger/validation.h"
#include "runtime/ui/message.h"
#include "runtime/values/picture.h"
#include "zolta/zolta.h"

namespace zolta::ledger {
namespace {

struct Shift {
    TUJ hours;
    bool opens_next_day = false;
};

/// The first of the cashier's shifts that the desk offers and that is running now, whether or not he is active in it.
std::optional<Shift> running_shift(bool trace)
{
    // Read once, so that all the shifts are compared with the same moment.
    const TimeOfDay clock = now();
    for (const TUJ& hours : db::select<TUJ>("JOIN UTJ ON UTJ.TURNO = TUJ.TURNO "
                                            "WHERE UTJ.CAJA = ? AND UTJ.USUARIO = ? ORDER BY TUJ.TURNO",
                                            GLO.CAJA, GLO.USUARIO)) {
        const std::string assignment = concat("caja ", GLO.CAJA, " Usuario ", GLO.USUARIO, " Turno ", hours.TURNO);
        if (trace)
            ui::stop(assignment);
        const auto offered = db::find<TCJ>(GLO.CAJA, hours.TURNO);
        if (!offered)
            continue;
        if (trace)
            ui::stop(concat(" ", assignment, " glo:nom_usuario ", own::GLO.NOM_USUARIO, " hora_act$ ",
                            format(clock, "t4."), " tuj:hora_ini ", format(hours.HORA_INI, "t4."), " tuj:hora_fin ",
                            format(hours.HORA_FIN, "t4.")));
        // Both ends count. With shifts 1 from 06:00 to 14:00 and 2 from 14:00 to 22:00, at exactly
        // 14:00 the lower TURNO wins, so shift 1 is returned.
        if (hours.HORA_INI <= clock && clock <= hours.HORA_FIN)
            return Shift{hours, offered->IND_DIASIG == "S"};
    }
    return std::nullopt;
}

// The row's existence is enough; nothing in it is read.
bool is_day_off(Date date) { return db::find<CDH>(GLO.CAJA, date).has_value(); }

DeskCheck open_today()
{
    GLO.FEC_APERT = today();
    return is_day_off(GLO.FEC_APERT) ? DeskCheck::day_off : DeskCheck::valid;
}

DeskCheck open_next_working_day()
{
    // Today is never a candidate. On a Friday, with CDH rows for Saturday and Sunday, the date
    // becomes Monday.
    Date date = today() + 1;
    while (is_day_off(date))
        date = date + 1;
    GLO.FEC_APERT = date;
    return DeskCheck::valid;
}

DeskCheck start_shift(bool trace)
{
    std::optional<Shift> shift;
    try {
        shift = running_shift(trace);
    } catch (const db::Error& error) {
        // The search reads through more than one statement, so the text of the refused one decides
        // which table is named to the user.
        frame::stop(error,
                    concat(error.statement.find("FROM TCJ") != std::string::npos ? "TCJ" : "UTJ", "  ", error.code));
        return DeskCheck::unreadable;
    }
    if (!shift)
        return DeskCheck::no_shift_now;
    // Stored before the assignment is checked, because explanation() quotes GLO.TURNO when that
    // check fails.
    GLO.TURNO = shift->hours.TURNO;
    own::GLO.HO_INI = shift->hours.HORA_INI;
    own::GLO.HO_FIN = shift->hours.HORA_FIN;

    // running_shift ignores the state of the assignment, so the row is read here for its ESTADO.
    const auto assignment = db::find<UTJ>(GLO.CAJA, GLO.TURNO, GLO.USUARIO);
    if (!assignment)
        return DeskCheck::not_assigned;
    if (assignment->ESTADO != "A")
        return DeskCheck::not_active;
    return shift->opens_next_day ? open_next_working_day() : open_today();
}

DeskCheck start_without_shifts(const USJ& cashier)
{
    GLO.TURNO = no_shift;
    // An administrator already named in GLO.USJADM is kept.
    if (!cashier.IDADMINISTRADOR.empty() && GLO.USJADM.empty())
        set_administrator(cashier.NOMBRE);
    return open_today();
}

/// Reads a row into its buffer, which is left blank when there is none.
template <db::Record T>
const T* fetch(const AnyText& key)
{
    // The pointer leads into the buffer of T, so a later fetch of the same T changes what it
    // shows. A missing row blanks the buffer, so that no earlier row is taken for this one.
    const auto row = db::find<T>(key);
    dicta::buffer<T>() = row.value_or(T{});
    return row ? &dicta::buffer<T>() : nullptr;
}

DeskCheck first_failure()
{
    const bool trace = frame::system_number("Debugcaja", "Debug de Caja", "0") != 0;

    const CDJ* desk = fetch<CDJ>(GLO.CAJA);
    if (!desk)
        return DeskCheck::no_desk;
    GLO.CDJMAYOR = desk->CDJMAYOR;
    // Set before the centre is looked up, since the message for a missing centre quotes it.
    own::GLO.CMF = desk->IDCCJ;

    if (!fetch<CCJ>(desk->IDCCJ))
        return DeskCheck::no_centre;
    own::GLO.MONT_MIN = desk->MONT_MIN;
    own::GLO.MONT_MAX = desk->MONT_MAX;

    const USJ* cashier = fetch<USJ>(GLO.USUARIO);
    if (!cashier)
        return DeskCheck::no_cashier;
    own::GLO.NOM_USUARIO = cashier->NOMBRE;
    if (trace)
        ui::stop(concat("Valida Usuario ", GLO.CAJA, " Usuario ", GLO.USUARIO, " Turno ", " glo:nom_usuario ",
                        own::GLO.NOM_USUARIO));

    return to_number(desk->INDCTLTURNO) == 1 ? start_shift(trace) : start_without_shifts(*cashier);
}

// Each text ends in "Error= " for validate_desk to append the number of the failure. For cashier
// ANA in shift 2, not_active gives "Cajero ANA No Activo 2 ,Error= ".
std::string explanation(DeskCheck failure)
{
    const auto about_cashier = [](std::string_view before, std::string_view between) {
        return concat(before, GLO.USUARIO, between, GLO.TURNO, " ,Error= ");
    };
    switch (failure) {
    case DeskCheck::valid:
    case DeskCheck::unreadable: break;
    case DeskCheck::no_desk: return concat("Caja no encontrada ", GLO.CAJA, " ,Error= ");
    case DeskCheck::no_centre: return concat("Centro de Caja no encontrado ", own::GLO.CMF, " ,Error= ");
    case DeskCheck::no_shift_now:
        return concat("No hay turno definido en esta hora ", format(now(), "t1"), ", Error= ");
    case DeskCheck::not_assigned: return about_cashier("Cajero ", " no definido en turno ");
    case DeskCheck::not_active: return about_cashier("Cajero ", " No Activo ");
    case DeskCheck::day_off: return about_cashier("Hoy no se abre la CAJA ", " ");
    case DeskCheck::no_cashier: return about_cashier("Cajero ", " No Existe ");
    }
    return {};
}

} // namespace

void set_administrator(std::string_view name)
{
    GLO.USJADM = name;
    GLO.BOTON.at(100) = 'A';
}

DeskCheck validate_desk()
{
    const DeskCheck result = first_failure();
    // An unreadable result was already reported by start_shift, so a second message is spared.
    if (result != DeskCheck::valid && result != DeskCheck::unreadable)
        ui::message(concat(explanation(result), static_cast<int>(result)), "Error: Apertura de Caja " + GLO.CAJA,
                    ui::Icon::error);
    return result;
}

} // namespace zolta::ledger

std::uint8_t zolta::OVALI_TU()
{
    return frame::exported(
        "OVALI_TU", frame::Needs::windows, [] { return static_cast<std::uint8_t>(ledger::validate_desk()); },
        ledger::unchecked);
}
