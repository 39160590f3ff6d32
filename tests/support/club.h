#pragma once

#include "frame/codes.h"
#include "frame/module_state.h"
#include "support/workstation.h"
#include "zolta/zolta.h"

namespace zolta::support {

/// A stored document, and the way to give it lines: `sale().line("CENA", 300).paid("EF", 300).complete()`.
/// Its total and its paid value follow its lines. It holds the header as last written from here.
struct Document : FACJ {
    /// An item of a cash concept, or of an article when the code is in ART.
    Document line(std::string_view code, double price, double quantity = 1) const;
    /// Its keys, description, kind, nature and third party are filled in where they are blank.
    Document line(FAIJ item) const;

    Document paid(std::string_view form, double value, std::string_view payer = {}) const;
    /// Its keys, desk, shift, opening date, company and third party are filled in where they are blank.
    Document paid(FAF payment) const;

    Document complete() const { return with(&FACJ::ESTADO, document_state::complete); }
    /// As a final closing leaves it, its payments settled unless they have a state.
    Document closed() const;

    template <class Field, class Given>
    Document with(Field FACJ::*field, const Given& value) const
    {
        Document changed = *this;
        changed.*field = value;
        db::update<FACJ>(changed, field);
        return changed;
    }

    std::vector<FAIJ> items() const;
    std::vector<FAF> payments() const;
};

/// A workstation of a very small club. A test adds or changes the rows that its story needs.
///
///     desk "01" Restaurante    of the centre "C1" Sede; no shifts, no base; takes items, never discharges them
///     cashier "ANA"            Ana Ruiz
///     third parties            "S1" Sofía Mora, "S2" Sergio Paz
///     forms of payment         "EF" cash, "TC" card, "CS" member's credit (transaction "SOC"), "DEV" refund,
///                              "DS" percentage; all numbered from the series "RC"
///     concepts                 "CENA" and "BASE" (income), "GAS" (expense), "PROP" (tip)
///     articles of "01"         "CAFE" at 3,000 and "VINO" at 40,000 (list 1), 100 of each in stock, moved as "SV"
///     document type "FV"       numbered from the series "FV"
///     series                   "FV" from 101, "RC" from 501, "FACJ" from 901, "FCT" from 1
///     periods                  March 2026, open, of the inventory and of the ledger
class Club : public Workstation {
protected:
    Club();

    struct Opening {
        double base = 0; // recorded as a complete document, number "BASE", paid in cash
    };

    /// Leaves the rows and the globals as selecting the desk and opening it for today does.
    void open_desk(Opening opening);
    void open_desk() { open_desk({0}); }

    template <class Field, class Given>
    void set_desk(Field CDJ::*field, const Given& value)
    {
        CDJ changed = desk();
        changed.*field = value;
        db::update(changed, field);
    }
    static CDJ desk() { return db::find<CDJ>(GLO.CAJA).value(); }

    /// An open document of today at the working desk, numbered "1", "2" ...
    Document sale(std::string_view third_party = "S1");
    Document expense(std::string_view third_party = "S1");

    /// The header as the database now holds it.
    static FACJ stored(const Document& document) { return stored<FACJ>(document); }
    using Workstation::stored;

    /// Starts a procedure with the working desk and `document`, as they are now stored, in their buffers.
    void open_on(const FACJ& document, std::function<void()> procedure);

private:
    int documents_ = 0;
};

} // namespace zolta::support
