/*
 * Checks the printed reports on credit payments, on items and on the desk's documents, along with
 * their windows, their text file and their spreadsheet. Each test writes sales that belong in a
 * report next to some that differ in one respect and must be left out. It then runs the report,
 * through its window or directly, and compares the lines that body() leaves of the printout.
 * Reports run directly take their range from the globals, which the fixture and the test have to
 * fill first.
 */
#include <filesystem>

#include "support/club.h"

namespace zolta {

namespace {

using namespace testing;
using support::Texts;

struct InvoicingReports : support::Club {
    InvoicingReports()
    {
        // Two days, so that a payment can fall before or after the range.
        GLO.F_I = the_day - 1;
        GLO.F_F = the_day;
    }

    // A deferred credit payment. With a blank `payer` it counts for the third party of the
    // document.
    static FAF credit(double value, const char* number, const char* payer = "")
    {
        return {
            .FORMAPAGO = "CS", .VALOR = value, .ESTADO = payment_state::deferred, .N_CBTE = number, .IDTERCERO = payer};
    }

    /// What a report says, without its page heading and its column titles.
    static Texts body(const support::Printout& printout)
    {
        Texts lines;
        // Copies what follows the line that starts with "Sistema", the last of the heading. Each
        // page has to have such a line.
        for (const Texts& page : printout.pages)
            std::copy_if(std::ranges::find_if(page, [](auto& line) { return line.starts_with("Sistema"); }) + 1,
                         page.end(), std::back_inserter(lines), [](const std::string& line) {
                             // Column titles are dropped wherever they stand, as they can come
                             // again further down a page.
                             return !line.starts_with("CAJA FACTURA") && !line.starts_with("ITEMS");
                         });
        return lines;
    }

