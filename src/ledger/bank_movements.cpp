/*
 * Turns the income vouchers named by a document's items into bank movements. naming_vouchers finds
 * the documents and move_vouchers lists the vouchers of one. For each, move_voucher writes a
 * movement, a detail row per voucher line, and the mark on those lines that stops a second run
 * from moving them again. The clock is handed down by reference, so that keys keep advancing from
 * one voucher to the next.
 */
#include <algorithm>
#include <ranges>

#include "frame/clock_key.h"
#include "frame/codes.h"
#include "ledger/settlements.h"
#include "runtime/values/picture.h"

namespace zolta::ledger {
namespace {

// Holds views into the voucher line it was built from, which must outlive it.
struct Account {
    std::string_view bank, branch, number;
};

// move_voucher fills TABLA once it is done, so a line already moved no longer passes.
bool waits_for_the_bank(const CIGD& line) { return line.ESTADO == "1" && line.TABLA.empty() && line.MCPCNS.empty(); }

/// That of the last line speaks for the whole voucher.
FPF form_of(const std::vector<CIGD>& lines)
{
    // A line whose form does not exist gives way to the one before it; the voucher fails only when
    // none is found.
    for (const CIGD& line : lines | std::views::reverse)
        if (const auto form = db::find<FPF>(line.FORMAPAGO))
            return *form;
    throw std::runtime_error{"ninguna de sus formas de pago existe"};
}

MBC new_movement(const CIG& voucher, const CIGD& first_line, const FPF& form, std::string_view currency)
{
    const Account own{first_line.BANCO, first_line.SUCURSAL, first_line.CTA_BCO};
    const Account destination{first_line.BANCOT, first_line.SUCURSALT, first_line.CTA_BCOT};
    const bool is_exchanged = form.IND_BCOT == "1";
    // An exchange books on the destination account, with the voucher's own as counterpart. A form
    // of type T books on the destination too; the rest book on the own account.
    const Account& account = is_exchanged || form.TIPO_MOV == "T" ? destination : own;
    const Account& counterpart = is_exchanged ? own : destination;
    const Date date = today();
    return {.COMPANIA = GLO.CIAUSR,
            .ANO = format(date.year(), "n04"),
            .MES = format(date.month(), "n02"),
            .BANCO = account.bank,
            .SUCURSAL = account.branch,
            .CTA_BCO = account.number,
            .DOCUMENTO = first_line.N_CHEQUE,
            .CONCEPTO = form.CPTBANCO,
            .IDTERCERO = voucher.IDTERCERO,
            .FECHA = date,
            .NTZ = form.NTZ,
            .VALOR = voucher.VALOR,
            .MONEDA = currency,
            .ESTADO = "1",
            .TABLA = "CIGD",
            .TABLACNS = voucher.CNSCIG,
            .BANCOT = counterpart.bank,
            .SUCURSALT = counterpart.branch,
            .CTA_BCOT = counterpart.number,
            .IND_CAJA = "1",
            .N_CBTE = voucher.N_CBTE,
            .USUARIO = GLO.USUARIO,
            .GRUPOUS = GLO.GRUPO};
}

/// Returns the key. Inserting is the test of a key, so that two desks closing at once cannot both find it free.
std::string insert_movement(MBC movement, int& clock)
{
    const std::string front = concat(GLO.CIAUSR, "#", GLO.IDSEDE, "###", movement.ANO, "#", movement.MES, "#",
                                     format(movement.FECHA.day(), "n02"), "#");
    const auto is_taken = [&](const std::string& key) {
        movement.CNSMBC = key;
        return !db::insert_if_absent(movement);
    };
    // Two vouchers moved within one tick still start from different values: after 500, a time of
    // 500 gives 501, while a time of 900 gives 900.
    clock = std::max(now().number(), clock + 1);
    return frame::clock_key(front, Variable{movement.CNSMBC}.width(), is_taken, clock);
}

/// One authorised line is enough to move the voucher whole.
void move_voucher(std::string_view voucher_key, int& clock)
{
    const auto voucher = db::find<CIG>(voucher_key);
    if (!voucher || voucher->COMPANIA != GLO.CIAUSR || voucher->CLASE != document_class::income)
        return;
    db::Transaction transaction;
    // The lines are locked before they are tested, so that two runs cannot both find them waiting.
    const auto lines = db::select<CIGD>("WHERE CNSCIG = ? ORDER BY CNSCIGD FOR UPDATE", voucher_key);
    // A voucher without lines also leaves here, which is what makes lines[0] valid below. Nothing
    // has been written yet, so there is nothing to commit.
    if (std::ranges::none_of(lines, waits_for_the_bank))
        return;

    const FPF form = form_of(lines);
    // The currency is that of the commitment named by the first line, and blank when there is
    // none.
    const std::string key =
        insert_movement(new_movement(*voucher, lines[0], form, db::find_or_blank<FCT>(lines[0].CNSFCT).MONEDA), clock);
    for (int number = 0; const CIGD& line : lines)
        db::insert(MBCD{.CNSMBC = key,
                        .ITEM = concat(++number),
                        .CONCEPTO = form.CPTBANCO,
                        .VALOR = line.VALOR,
                        .NTZ = form.NTZ,
                        .REFERENCIA = line.REFERENCIA});
    // All the lines are marked, authorised or not, because the movement carries the value of the
    // whole voucher.
    db::execute("UPDATE CIGD SET TABLA = 'MBC', TABLACNS = ? WHERE CNSCIG = ?", key, voucher_key);
    transaction.commit();
}

} // namespace

std::vector<int> naming_vouchers(const db::Sql& among)
{
    return db::values<int>(db::Sql{"SELECT DISTINCT CNSFACJ FROM FAIJ WHERE"} + among +
                           db::Sql{"AND CNSCIG <> '' ORDER BY CNSFACJ"});
}

void move_vouchers(const FACJ& document, int& clock)
{
    std::vector<std::string> vouchers;
    if (!attempt(document, "MOVIMIENTOS BANCARIOS NO GENERADOS, SELECT FAIJ", [&] {
            vouchers = db::values<std::string>(
                "SELECT CNSCIG FROM FAIJ WHERE CNSFACJ = ? AND CNSCIG <> '' GROUP BY CNSCIG ORDER BY MIN(ITEM_F)",
                document.CNSFACJ);
        }))
        return;
    // Each voucher is an attempt of its own, so one that fails does not stop those after it.
    for (const std::string& voucher : vouchers)
        attempt(document, "MOVIMIENTO BANCARIO NO GENERADO del comprobante " + voucher,
                [&] { move_voucher(voucher, clock); });
}

} // namespace zolta::ledger
