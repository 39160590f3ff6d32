// The variables that the module keeps for itself, one of each for the whole process, with no lock. Some are named
// GLO:... like DICTA's, and are told apart by their namespace: `own::GLO.VLR_DISPON`.
#pragma once

#include "platform/dicta.h"

namespace zolta::own {

struct Globals {
    // From the validation of the desk and of its opening.
    Text<20> NOM_USUARIO{}; // the cashier's name
    Text<5> CMF{};          // the desk's cash centre
    TimeOfDay HO_INI{}, HO_FIN{};
    Decimal MONT_MIN{}, MONT_MAX{};
    Decimal VLR_EFEC{};      // the opening's cash when the operation started
    Decimal VLR_DISPON{};    // its available funds, which limit refunds
    Decimal VLR_AJUS_FOFI{}; // the day's opening base
    int TIMER{};             // hundredths of a second between refreshes of the main screen
    // The desk and date that the check just before found yet to be opened, and said so at their selection.
    Text<4> told_to_open{};
    Date told_to_open_on{};

    // The working desk's variables, copied each time the main screen opens.
    bool TIPODEIVA{};    // Cdj:TipodeIva: the articles' prices include their tax
    Text<20> ARTSTRUC{}; // Cdj:ARTStruc: the dimensions of the administrative structure, as in "D,G,Su"

    // The closing whose duplicate is printed, and the last consolidation.
    Text<30> USUARIOCDJ{};
    Text<4> TURNOCDJ{};
    Date FAPERTURACDJ{};
    Text<10> TPCONSOL{};

    // The options of commitment generation.
    bool GENADI{};
    Text<20> TRANSACCIONADI{};
    Text<255> OBSERVACION{};

    // The document at hand.
    Text<25> NOMBREPAC{};   // its third party's name
    Text<16> COMPROBANTE{}; // its voucher number
    Text<1> MARCARECIBO{};  // "S" once a completion has printed
    Text<20> TPCBT{};       // the voucher type of a posting
    Text<20> NRODOCTO{};    // and its number

    // What a query or a report was asked for.
    int YAGENERADO{};
    Text<20> DESDE{}, HASTA{}, TPITEMS{};
};

/// The total of one form of payment in a consolidation.
struct PaymentTotal {
    Text<20> PAGO{};
    Text<30> DESCRIPCION{};
    double VLR_DB{}, VRL_CR{};
};

extern Globals GLO;
extern std::vector<PaymentTotal> QFP;
extern int failed_administrator_logins;

/// Puts all of the above back as the library was loaded.
void reset();

} // namespace zolta::own