    // `first` and `last` limit the codes of the chosen kind; the desk is always 01.
    void ask_for_items(const char* kind, const char* first, const char* last)
    {
        user.opens(zolta::WINRPTFAIJ);
        user.chooses("?GLO:TPITEMS", kind);
        user.types("?GLO:F_F", "10.03.2026");
        user.types("?loc:prod", first);
        user.types("?loc:proh", last);
        user.types("?Glo:Desde", "01");
        user.clicks("Aceptar");
    }
};

TEST_F(InvoicingReports, TheControlReportGroupsCreditByPayerAndAppliesThePayersPercentages)
{
    // 2 x 40,000 + 3,000.50 = 83,000.50, covered by 50,000 + 24,700.45 + 8,300.05. The 10 %
    // belongs to S1, who sees 72,000 for the wine, while S2 sees the full 80,000. The 5 % is dated
    // after the range and does not count.
    sale("S1")
        .line("VINO", 40'000, 2)
        .line("CAFE", 3'000.5)
        .paid(credit(50'000, "501"))
        .paid(credit(24'700.45, "502", "S2"))
        .paid({.FORMAPAGO = "DS", .VALOR = 8'300.05, .PORCTJ = 10})
        .paid({.FORMAPAGO = "DS", .FEC_APERT = the_day + 1, .PORCTJ = 5})
        .closed();
    sale("S1").line("CENA", 700).paid(credit(700, "503")).closed();
    // None of these is listed.
    sale().line("CENA", 1).paid(credit(1, "open"));
    // The sale above is never closed. These four fail in turn by having no third party, by not
    // being on credit, by their date and by being billed already.
    sale("").line("CENA", 2).paid(credit(2, "nobody")).closed();
    sale().line("CENA", 3).paid({.FORMAPAGO = "EF", .VALOR = 3, .ESTADO = "D"}).closed();
    sale().line("CENA", 4).paid({.FORMAPAGO = "CS", .FEC_APERT = the_day - 2, .VALOR = 4, .ESTADO = "D"}).closed();
    sale().line("CENA", 5).paid({.FORMAPAGO = "CS", .VALOR = 5, .CNSFCT = "K"}).closed();

    user.opens(zolta::WINRPTFCT);
    user.clicks("Aceptar");
    EXPECT_THAT(body(user.prints("Archivo")),
                ElementsAre("Tercero : S1 Sofía Mora", "01 Restaurante 501 CS Crédito 50,000.00",
                            "VINO Vino tinto 2.00 40,000.00 80,000.00 72,000.00",
                            "CAFE Café 1.00 3,000.50 3,000.50 2,700.45", "01 Restaurante 503 CS Crédito 700.00",
                            "CENA Cena 1.00 700.00 700.00 700.00", "50,700.00", "Tercero : S2 Sergio Paz",
                            "01 Restaurante 502 CS Crédito 24,700.45",
                            "VINO Vino tinto 2.00 40,000.00 80,000.00 80,000.00",
                            "CAFE Café 1.00 3,000.50 3,000.50 3,000.50", "24,700.45"));
    EXPECT_EQ(user.title(), "");
    // The file has a row for each item under each payment: two for 501, one for 503 and two for
    // 502. Amounts are padded with zeros to fifteen characters.
    EXPECT_THAT(
        lines_of(file("reporte.syt")),
        AllOf(SizeIs(5), Contains("CS,01,501,Crédito,000000050000.00,Restaurante,ITEMS,CANTIDAD,VALOR,VALOR  DSCTO,"
                                  "VLOR UNIDAD,VINO,Vino tinto,000000000002.00,000000080000.00,"
                                  "000000072000.00,000000040000.00,")));
}

TEST_F(InvoicingReports, TheControlWindowNarrowsToBilledPaymentsOfARangeOfThirdParties)
{
    // The quote and the question mark both have a meaning in SQL, so this code is found only if it
    // is passed on as plain text.
    db::insert(PRO{.IDTERCERO = "T'?", .RAZONSOCIAL = "Tomás O'Neil"});
    for (const char* party : {"S1", "T'?"}) {
        // Each party gets one billed and one deferred payment; the report asked for below takes
        // the billed one of T'?.
        sale(party).paid({.FORMAPAGO = "CS", .VALOR = 5, .N_CBTE = "7", .CNSFCT = "K"}).closed();
        sale(party).paid(credit(9, "8")).closed();
    }

    user.opens(zolta::WINRPTFCT);
    EXPECT_FALSE(user.sees("?loc:prod"));
    user.clicks("Ya Generado ?");
    user.clicks("Selecciona Terceros ?");
    user.clicks("Aceptar");
    EXPECT_EQ(user.dismisses_message(), "Indique Campos Solicitados");
    user.types("?loc:prod", "T'?");
    // The end of the range takes over the start, so a single third party is typed once.
    EXPECT_EQ(user.reads("?loc:proh"), "T'?");
    user.clicks("Aceptar");
    EXPECT_THAT(body(user.prints()),
                ElementsAre("Tercero : T'? Tomás O'Neil", "01 Restaurante 7 CS Crédito 5.00", "5.00"));
}

TEST_F(InvoicingReports, EveryPageOfTheControlReportKnowsHowManyThereAre)
{
    // Sixty items run past one page. The first page can tell the total only when the whole report
    // has been laid out.
    auto banquet = sale().paid(credit(60, "501")).closed();
    for (int line = 0; line < 60; ++line)
        banquet.line("CENA", 1);
    user.opens(zolta::RPTFAFPRO);
    EXPECT_THAT(user.prints().pages,
                ElementsAre(Contains(HasSubstr("Pagina 1 de 2")), Contains(HasSubstr("Pagina 2 de 2"))));
}

TEST_F(InvoicingReports, TheSpreadsheetHoldsTheReportsRowsWithNumbersAsNumbersAndNoFormula)
{
    // 2.5 x 1,000.25 = 2,500.625, rounded to 2,500.63; with the wine that makes the 42,500.63
    // paid. The description looks like a formula and has to stay text.
    sale()
        .line({.ARTICULO = "CENA", .DESCRIPCION = "=1+1", .Q_FACTURA = 2.5, .PRECIO = 1'000.25})
        .line("VINO", 40'000)
        .paid(credit(42'500.63, "0501"))
        .closed();
    const auto before = std::filesystem::current_path();
    // The export writes to the working directory, which is therefore the test's folder until the
    // file is made.
    std::filesystem::current_path(folder);
    const std::string book = std::filesystem::absolute("Zolta_RptFAFPRO.xlsx");
    // A directory of the same name makes the first export fail.
    std::filesystem::create_directory(book);

    user.opens(zolta::RPTFAFPRO);
    user.accepts_device();
    user.clicks("Exportacion");
    EXPECT_EQ(user.dismisses_message(), "No se puede escribir el archivo " + book);
    std::filesystem::remove(book);
    user.clicks("Exportacion");
    EXPECT_EQ(user.dismisses_message(), "Se exportó el archivo " + book);
    user.reads_preview();
    std::filesystem::current_path(before);

    // Each cell as the number that it holds, or as "#" and the place of its text among the shared ones.
    EXPECT_EQ(
        shell("unzip -p " + book +
              R"( xl/worksheets/sheet1.xml | sed 's/t="s"><v>/><v>#/g' | grep -oP '(?<=<[vf]>)[^<]*' | paste -sd' ')"),
        "#0 #1 #2 #3 #4 #5 #6 #7 #8 #9 #10 #11 #12 2.5 1000.25 2500.63 #8 #9 #10 #11 #13 1 40000 40000\n");
    // The places count from 0: #10 is 0501, which keeps its leading zero as a text, and #12 is
    // =1+1, stored as words and not as a formula.
    EXPECT_EQ(shell("unzip -p " + book + " xl/sharedStrings.xml | grep -oP '>\\K[^<]+(?=</t>)' | paste -sd'|'"),
              "CAJA|Tercero :|FACTURA No. |Formas de Pago|ITEMS|CANTIDAD|VLOR UNIDAD|VALOR|"
              "Restaurante|S1|0501|CS|=1+1|Vino tinto\n");
}

TEST_F(InvoicingReports, TheItemReportListsADocumentOnceHoweverItsItemsAreScattered)
{
    // Two articles of this document match, with a concept between them. It is still listed once,
    // with all its items, under the payment that has a value.
    sale().line("CAFE", 3'000).line("VINO", 40'000).line("CENA", 500).paid("XX", 0).paid("EF", 43'500).closed();
    // Two coffees for 6,000 less 50 % leave the 3,000 paid by card. With the 43,500 above, the
    // report ends at 46,500.
    sale().line("CAFE", 3'000, 2).paid("TC", 3'000).paid({.FORMAPAGO = "DS", .VALOR = 3'000, .PORCTJ = 50}).closed();
    // None of these is listed.
    sale().line("CENA", 1).paid("EF", 1).closed();
    // These lack a payment, come from a divided document, or are annulled.
    sale().line("CAFE", 2).closed();
    sale().line("CAFE", 3).paid("EF", 3).closed().with(&FACJ::CNSFACJ_DIV, "1");
    sale().line("CAFE", 4).paid("EF", 4).closed().with(&FACJ::ANULADO, annulled_mark);

    ask_for_items("Articulo", "CAFE", "VINO");
    EXPECT_THAT(body(user.prints()),
                ElementsAre("Tercero : S1 Sofía Mora", "01 Restaurante 1 EF Efectivo 43,500.00",
                            "CAFE Café 1.00 3,000.00 3,000.00 3,000.00",
                            "VINO Vino tinto 1.00 40,000.00 40,000.00 40,000.00", "CENA Cena 1.00 500.00 500.00 500.00",
                            "01 Restaurante 2 TC Tarjeta 3,000.00", "CAFE Café 2.00 3,000.00 6,000.00 3,000.00",
                            "46,500.00"));
    EXPECT_EQ(user.title(), "");
    EXPECT_EQ(GLO.FILTRADO, "");
}

TEST_F(InvoicingReports, TheItemReportGroupsByRequesterOrPicksConcepts)
{
    db::insert(FUN{"S2", "Sergio"});
    // Sold to S1 but requested by S2, under whose name the report has to put it.
    sale().line({.ARTICULO = "CAFE", .Q_FACTURA = 1, .PRECIO = 10, .SOLICITANTE = "S2"}).paid("EF", 10).closed();
    sale().line("CENA", 20).paid("EF", 20).closed();

    ask_for_items("Solicitantes", "S2", "S2");
    EXPECT_THAT(body(user.prints()),
                ElementsAre("Tercero : S2 Sergio Paz", StartsWith("01 Restaurante 1 "), _, "10.00"));
    // CENA is a concept that lies between the two codes; the coffee is an article and stays out.
    ask_for_items("Conceptos", "BASE", "PROP");
    EXPECT_THAT(body(user.prints()),
                ElementsAre("Tercero : S1 Sofía Mora", StartsWith("01 Restaurante 2 "), _, "20.00"));
}

TEST_F(InvoicingReports, AnUnknownArticleOpensTheSelectionAndCancellingItKeepsTheCode)
{
    set_desk_variable("Cdj:VerEstruc", 0);
    user.opens(zolta::WINRPTFAIJ);
    user.chooses("?GLO:TPITEMS", "Articulo");
    // CENA is a concept and no article, so leaving the field opens the selection.
    user.types("?loc:prod", "CENA");
    user.presses("Esc");
    EXPECT_EQ(user.reads("?loc:prod"), "CENA");
    user.clicks("?Button3");
    user.presses("End");
    user.clicks("Seleccionar");
    EXPECT_EQ(user.reads("?loc:prod"), "VINO");
    // Choosing from the list fills the end of the range, just as typing a code does.
    EXPECT_EQ(user.reads("?loc:proh"), "VINO");
}

TEST_F(InvoicingReports, ArticlesAreLookedUpInTheWarehouseOfTheDeskChosen)
{
    db::insert(CDJ{.CAJA = "02", .DESCRIPCION = "Bar", .BODEGA = "02"});
    // TE is added in warehouse 02, so it can be found only once desk 02 has been typed.
    db::insert(ART{.COMPANIA = "01", .BODEGA = "02", .ARTICULO = "TE", .DESCRIPCION = "Té"});
    user.opens(zolta::WINRPTFAIJ);
    user.chooses("?GLO:TPITEMS", "Articulo");
    user.types("?Glo:Desde", "02");
    user.types("?loc:prod", "TE");
    // The title is still that of the report's window: no selection has opened, so the code was
    // found.
    EXPECT_EQ(user.title(), "Informe por Items ");
    EXPECT_EQ(user.reads("?loc:proh"), "TE");
}

TEST_F(InvoicingReports, TheDeskReportListsClosedDocumentsInSummaryOrInDetail)
{
    sale("S2").line("CENA", 250, 2).paid("EF", 500).closed();
    sale("S1").paid("EF", 1'200).closed();
    // None of these is listed.
    sale().line("CENA", 1).complete();
    // These are annulled, of another desk, and of the day after the range; the one above is not
    // closed.
    sale().line("CENA", 2).closed().with(&FACJ::ANULADO, annulled_mark);
    sale().line("CENA", 3).closed().with(&FACJ::CAJA, "02");
    sale().line("CENA", 4).closed().with(&FACJ::F_EMISION, the_day + 1);

    user.opens(zolta::WINRPTFACJ);
    user.types("?GLO:F_F", "10.03.2026");
    user.clicks("Imprimir");
    EXPECT_EQ(user.dismisses_message(), "Indique Campos Solicitados");
    // There is no desk 9, so its code opens the selection.
    user.types("?Glo:Desde", "9");
    user.clicks("Seleccionar");
    user.clicks("Imprimir");
    const auto titles = StartsWith("Factura Fecha"), item_titles = StartsWith("Referencia");
    EXPECT_THAT(body(user.prints()), ElementsAre(titles, item_titles, "2 10.03.2026 S1  Sofía Mora 1,200.00",
                                                 "1 10.03.2026 S2  Sergio Paz 500.00"));

    user.chooses("?LOC:TIPO_INF", "Detallado");
    user.clicks("Imprimir");
    // Two lines of titles and two of documents come before the one item, as the sale of 1,200 has
    // no items.
    EXPECT_THAT(body(user.prints("Archivo")), ElementsAre(_, _, _, _, "CENA Cena 2.00 250.00 500.00"));
    EXPECT_THAT(lines_of(file("reporte.syt")),
                ElementsAre("Cena,000000000250.00,000000000500.00,CENA,000000000002.00,"));
}

TEST_F(InvoicingReports, AReportThatCannotReadItsItemsIsNotCompleted)
{
    sale().line("CENA", 700).paid(credit(700, "503")).closed();
    // Run without their windows, the reports find their range of desks here.
    own::GLO.DESDE = own::GLO.HASTA = "01";
    // Matches the reading of items alone, so a report has already begun when it fails.
    refuse("PRECIO FROM FAIJ");
    // The plus turns the lambda into a plain function pointer, the type that the other two have.
    for (const auto report : {zolta::RPTFAFPRO, zolta::RPTFAIJSOL, +[] { zolta::RPTFACJ("D"); }}) {
        user.opens(report);
        user.accepts_device();
        EXPECT_EQ(user.dismisses_message(), "refused by the test");
        EXPECT_EQ(user.title(), "");
        // A report cut short must not pass for a finished one, whatever it had already laid out.
        EXPECT_FALSE(completed());
    }
}

} // namespace

} // namespace zolta
