// The variables that the suite's libraries share: one instance for the whole process, with no lock.
#pragma once

#include <string>
#include <vector>

#include "runtime/values/values.h"

namespace zolta {

namespace dicta {

/// One line of stock or of posting as TRENO's routines take it: the group PCTO.
struct StockLine {
    Text<2> TRANS{};
    Text<16> ARTICULO{};
    Text<20> UBICACION{};
    Text<20> IDTERCERO{};
    Text<20> CCOSTO{};
    Text<20> AREA{};
    Text<20> DPTO{};
    Text<20> GRUPO{};
    Text<20> SUBGRUPO{};
    Text<20> SECCION{};
    Text<20> SUCURSAL{};
    Text<20> PROYECTO{};
    Text<40> LOTENROINTERNO{};
    double VALOR{};
    Text<2> TIPO{};
};

/// An article that an item moves: a component of its recipe, or the item's own article.
struct Component {
    Text<16> ARTICULO{};
    int NIVEL{}; // depth in the recipe; 0 for the item's own article
    double CANTIDAD{};
};

/// One line of what a posting policy makes of an amount.
struct PostingLine {
    Text<3> TIPO{}; // "CON" goes to the ledger; "CXP", "CXC", "CAJ" and "BAN" are for other modules
    Text<20> CUENTA{};
    double VALOR{};
    Text<2> NTZ{}; // "DB" or "CR"
};

/// The values of one item that are tested against what a user may work on.
struct DimensionFilter {
    Text<20> AREA{};
    Text<20> CCOSTO{};
    Text<20> GRUPO{};
    Text<20> SUBGRUPO{};
    Text<20> DPTO{};
    Text<20> UBICACION{};
    Text<20> SECCION{};
    Text<20> SUCURSAL{};
    Text<20> COMPANIA{};
    Text<20> PROYECTO{};
    Text<20> IDTERCERO{};
};

/// The working state of the suite.
struct Globals {
    // Who works, and where. The host sets these.
    Text<20> CIAUSR{};   // company
    Text<100> EMPRESA{}; // its name
    Text<20> NIT{};      // its tax number
    Text<5> IDSEDE{};    // site
    Text<30> USUARIO{};
    Text<4> GRUPO{}; // the user's group

    // The installation.
    std::string PATHDLL{};            // folder of the libraries that table data name
    std::string FORMATFECHA = "d10-"; // picture of a date in SQL text: yyyy-mm-dd
    std::string DRIVERPEGAR = "||";   // the operator that joins texts in SQL

    // The working desk, from its selection and validation.
    Text<4> CAJA{};
    Text<60> NOMCAJA{};
    Text<60> NOMCCJ{}; // name of its cash centre
    Text<1> CDJMAYOR{};
    Text<3> MONEDA{};
    Text<4> TURNO{};                           // "NN" on a desk without shifts
    Date FEC_APERT{};                          // opening date
    Text<30> USJADM{};                         // name of the administrator who is signed on
    std::string BOTON = std::string(101, ' '); // flags for the host; the 101st is "A" once USJADM has changed
    int ERROR{};                               // outcome of the desk selection

    // The warehouse and the period: the inventory's at a desk, the ledger's while posting or annulling.
    Text<2> BODEGA{};
    Text<1> TIPO_COSTO{}; // the warehouse's cost type
    Text<4> ANO{};
    Text<2> MES{};
    Text<4> ANOCNT{}; // the year whose series number the ledger vouchers
    Date FCIERRE{};   // the company's accounting closing date

    // The running operation.
    Date F_I{};   // start of its date range, or its accounting date
    Date F_F{};   // end of the range
    int TREG{};   // progress, 0 to 100
    Date FECHA{}; // when the report was printed
    TimeOfDay HORA{};
    bool PRCIMP{}; // the document being completed was printed

    // What one procedure hands to another.
    Text<40> PREFIJOCNS{};  // the series that a number is drawn from
    Text<10> MODULO{};      // the module whose consecutive OGENCNS draws
    Text<20> INDICE{};      // name of a dimension
    Text<4> CLASE_NOM{};    // class of the commitments that the voucher window offers
    Text<250> STRING{};     // a category of third parties, a range of documents or a voucher key
    Text<20> STRING99{};    // a receipt template's mode
    std::string FILTRADO{}; // an SQL statement or condition
    std::string ORDEN{};    // an SQL order

    // What TRENO answers in a list.
    std::vector<Component> QPOCI{};   // from OBSCTREEART
    std::vector<PostingLine> QCUED{}; // from OVERCUMA
    std::vector<std::string> QTX{};   // from O_BUSCAGR
};

/// The state of the system services, HVKLIB.
struct SystemGlobals {
    // Who runs what.
    Text<30> USUARIO{};
    Text<4> GRUPO{};
    Text<20> COMPANIA{};
    Text<12> APLICACION{};
    Text<60> CNFOPCION{}; // version text
    Text<20> SGAMODULO{}; // "Caja" once a desk selection has opened
    Text<40> PROCESO{};   // the procedure that opened last

    // The user's rights on the procedure that was checked last.
    bool A_ADI{}; // add
    bool A_MOD{}; // change
    bool A_BOR{}; // delete
    bool A_VERONLY{};

    DimensionFilter SELFSV{}; // the item that O_VERSELFSV is asked about

    // Where a report goes.
    std::string DESTINO{}; // "Disco", "Archivo", "MetaFile", "Email" or a printer
    int NCOPIAS = 1;
    std::string TMPFILE{};    // path and name, without extension, of the files that it writes
    std::string GENPRINT{};   // the printer that prints to a file
    std::string SAVPRINTER{}; // the printer that was current before that

    // How a report looks.
    std::string LOGO{}; // an image file
    bool SLCFONT{};     // every text takes the font below
    Text<20> TYPEFACE{};
    int FONTSIZE{};
    int FONTCOLOR{};
    int FONTSTYLE{};
    bool LANDSCAPE{};
};

} // namespace dicta

extern dicta::Globals GLO;
extern dicta::SystemGlobals HVK;

} // namespace zolta
