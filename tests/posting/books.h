#pragma once

#include "runtime/values/picture.h"
#include "support/club.h"

namespace zolta::support {

/// The club with a ledger. Documents of the type "FV" go to the voucher type "ING"; "ANU" is numbered per month.
///
///     CENA, CAFE, VINO   debit "1105" Caja, credit "4140" Ventas, which asks for the third party and the cost centre
///     GAS                the other way round
///     PROP               only a line for another module
///     BASE               no policy
class Books : public Club {
protected:
    Books()
    {
        db::Transaction transaction;
        db::insert(VCT{"01", Date::from(2026, 12, 31)});
        db::insert(CPC{"01", "2026", "04", Date::from(2026, 4, 1), Date::from(2026, 4, 30)});
        db::insert(CBT{"01", "ING", "Ingresos"});
        db::insert(CBT{"01", "ANU", "Anulaciones", "1"});
        db::insert(CUE{"01", "1105", "Caja"});
        db::insert(CUE{"01", "4140", "Ventas"});
        require("4140", "TERCERO");
        require("4140", "CCOSTO");

        db::insert(CUMA{"01", "FAIJ", "VENTA", 1, "CON", "1105", "DB", 100});
        db::insert(CUMA{"01", "FAIJ", "VENTA", 2, "CON", "4140", "CR", 100});
        db::insert(CUMA{"01", "FAIJ", "GAS", 1, "CON", "4140", "DB", 100});
        db::insert(CUMA{"01", "FAIJ", "GAS", 2, "con", "1105", "CR", 100});
        db::insert(CUMA{"01", "FAIJ", "PROP", 1, "CXP", "2815", "CR", 100});
        db::execute("UPDATE JTFJ SET COMPROBANTE = 'ING'");
        db::execute("UPDATE ART SET POLCONTABLE = 'VENTA'");
        db::execute("UPDATE CPJ SET POLCONTABLE = CASE CPTCDJ WHEN 'CENA' THEN 'VENTA' ELSE CPTCDJ END");
        transaction.commit();
        GLO.ANOCNT = "2026";
    }

    static void require(const char* account, const char* dimension)
    {
        db::insert_if_absent(TRC{.COMPANIA = "01", .INDICE = dimension});
        db::insert(CUI{"01", account, dimension});
    }

    static FAIJ dinner(double price, const char* cost_centre)
    {
        return {.ARTICULO = "CENA", .Q_FACTURA = 1, .PRECIO = price, .CCOSTO = cost_centre};
    }

    void start_posting(const char* mode = "C")
    {
        user.opens([=] { zolta::RPTPRECONTABLEFACJ(mode); });
        user.accepts_device();
    }

    Texts post(const char* mode = "C")
    {
        start_posting(mode);
        return body(user.reads_preview());
    }

    /// What stands under the column titles of a one-page report of vouchers.
    static Texts body(const Printout& printout)
    {
        const Texts lines = printout.lines();
        const auto titles = std::ranges::find_if(lines, [](const auto& line) { return line.starts_with("Ubicación"); });
        return {std::next(titles, titles != lines.end()), lines.end()};
    }

    /// A voucher's lines, as "4140 CR 300 111 BAR": account, nature, amount, third party, cost centre.
    static Texts voucher(const Value& key)
    {
        Texts lines;
        for (const MCH& line : db::select<MCH>("WHERE MCPCNS = ? ORDER BY NROASIENTO", key.text()))
            lines.emplace_back(
                clip(concat(line.CUENTA, " ", line.TIPO, " ", line.VALOR, " ", line.IDTERCERO, " ", line.CCOSTO)));
        return lines;
    }

    static Texts stamps(const Document& document)
    {
        return db::values<std::string>("SELECT MCPCNS FROM FAIJ WHERE CNSFACJ = ? ORDER BY ITEM_F", document.CNSFACJ);
    }

    /// Debits less credits, over all periods.
    static double balance(const char* account)
    {
        return db::value<double>("SELECT SUM(DEBITO - CREDITO) FROM SAC WHERE CUENTA = ?", account);
    }

    /// The run has told the user that it found nothing, and has nothing to show.
    std::string finds_nothing()
    {
        const std::string message = user.dismisses_message();
        EXPECT_EQ(user.dismisses_message(), "No hay registros para imprimir");
        return message;
    }

    static constexpr auto nothing_waiting = "No Existen Movimientos de Caja para contabilizar ";
    static constexpr auto nothing_of_hers = "No Existen Movimientos de Caja para Contabilizar del Usuario ANA";
};

} // namespace zolta::support
