/*
 * Decides whether a cash desk can be used for a given purpose, and tells the cashier why not. A
 * check first looks for an opening left from an earlier day, then loads the balances, judges the
 * opening of the working date and finds the inventory period and warehouse. The steps share their
 * results through GLO and own::GLO, and the first can move the working date that the later ones
 * read, so their order matters. Exported callers come in through OVAL_APE, while enter_desk
 * validates the desk first and hands back a copy of it.
 */
#include "frame/codes.h"
#include "frame/module.h"
#include "frame/module_state.h"
#include "ledger/balance.h"
#include "ledger/validation.h"
#include "runtime/ui/message.h"
#include "runtime/values/picture.h"
#include "zolta/zolta.h"

namespace zolta::ledger {
namespace {

using enum Purpose;
using enum OpeningCheck;

std::string desk_caption(std::string_view ending = {}) { return concat(GLO.CAJA, " ", GLO.NOMCAJA, ending); }

std::string heed_caption() { return desk_caption(" Atienda el Mensaje"); }

/// An opening left open on an earlier day becomes the working one: it has to be counted and closed before any other.
OpeningCheck check_earlier_openings(const CDJ& desk, Purpose purpose)
{
    // Leaving the desk is not held up by older openings.
    if (purpose != opening && purpose != counter && purpose != count && purpose != selection)
        return usable;
    // The oldest comes first: with openings left on the 3rd and the 5th and a working date of the
    // 7th, the 3rd is taken.
    const auto oldest = db::first<SCJ>("WHERE CAJA = ? AND ESTADO = ? AND FEC_MOV < ? ORDER BY FEC_MOV", GLO.CAJA,
                                       opening_state::open, GLO.FEC_APERT);
    if (!oldest)
        return usable;

    if (purpose == count)
        ui::message(heed_caption(), "Cierre la Caja", ui::Icon::error);
    else
        ui::message(to_number(desk.INDCTLTURNO) == 1 ? "Caja EN TURNO anterior Abierta Debe Cerrarla"
                                                     : "Caja EN Fecha anterior Abierta Debe Cerrarla",
                    heed_caption(), ui::Icon::error);
    // The balances and the opening are looked up by this date afterwards. A count or a selection
    // goes on with the older day, while the other two purposes are turned away with the date
    // already moved.
    GLO.FEC_APERT = oldest->FEC_MOV;
    return purpose == opening || purpose == counter ? earlier_one_open : usable;
}

/// Whether the check just before this one, at the desk's selection, said already that it is yet to be opened: the
/// opening that the cashier goes on to is not told it twice.
bool was_just_told_to_open()
{
    const bool told = own::GLO.told_to_open == GLO.CAJA && own::GLO.told_to_open_on == GLO.FEC_APERT;
    // Forgotten whatever the answer, so that it serves one check only; judge_missing notes it
    // again for a selection.
    own::GLO.told_to_open.clear();
    own::GLO.told_to_open_on = {};
    return told;
}

// Leaving a desk that was never opened is no problem, so that purpose falls through to usable.
OpeningCheck judge_missing(Purpose purpose, bool was_told)
{
    if (purpose == opening || purpose == selection) {
        if (!(purpose == opening && was_told))
            ui::message("Debe ABRIR la Caja - Atienda el Mensaje", desk_caption(), ui::Icon::warning);
        if (purpose == selection) {
            own::GLO.told_to_open = GLO.CAJA;
            own::GLO.told_to_open_on = GLO.FEC_APERT;
        }
        return to_be_opened;
    }
    if (purpose == count || purpose == counter) {
        ui::message("Caja No Ha Sido Abierta Atienda el Mensaje ", desk_caption(), ui::Icon::error);
        return never_opened;
    }
    return usable;
}

OpeningCheck refusal(OpeningCheck result, const std::string& text)
{
    ui::message(text, heed_caption(), ui::Icon::error);
    return result;
}

// An open shift stops only another opening; a selection is told of it and goes on.
OpeningCheck judge_open_shift(Purpose purpose)
{
    if (purpose == selection)
        ui::message("Caja Abierta Mensaje Informativo", desk_caption(), ui::Icon::error);
    if (purpose != opening)
        return usable;
    say_already_open();
    return already_open;
}

OpeningCheck judge_closed_shift(Purpose purpose)
{
    if (purpose == opening || purpose == selection)
        return refusal(purpose == opening ? cannot_reopen : selected_closed, "Caja Ya Fue Cerrada para este TURNO");
    if (purpose == count || purpose == counter)
        return refusal(already_closed, "Caja Ya Fue Cerrada en este Turno");
    return usable;
}

OpeningCheck judge_opening(const CDJ& desk, Purpose purpose, bool was_told)
{
    const auto stored = db::find<SCJ>(GLO.CAJA, GLO.FEC_APERT);
    // This comes before the question of shifts, so a desk without them must still have been
    // opened.
    if (!stored)
        return judge_missing(purpose, was_told);

    const bool is_open = stored->ESTADO == opening_state::open;
    if (purpose == leaving && is_open)
        ui::message("Caja QUEDA Abierta Mensaje Informativo", desk_caption(), ui::Icon::warning);
    // A desk without shifts may go on working after its closing.
    if (!is_on(desk.INDCTLTURNO))
        return usable;
    if (has_closed(stored))
        return judge_closed_shift(purpose);
    // A state that is neither open nor closed stops nobody.
    return is_open ? judge_open_shift(purpose) : usable;
}

void load_balances()
{
    // With no stored balance a blank record is used, so figures of a desk checked earlier do not
    // stay behind.
    const MEJ balance = db::find_or_blank<MEJ>(GLO.CAJA, GLO.TURNO, GLO.FEC_APERT);
    own::GLO.VLR_EFEC = cash_of(balance);
    own::GLO.VLR_DISPON = available_funds_of(balance);
}

OpeningCheck load_inventory(const CDJ& desk)
{
    // Cleared first, so that a desk without stock items, or a date outside every period, does not
    // keep the period of an earlier check.
    GLO.ANO = "0";
    GLO.MES = "0";
    if (to_number(desk.IND_ITEMS) != 1 || desk.TIPO_P == item_kind::cash_concept)
        return usable;

    // BETWEEN takes in both end dates; if periods overlap, the earliest year and month win.
    if (const auto period = db::first<CAI>("WHERE COMPANIA = ? AND BODEGA = ? AND ? BETWEEN F_INICIAL AND F_FINAL "
                                           "ORDER BY ANO, MES",
                                           GLO.CIAUSR, desk.BODEGA, GLO.FEC_APERT)) {
        GLO.ANO = period->ANO;
        GLO.MES = period->MES;
    }
    const bool has_period = to_number(GLO.ANO) != 0;
    if (!has_period)
        ui::message("Periodo de Inventario No Encontrado - Revise Para la Fecha " + format(GLO.FEC_APERT, "d6."),
                    desk_caption(" Mensaje Fatal "), ui::Icon::error);

    const auto warehouse = db::find<BDG>(desk.BODEGA);
    if (!warehouse)
        ui::message(concat("Bodega ", desk.BODEGA, " No Existe - Revise"), desk_caption(" Mensaje Fatal"),
                    ui::Icon::error);
    GLO.BODEGA = desk.BODEGA;
    GLO.TIPO_COSTO = warehouse.value_or(BDG{}).TIPO_COSTO;
    // Both messages may have been shown by now, but one result goes back: a missing warehouse
    // outranks a missing period.
    return !warehouse ? no_warehouse : !has_period ? no_period : usable;
}

} // namespace

OpeningCheck check_opening(const CDJ& desk, Purpose purpose)
{
    // Read before the earlier openings are checked, as they can change the date that it is
    // compared with.
    const bool was_told = was_just_told_to_open();
    try {
        const OpeningCheck earlier = check_earlier_openings(desk, purpose);
        // Done even when an earlier opening refuses the desk, so that the balances match the date
        // just set.
        load_balances();
        if (earlier != usable)
            return earlier;

        const OpeningCheck state = judge_opening(desk, purpose, was_told);
        const OpeningCheck inventory = load_inventory(desk);
        // An inventory problem hides the state of the opening: a desk yet to be opened whose
        // warehouse is missing gives no_warehouse.
        return inventory != usable ? inventory : state;
    } catch (const db::Error& error) {
        frame::stop(error, concat(error.what(), "  ", error.code));
        return unreadable;
    }
}

void say_already_open() { ui::message("Caja Ya está Abierta", heed_caption(), ui::Icon::error); }

std::optional<CDJ> enter_desk(Purpose purpose, std::string_view caption)
{
    if (const DeskCheck failure = validate_desk(); failure != DeskCheck::valid) {
        ui::message("Corrija errores ", concat(caption, static_cast<int>(failure)), ui::Icon::error);
        return std::nullopt;
    }
    const CDJ desk = dicta::buffer<CDJ>();
    const OpeningCheck result = check_opening(desk, purpose);
    // For an opening, a desk yet to be opened is the wanted answer, so it passes; a selection with
    // the same result gets no desk.
    if (result == to_be_opened && purpose == opening)
        GLO.ERROR = 0;
    else if (result != usable)
        return std::nullopt;
    return desk;
}

} // namespace zolta::ledger

std::uint8_t zolta::OVAL_APE(std::string_view mode)
{
    using enum ledger::Purpose;
    const std::string_view letter = clip(mode);
    // A mode that is not exactly one character becomes a space, to be refused with the unknown
    // letters below.
    const auto purpose = static_cast<ledger::Purpose>(letter.size() == 1 ? letter.front() : ' ');
    if (purpose != opening && purpose != counter && purpose != count && purpose != selection && purpose != leaving)
        return frame::refuse_argument("OVAL_APE", "el modo", mode);
    return frame::exported(
        "OVAL_APE", frame::Needs::windows,
        [=] { return static_cast<std::uint8_t>(ledger::check_opening(CDJ{dicta::buffer<CDJ>()}, purpose)); },
        ledger::unchecked);
}
