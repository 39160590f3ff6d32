/*
 * Drives the window WINIMPFACJ, which takes a range of invoice numbers and optional dates and
 * prints each document on the paper named by the format of its payment form. The fixture gives
 * formats to CS and EF; a test then stores documents, fills in the range and reads the papers or
 * messages in the order in which they appear.
 */
#include "support/club.h"

namespace zolta {

namespace {

using namespace testing;

struct Reprint : support::Club {
    Reprint()
    {
        db::execute("UPDATE FPF SET FORMATO = 'facfz' WHERE FORMAPAGO = 'CS'");
        db::execute("UPDATE FPF SET FORMATO = 'FACTR' WHERE FORMAPAGO = 'EF'");
    }

    void asks_for(const std::string& first, const std::string& last)
    {
        user.types("?LOC:DESDE", first);
        user.types("?LOC:HASTA", last);
        user.clicks("Aceptar");
    }
};

TEST_F(Reprint, EachDocumentOfTheRangeGetsItsOwnPaper)
{
    // Of the range 1 to 5, documents 1, 3 and 5 give a paper. Document 2 has no payment, and
    // document 4 is paid by TC, which is given no format here.
    sale().paid("EF", 1).paid("CS", 1); // the last payment decides
    sale();                             // no format, not even that of the one before
    expense().paid("DEV", 3);
    sale().paid("TC", 4);
    sale().paid("EF", 5).with(&FACJ::DIA, "11");
    sale().paid("EF", 6);

    user.opens(zolta::WINIMPFACJ);
    asks_for("1", "5");
    for (const char* mark : {"Cns : 00000001", "Comprobante de Egreso", "Factura: 00000005"})
        EXPECT_THAT(user.prints().text(), HasSubstr(mark));
    EXPECT_EQ(user.title(), "ReImpresion Recibos de Caja");

    // Without dates, document 5 of the 11th was included; with this date it is the one paper left,
    // as the others are of the 10th.
    user.types("?GLO:F_I", "11.03.2026");
    EXPECT_EQ(user.reads("?GLO:F_F"), "");
    asks_for("1", "6");
    EXPECT_THAT(user.prints().text(), HasSubstr("Factura: 00000005"));

    refuse("FROM FAF");
    user.clicks("Aceptar");
    EXPECT_EQ(user.dismisses_message(), "refused by the test");
    user.clicks("Salir");
    EXPECT_TRUE(GLO.F_I.empty());
}

TEST_F(Reprint, TheNumbersAreCheckedAndLookedUp)
{
    sale().with(&FACJ::FACTURA, "9");
    sale().with(&FACJ::FACTURA, "10");
    user.opens(zolta::WINIMPFACJ);

    user.clicks("?CallLookup:2");
    EXPECT_EQ(user.dismisses_message(), "Diligencie las Fechas");
    EXPECT_EQ(user.focus(), "?GLO:F_F");

    // No document has the number 8, so a list opens, and choosing from it leaves 9 in ?LOC:HASTA.
    user.types("?LOC:DESDE", "8");
    user.clicks("Seleccionar");
    EXPECT_EQ(user.reads("?LOC:HASTA"), "9");
    // Invoice numbers are text, and "9" sorts after "10", so this range is turned down.
    asks_for("9", "10");
    EXPECT_EQ(user.dismisses_message(), "Rango Inicial de Facturas 9 Mayor al Final 10");

    user.clicks("?Calendar");
    user.clicks("Aceptar");
    EXPECT_EQ(user.reads("?GLO:F_F"), "10.03.2026");
    user.clicks("?CallLookup");
    user.presses("Esc");
    EXPECT_EQ(user.reads("?LOC:DESDE"), "9");

    // A day before the date just picked, which puts the end of the period ahead of its start.
    user.types("?GLO:F_F", "09.03.2026");
    user.clicks("?CallLookup");
    EXPECT_EQ(user.dismisses_message(), "Fecha Inicial Mayor a la Fecha Final");
}

TEST_F(Reprint, ATemplateIsHandedTheWholeRange)
{
    set_system_variable("PltRecibo", 1);
    db::execute("UPDATE FPF SET FORMATO = 'planti' WHERE FORMAPAGO = 'TC'");
    install_library("receipt_template", "PLANTI.Dll");
    sale();
    // The format of TC names the library, in other letter case than its file. The library receives
    // one range from first to last, although last is paid by EF.
    const FACJ first = sale().paid("TC", 1), last = sale().paid("EF", 1);

    user.opens(zolta::WINIMPFACJ);
    asks_for("1", "3");
    EXPECT_EQ(GLO.FILTRADO, concat(first.CNSFACJ, "|", last.CNSFACJ, " X"));

    // Document 1 has no payment and so no format; asked for alone, it ends in the error message.
    asks_for("1", "1");
    EXPECT_EQ(user.dismisses_message(), "Error de Ejecución del DLL : 0" + GLO.PATHDLL + ".Dll");
}

} // namespace

} // namespace zolta
