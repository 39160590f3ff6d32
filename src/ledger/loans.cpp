/*
 * Turns a payment into a stored loan for the document's third party. One transaction builds the
 * row from the form and its concept, numbers it, inserts it, then amortises it and updates it with
 * what changed. A loan type marked "C" leaves the sums to an external library, which shares the
 * MSP buffer with this code; others get a plain division. A throw at any step leaves the commit
 * undone, and attempt logs it.
 */
#include "frame/operation_log.h"
#include "ledger/settlements.h"
#include "platform/treno.h"
#include "runtime/os/library.h"
#include "runtime/ui/message.h"
#include "runtime/values/picture.h"

namespace zolta::ledger {
namespace {

/// The year and eight digits.
std::string draw_loan_number()
{
    // OGENCNS takes no arguments: the module goes in through GLO and the number comes back in the
    // CNS buffer, so the order of these three lines matters.
    GLO.MODULO = "TNP";
    treno::OGENCNS();
    const int consecutive = dicta::buffer<CNS>().CONSECUTIVO;
    // More than eight digits would break the fixed width. In 2024, consecutive 57 gives
    // 202400000057.
    if (consecutive <= 0 || consecutive > 99'999'999)
        throw std::runtime_error{"el módulo TNP no tiene consecutivo disponible"};
    return format(today().year(), "n04") + format(consecutive, "n08");
}

MSP new_loan(const FACJ& document, double amount, const FPF& form, const CMP& loan_concept)
{
    const Date date = GLO.FEC_APERT;
    // Without a rate type, TASA and DIAS are 0 even if the concept holds a rate.
    const bool has_rate = !loan_concept.TP_TASA.empty();
    return {.EMPLEADO = document.IDTERCERO,
            .DESCRIPCION = loan_concept.DESCRIPCION,
            .FECHA = date,
            .FECHA2 = date,
            .CONCEPTO = form.CPTPRESTAMO,
            .FECHA3 = date,
            .VALOR = amount,
            .VALOR2 = amount,
            .PLAZO = form.PLAZO,
            .AMORTIZACION = form.AMORTIZACION,
            .TP_AMORTIZA = form.TP_AMORTIZA,
            .TP_TASA = has_rate ? "V" : "",
            .TASA = has_rate ? loan_concept.TASA : 0,
            .DIAS = has_rate ? 15 : 0,
            .FECHA4 = date,
            .FECHA5 = date,
            .IND_FECHA = date.empty() ? "" : "1",
            .CUOTA = 1,
            .FACTOR = loan_concept.FACTOR,
            .ESTADO = "C",
            .TIPO = "N",
            .USUARIO = GLO.USUARIO,
            .VALOR3 = amount};
}

/// The library works on the stored loan, through the MSP buffer; its answer is kept, not judged. One that cannot be run
/// is told, with the last answer of the closing's commitments and libraries.
MSP amortised_by_library(const MSP& loan, const MAM& type, long& library_result)
{
    MSP& shared = dicta::buffer<MSP>() = loan;
    if (type.LIBRERIA.empty()) {
        ui::message("Revise Tipo de Amortizacion " + loan.TP_AMORTIZA, "Revise", ui::Icon::error);
    } else if (const auto answer = os::call_library_for_result(GLO.PATHDLL, type.LIBRERIA, ".DLL")) {
        library_result = *answer;
    } else {
        ui::message(
            concat("Error de Ejecución del DLL : ", library_result, " ", clip(GLO.PATHDLL), type.LIBRERIA, ".DLL"), {},
            ui::Icon::error);
    }
    // Whatever the library leaves in the buffer, the loan keeps the number that it was inserted
    // under.
    shared.NRO_PRESTAMO = loan.NRO_PRESTAMO;
    return shared;
}

MSP amortised(MSP loan, const MAM& type, long& library_result)
{
    // A loan that lacks a required term goes back unchanged, with the CUOTA of 1 from new_loan.
    if ((type.REQ_AMORTIZA == 1 && loan.AMORTIZACION == 0) || (type.REQ_PLAZO == 1 && loan.PLAZO == 0))
        return loan;
    if (type.IND_CALCULO == "C")
        return amortised_by_library(loan, type, library_result);
    // Whole division: PLAZO 12 by AMORTIZACION 5 makes 2 instalments, so a VALOR of 100 gives a
    // CUOTA of 50. The floor of 1 keeps a PLAZO shorter than AMORTIZACION from dividing by zero.
    const int instalments = loan.AMORTIZACION > 0 ? std::max(1, loan.PLAZO / loan.AMORTIZACION) : 1;
    loan.CUOTA = loan.VALOR / instalments;
    return loan;
}

} // namespace

bool grant_loan(const FACJ& document, const FAF& payment, const FPF& form, bool trace, long& library_result)
{
    return attempt(document, "PRESTAMO NO CREADO", [&] {
        db::Transaction transaction;
        MSP loan = new_loan(document, payment.VALOR, form, db::find_or_blank<CMP>(form.CPTPRESTAMO));
        loan.NRO_PRESTAMO = draw_loan_number();
        db::insert(loan);
        db::update_changes(loan, amortised(loan, db::find_or_blank<MAM>(form.TP_AMORTIZA), library_result));
        transaction.commit();
        if (trace)
            frame::log("PRESTAMO CREADO = ", loan.NRO_PRESTAMO, " MSP:Empleado = ", loan.EMPLEADO);
    });
}

} // namespace zolta::ledger
