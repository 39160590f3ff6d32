/*
 * Prepares a desk and its tax for the screen tests, and gives them shorthand for working the
 * screen and reading stored results. Construction sets up the data before a test body runs. Screen
 * helpers need open_counter first, while the reading helpers go straight to the database.
 */
#pragma once

#include "support/club.h"

namespace zolta {

/// The club with its desk open, a tax of 16% on both articles, and a cashier who can work the main screen.
class Counter : public support::Club {
protected:
    static constexpr auto documents = "?Browse:1", items = "?List", payments = "?List:2";

    Counter()
    {
        open_desk();
        db::insert(IPF{.COMPANIA = "01", .IMPUTACION = "IVA16", .DESCRIPCION = "IVA 16%", .TASA = 16});
        db::execute("UPDATE ART SET IVA = 'IVA16'");
    }

    void open_counter(const char* mode = "N")
    {
        user.opens([mode] { zolta::BRWFACJ(mode); });
    }

    void search(const std::string& criterion, const std::string& value)
    {
        user.chooses("Por", criterion);
        user.types("?loc:campo", value);
        user.clicks("Filtrar");
    }

    static FAIJ taxed(std::string_view code, double price, double quantity = 1)
    {
        return {.ARTICULO = code, .Q_FACTURA = quantity, .PRECIO = price, .INDAPLICDSCTO = "1", .APLICA_IVA = "1"};
    }

    // The price is the tax itself, and the base is worked back from it: 16 gives a base of 100.
    static FAIJ tax_line(double price)
    {
        return {.ARTICULO = "IVA16", .Q_FACTURA = 1, .PRECIO = price, .QIMPTOS = 1, .BASE = price / 0.16, .TASA = 16};
    }

    static double stock_of(std::string_view article)
    {
        return db::value<double>("SELECT EXIST FROM SAI WHERE ARTICULO = ?", article);
    }

    static double cash() { return db::value<double>("SELECT VLR_DB_EF - VLR_CR_EF FROM MEJ"); }

    /// The given fields of each row, joined by blanks.
    template <class Row, class... Fields>
    static support::Texts listed(const std::vector<Row>& rows, Fields... fields)
    {
        support::Texts texts;
        for (const Row& row : rows) {
            std::string text;
            ((text += concat(row.*fields, " ")), ...);
            // Cutting the trailing blank also hides an empty last field: a voucher line without a
            // cheque number reads "EF 100 0 1".
            texts.emplace_back(clip(text));
        }
        return texts;
    }
};

} // namespace zolta
