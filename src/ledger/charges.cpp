/*
 * Works out what an account is billed and builds the commitment that bills it, all in memory.
 * charges_of lists the charges, and a Commitment takes them one by one through add. balance and
 * identify work on the lines present when they are called, so balance must follow the last add,
 * and identify must come after both.
 */
#include "ledger/charges.h"

#include <cmath>

#include "frame/codes.h"
#include "runtime/values/picture.h"

namespace zolta::ledger {

std::vector<Charge> charges_of(const Account& account, std::string_view consumption_imputation)
{
    const auto net_consumption = [&](const Text<4>& desk) {
        // Consumption of 100 with a discount of 10 at the same desk gives 90. The lookup throws
        // for a desk without consumption, so the callers use it only for desks that have some.
        return account.consumption.at(desk) - (account.discounts.contains(desk) ? account.discounts.at(desk) : 0);
    };

    std::vector<Charge> charges;
    for (const auto& [desk, gross] : account.consumption)
        charges.push_back({consumption_imputation, net_consumption(desk)});
    for (const auto* kind : {&account.tips, &account.lodging})
        for (const auto& [imputation, value] : *kind)
            charges.push_back({imputation, value});
    for (const auto& [key, tax] : account.taxes) {
        const auto& [code, desk, imputation] = key;
        // Without consumption at the tax's desk, the base is worked back from the tax: 38 at a
        // rate of 19 gives 200.
        const double base = account.consumption.contains(desk) ? net_consumption(desk) : tax.amount * 100 / tax.rate;
        charges.push_back({imputation, tax.amount, base, tax.rate});
    }
    charges.insert(charges.end(), account.fixed.begin(), account.fixed.end());
    std::erase_if(charges, [](const Charge& charge) { return charge.imputation.empty(); });
    return charges;
}

Commitment::Commitment(std::string_view party, const TRF& transaction, Date date, std::string_view observation)
    : header{.COMPANIA = GLO.CIAUSR,
             .CLASE = "C",
             .IDTERCERO = party,
             .TRANSACCION = transaction.TRANSACCION,
             .F_FACTURA = date,
             .F_VENCE = date + transaction.PLAZO,
             .PLAZO = transaction.PLAZO,
             .AMORTIZACION = transaction.AMORTIZACION,
             .TIPO_CAL = "C",
             .GEN_CUOTA = "0",
             .PAG_INTERES = "N",
             .OBSERVACION = observation,
             .USUARIO = GLO.USUARIO,
             .GRUPOUS = GLO.GRUPO}
{}

void Commitment::add(const Charge& charge, const IPF& imputation, int term)
{
    const double value = rounded(charge.value);
    // The line holds the size and the side, the header the signed sum: 100 and -30 make a credit
    // of 100, a debit of 30 and a total of 70.
    FCTI& line = add_line(imputation, value < 0 ? nature::debit : nature::credit, value, term);
    if (charge.rate > 0) {
        line.BASE = charge.base;
        line.TASA = charge.rate;
        line.CPTORETEN = imputation.CPTORETEN;
    }
    header.VR_FACTURA = header.VR_TOTAL += value;
}

void Commitment::balance(const IPF& receivable, std::string_view application_type)
{
    // Summed before the receivable is added, so that it does not count. Lines of 100 credit and 30
    // debit put 100 in TOTALDEBITO and 30 in TOTALCREDITO.
    for (const FCTI& line : lines)
        (line.DB_CR == nature::credit ? header.TOTALDEBITO : header.TOTALCREDITO) += line.VR_TOTAL;
    header.CUOTA = header.VR_TOTAL;
    header.ANO = format(header.F_FACTURA.year(), "n04");
    header.MES = format(header.F_FACTURA.month(), "n02");
    header.DIA = format(header.F_FACTURA.day(), "n02");
    header.TP_APLICACION = application_type;

    // With those lines the total of 70 becomes a debit of 70, and both sides come to 100. A total
    // of zero or less makes a credit line.
    add_line(receivable, header.VR_TOTAL > 0 ? nature::debit : nature::credit, header.VR_TOTAL, header.PLAZO).CXP_CXC =
        "1";
    // Runs after the receivable is added, so that it gets the type as well.
    for (FCTI& line : lines)
        line.TP_APLICACION = application_type;
}

void Commitment::identify(std::string_view key, int number)
{
    header.CNSFCT = key;
    header.N_FACTURA = format(number, "n08");
    for (FCTI& line : lines)
        line.CNSFCT = key;
}

// The reference returned holds only until the next line is added, since the vector may move its
// elements.
FCTI& Commitment::add_line(const IPF& imputation, std::string_view nature, double value, int term)
{
    // Numbers start at 1, and PLAZO grows with them: the third line with an AMORTIZACION of 30
    // gets 90. The term passed in sets only the due date.
    const int number = static_cast<int>(lines.size()) + 1;
    return lines.emplace_back(FCTI{.N_CUOTA = number,
                                   .IMPUTACION = imputation.IMPUTACION,
                                   .F_P_C = header.F_FACTURA + term,
                                   .PLAZO = number * header.AMORTIZACION,
                                   .VR_TOTAL = std::abs(value),
                                   .DB_CR = nature,
                                   .IDMANUAL = "1",
                                   .TP_IMPT = imputation.TP_IMPT,
                                   .IDTERCERO = header.IDTERCERO});
}

} // namespace zolta::ledger
