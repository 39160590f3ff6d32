/*
 * Opens the receipt, invoice and promissory note reports on documents stored through the club
 * fixture, then compares two results: the lines of the printed pages and the records written to
 * reporte.syt. A test builds its document with sale() or dinner(), prints it, and calls exported()
 * after that run, because a later run writes the file anew. Expected totals and balances follow
 * from the amounts put into the document. The last suite draws the finished PDF as a picture and
 * scans its bar code back.
 */
#include "support/club.h"

namespace zolta {

namespace {

using namespace testing;
using support::Document;
using support::Printout;

struct Receipts : support::Club {
    // dinner() pays by CH, so this form has to exist before a test prints. The test of CAJ640R
    // shows what a form that is not on file, XX, prints instead.
    Receipts() { db::insert(FPF{.FORMAPAGO = "CH", .DESCRIPCION = "Cheque", .NTZ = "DB", .TIPO_FP = "CH"}); }

    /// 47,500 sold and 30,000 paid.
    Document dinner()
    {
        // 5,000 + 40,000 + 2.5 x 1,000 = 47,500 and 10,000 + 20,000 = 30,000, which leaves a
        // balance of 17,500. PERDIDO comes out as NO ENCONTRE on several reports. CENA has a
        // description of its own, which tells the reports that print Cena from RECIBO, which
        // exports Menú del día.
        return sale()
            .line({.ARTICULO = "PERDIDO", .DESCRIPCION = "Perdido", .Q_FACTURA = 1, .PRECIO = 5'000})
            .line("VINO", 40'000)
            .line({.ARTICULO = "CENA", .DESCRIPCION = "Menú del día", .Q_FACTURA = 2.5, .PRECIO = 1'000})
            .paid({.FORMAPAGO = "EF", .VALOR = 10'000, .N_CBTE = "RC-2026-00000501"})
            .paid({.FORMAPAGO = "CH",
                   .BANCO = "07",
                   .SUCURSAL = "12",
                   .CTA_BCO = "204011873599",
                   .N_CHEQUE = "A-88",
                   .VALOR = 20'000,
                   .N_CBTE = "502",
                   .N_FACTURA = "F9"});
    }

    // Printing to Archivo also writes reporte.syt, so exported() is meaningful after a run like
    // this one and describes the latest run.
    Printout printed(const FACJ& document, void (*report)())
    {
        open_on(document, report);
        return user.prints("Archivo");
    }

    support::Texts exported() { return lines_of(file("reporte.syt")); }
};

TEST_F(Receipts, TheCashReceiptShowsItsOwnDocumentOnly)
{
    // With RAZ_SOCIAL empty, the client's name has to come from member S1 and not from
    // GLO.NOMBREPAC. The document of S2 shares the invoice number: if its payment of 1 were
    // counted, the total paid would be 30,001.
    const Document document = dinner().with(&FACJ::RAZ_SOCIAL, "");
    sale("S2").with(&FACJ::FACTURA, document.FACTURA).paid("TC", 1);
    own::GLO.NOMBREPAC = "Otro";

    EXPECT_THAT(printed(document, zolta::CAJ630R).lines(),
                IsSupersetOf({"FECHA: 10.03.26 RECIBO DE CAJA : *RC-2026-00000501*", "CAJA: Restaurante TURNO: NN",
                              "CLIENTE : Sofía Mora CAJERO: Ana Ruiz", "Efectivo 10,000.00",
                              "ChequeF9 20,000.00 Banco 07 Sucursal 12 Cta Banco 2040118735",
                              "NO ENCONTRE Concepto 1.00 5,000.00 5,000.00", "Vino tinto 1.00 40,000.00 40,000.00",
                              "Cena 2.50 1,000.00 2,500.00", "Total Recibo Caja : 47,500.00",
                              "Total Pagado : 30,000.00", "Saldo : 17,500.00"}));
    // A document gives one record, which joins its last payment to its last item, here the cheque
    // and Cena. The account 204011873599 is cut to its first ten characters, as on the page.
    EXPECT_THAT(exported(), ElementsAre("12,07,Sucursal,Cta Banco,2040118735,000000020000.00,Banco,ChequeF9,"
                                        "37,38,39,40,Cena,000000000002.50,000000002500.00,000000001000.00,"));

    // The buffer is filled inside the opened procedure because each thread has its own. It holds
    // nothing but the invoice number, so both documents that share it are reported; the second
    // record has the card payment of 1 and no item.
    user.opens([number = document.FACTURA] {
        dicta::buffer<FACJ>() = {.FACTURA = number};
        zolta::CAJ630R();
    });
    user.prints("Archivo");
    EXPECT_THAT(exported(),
                ElementsAre(HasSubstr("Cheque"), StartsWith(",,,,,000000000001.00,,Tarjeta,37,38,39,40,,")));
}

TEST_F(Receipts, TheExpenseVoucherHasItsOwnWording)
{
    // XX has no description on file, so a fixed text takes its place, cut to twenty characters.
    // The payment still counts: 30,000 + 20,000 = 50,000, and 47,500 - 50,000 = -2,500.
    EXPECT_THAT(
        printed(dinner().paid("XX", 20'000), zolta::CAJ640R).lines(),
        IsSupersetOf({"FECHA: 10.03.2026 COMPROBANTE DE EGRESO: *RC-2026-00000501*",
                      "USUARIO: Sofía Mora CAJERO: Ana Ruiz", "Cheque 20,000.00 07 12 2040118735",
                      "Tipo de Pago NO Defi 20,000.00", "NO ENCONTRE TFA 1.00 5,000.00 5,000.00",
                      "Total Comprobante de Egreso : 47,500.00", "Total Desembolso : 50,000.00", "Saldo : -2,500.00"}));
    EXPECT_THAT(exported(), ElementsAre(HasSubstr(",Tipo de Pago NO Defi,36,37,38,39,Cena,")));
}

TEST_F(Receipts, TheBalanceIsSpeltOutOnTwoLines)
{
    GLO.STRING = "Ana Ruiz";
    // Filled beforehand so that the check further down proves that the report empties it.
    GLO.STRING99 = "X";
    // The balance is a hair under 3,444,444,445, and beyond 32 bits.
    const Document document = dinner().with(&FACJ::TOTAL_FRA, 3'444'474'444.999);

    // 3,444,474,444.999 - 30,000 = 3,444,444,444.999, which is spelt as ending in 445. The words
    // break after sixty characters, even in the middle of CUATROCIENTOS.
    const support::Texts lines = printed(document, zolta::rpt::RECIBOCAJA).lines();
    EXPECT_THAT(lines,
                IsSupersetOf({"*RC-2026-00000501*", "TRES MIL CUATROCIENTOS CUARENTA Y CUATRO MILLONES CUATROCIEN",
                              "TOS CUARENTA Y CUATRO MIL CUATROCIENTOS CUARENTA Y CINCO",
                              "Cheque   F9 20,000.00 Banco 07 Sucursal 12 Cta Banco 204011873599", "A-88",
                              "Vino tinto 1 40,000.00 40,000.00", "Cena 2.5 1,000.00 2,500.00", "Ana Ruiz"}));
    // The quantity 2.5 is exported as the whole number 3, although the page shows 2.5. This report
    // keeps all twelve digits of the account.
    EXPECT_THAT(exported(), ElementsAre("12,07,Sucursal,Cta Banco,204011873599,A-88,000000020000.00,Banco,Cheque   F9,"
                                        "28,29,30,31,Cena,000000000000003,000000002500.00,000000001000.00,"));
    EXPECT_EQ(GLO.STRING99, "");

    // The balance starts from the stored total, not from the items: 29,989.50 - 30,000 = -10.50.
    // In words, the sign becomes MENOS and the cents are left out.
    EXPECT_THAT(printed(document.with(&FACJ::TOTAL_FRA, 29'989.5), zolta::rpt::RECIBOCAJA).lines(),
                IsSupersetOf({"MENOS DIEZ", "Saldo : -10.50"}));
}

TEST_F(Receipts, EachLineOfTheBalanceInWordsShowsSixtyCharacters)
{
    // The document used here has no items or payments, so the balance rests on two stored fields:
    // total less paid.
    struct Case {
        double total, paid;
        support::Texts lines;
    };
    // Cents are dropped, so 0.99 is CERO. The sixtieth character of 616,716,916 falls after NOV,
    // with each É counted as one character. In the last case the first line has 59 characters and
    // a space as the sixtieth, and the text ends after the second sixty, without its final Y
    // NUEVE.
    const Case cases[] = {
        {689'135.97, 0, {"SEISCIENTOS OCHENTA Y NUEVE MIL CIENTO TREINTA Y CINCO"}},
        {616'716'916.16, 0, {"SEISCIENTOS DIECISÉIS MILLONES SETECIENTOS DIECISÉIS MIL NOV", "ECIENTOS DIECISÉIS"}},
        {21'021'021.21, 0, {"VEINTIÚN MILLONES VEINTIÚN MIL VEINTIUNO"}},
        {101'100'001, 0, {"CIENTO UN MILLONES CIEN MIL UNO"}},
        {1'001'000'000.01, 0, {"MIL UN MILLONES"}},
        {500'000'000'000, 0, {"QUINIENTOS MIL MILLONES"}},
        {0.99, 0, {"CERO"}},
        {0, 600'000.5, {"MENOS SEISCIENTOS MIL"}},
        {999'999'999'999.99,
         0,
         {"NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE",
          "MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA"}},
    };
    const Document document = sale();
    for (const Case& one : cases) {
        const support::Texts lines =
            printed(document.with(&FACJ::TOTAL_FRA, one.total).with(&FACJ::VALOR_PAGADO, one.paid),
                    zolta::rpt::RECIBOCAJA)
                .lines();
        const auto words = std::ranges::find(lines, "NIT / CEDULA: S1");
        const auto headings = std::ranges::find(lines, "CONCEPTO CANTIDAD VLOR UNIDAD VALOR");
        // If the first marker were missing, words would be the end of the list and words + 1 would
        // lie beyond it; the check stops the test before that.
        ASSERT_LT(words, headings);
        EXPECT_THAT(support::Texts(words + 1, headings), ElementsAreArray(one.lines)) << one.total;
    }
}

TEST_F(Receipts, TheInvoiceGivesEachPayerHisItemsAndCountsEachLineOnce)
{
    // NADIE pays nothing and CENA names no payer, so both items fall to S1: 3,000 + 2,500 matches
    // the 5,000 + 500 paid without a name. The payer s2 is in lower case to show that it still
    // finds the items of S2.
    const Document document = sale()
                                  .line({.ARTICULO = "VINO", .Q_FACTURA = 1, .PRECIO = 40'000, .IDTERCERO = "S2"})
                                  .line({.ARTICULO = "CAFE", .Q_FACTURA = 1, .PRECIO = 3'000, .IDTERCERO = "NADIE"})
                                  .line("CENA", 1'000, 2.5)
                                  .paid("EF", 40'000, "s2")
                                  .paid("TC", 5'000)
                                  .paid("EF", 500);

    const Printout printout = printed(document, zolta::RPTFACTURA);
    const auto heading = "ITEMS CANTIDAD VLOR UNIDAD VALOR";
    const support::Texts lines = printout.lines();
    const auto body = std::ranges::find(lines, "NIT / CEDULA: S1 Sofía Mora");
    // Keeps body + 16 inside the list; a body that was not found gives a distance of 0 and fails
    // here.
    ASSERT_GE(lines.end() - body, 16);
    // A payer's items stand under the first of his payment forms. The table under Tarjeta has a
    // heading and no rows, so nothing is counted twice: 5,500 + 40,000 = 45,500.
    EXPECT_THAT(support::Texts(body + 1, body + 16),
                ElementsAre("Formas de Pago", "Efectivo 500.00", heading, "Café 1.00 3,000.00 3,000.00",
                            "Cena 2.50 1,000.00 2,500.00", "Tarjeta 5,000.00", heading, "5,500.00 5,500.00",
                            "NIT / CEDULA: S2 Sergio Paz", "Formas de Pago", "Efectivo 40,000.00", heading,
                            "Vino tinto 1.00 40,000.00 40,000.00", "40,000.00 40,000.00", "Total Factura : 45,500.00"));
    EXPECT_FALSE(printout.document.logo.empty());
    EXPECT_THAT(exported(), ElementsAre(",,,,,000000040000.00,,Efectivo,41,42,43,44,"
                                        "Vino tinto,000000000001.00,000000040000.00,000000040000.00,"));

    // Items without a payment give this report nothing to print, so a message comes instead of a
    // page.
    open_on(sale().line("CENA", 1), zolta::RPTFACTURA);
    user.accepts_device();
    EXPECT_EQ(user.dismisses_message(), "No hay registros para imprimir");
}

TEST_F(Receipts, ThePromissoryNotesListTheItemsByMember)
{
    // TOTAL_FRA is set apart from the items because the note prints both figures: the sum 2,500 +
    // 700 + 80,000 = 83,200, and the stored 99.
    const Document document = sale()
                                  .line({.ARTICULO = "VINO", .Q_FACTURA = 2, .PRECIO = 40'000, .IDTERCERO = "S2"})
                                  .line("CENA", 1'000, 2.5)
                                  .line("PERDIDO", 700)
                                  .with(&FACJ::TOTAL_FRA, 99);

    EXPECT_THAT(printed(document, zolta::RPTFAIJ).lines(),
                ElementsAre("Club de Prueba", _, "Pagare No : 1", "Fecha : 10.03.2026 Caja : Restaurante",
                            "Socio: S1 Sofía Mora", "Cantidad Art Vr/Uni SuBtot", "2.5 Cena 1,000 2,500",
                            "1 NO ENCONTRE concepto 700 700", "Total Items : 3,200", "Socio: S2 Sergio Paz", _,
                            "2 Vino tinto 40,000 80,000", "Total Items : 80,000", "Total Factura : 83,200",
                            "Total Factura : 99"));
    EXPECT_THAT(exported(), ElementsAre("Vino tinto,000000000000002,000000000080000,000000000040000,"));

    // This variant gives the member's code without the name, and its record puts the quantity
    // ahead of the description.
    EXPECT_THAT(printed(document.with(&FACJ::TABLA, "A"), zolta::RPTFAIJT).lines(),
                AllOf(IsSupersetOf({"CAJERO: Ana Ruiz", "Socio: S2", "Total Factura : 83,200", "Firma Socio"}),
                      Not(Contains("Sergio Paz"))));
    EXPECT_THAT(exported(), ElementsAre("000000000000002,Vino tinto,000000000080000,000000000040000,"));
}

TEST_F(Receipts, EveryPaymentIsListedOnceUnderTheDocumentThatOpensItsPage)
{
    // Ten payments of 100 and the two of dinner() make twelve records. Eleven fit on the first
    // page, which therefore sums 30,000 + 9 x 100 = 30,900; the tenth payment of 100 opens the
    // second page.
    Document later = sale("S2").with(&FACJ::FACTURA, "9");
    for (int payment = 0; payment < 10; ++payment)
        later = later.paid({.FORMAPAGO = "TC", .VALOR = 100, .N_CBTE = "77"});
    sale();
    dinner();

    user.opens(zolta::rpt::RECICAJA);
    const Printout printout = user.prints("Archivo");
    ASSERT_THAT(printout.pages, SizeIs(2));
    EXPECT_THAT(printout.pages[0], IsSupersetOf({"FECHA: 10.MAR.2026 FACTURA : 3", "Efectivo 10,000.00",
                                                 "PLANES 1.00 20,000.00 20,000.00", "Suma Conceptos: 30,900.00"}));
    // The heading changes to the document of S2, whose payments come to 1,000, while 31,000 covers
    // both documents. Voucher 77 is filled with zeros to thirteen digits.
    EXPECT_THAT(printout.pages[1], IsSupersetOf({"*0000000000077*", "USUARIO: Sergio Paz CAJERO: Ana Ruiz",
                                                 "Valor a Cobrar: 1,000.00", "Valor A pagar: 31,000.00"}));
    EXPECT_THAT(exported(), AllOf(SizeIs(12), Contains("PLANES,000000000001.00,000000010000.00,000000010000.00,")));
}

TEST_F(Receipts, EveryItemIsListedAndADocumentWithoutAnyHasALine)
{
    dinner();
    sale("S2").paid("EF", 8);

    user.opens(zolta::RECIBO);
    EXPECT_THAT(user.prints("Archivo").lines(),
                IsSupersetOf({"Recibo de Caja No. 00000001", "Cajero : ANA", "La suma de : S1",
                              "0002 VI Vino tinto 1.00 40,000.00", "0000 0.00 0.00", "Saldo : $ -8.00"}));
    // The second field is the item's place in its document, 3 for CENA. The blank record stands
    // for the document of S2, which has no items and a balance of 0 - 8 = -8.
    EXPECT_THAT(exported(), ElementsAre(_, _, "000000001000.00,000000000000003,CENA,Menú del día,000000000002.50,",
                                        "000000000000.00,000000000000000,,,000000000000.00,"));
}

/// A voucher number: the longest that a payment holds, or one of ten characters, which is filled up to 13 digits on
/// the receipt over all payments when it is a numeral.
struct BarCodes : WithParamInterface<std::string>, Receipts {
    /// The codes at the top of the printed page drawn at `dots` an inch, smoothed as a screen shows it or in hard dots
    /// as a printer prints it.
    support::Texts read(int dots, bool smoothed)
    {
        // The picture covers 8.5 by 1.5 inches, which is 2,550 by 450 pixels at 300 dots. With
        // -singlefile, pdftoppm draws one page and adds no page number to the name that zbarimg
        // opens. The final true hides the failure status that zbarimg gives when it finds no code;
        // the caller then compares an empty list.
        const std::string picture = file("arriba"), codes = file("codigos");
        shell(concat("pdftoppm -png -singlefile -r ", dots, smoothed ? "" : " -aa no -aaVector no", " -W ",
                     17 * dots / 2, " -H ", 3 * dots / 2, " ", file("reporte.pdf"), " ", picture,
                     "; zbarimg -q --nodbus ", picture, ".png >", codes, "; true"));
        return lines_of(codes);
    }
};

TEST_P(BarCodes, ScanOnEveryPaperAtTheResolutionsOfPrintersAndScreens)
{
    const std::string number = GetParam();
    const Document document = sale().line("VINO", 40'000).paid({.FORMAPAGO = "EF", .VALOR = 40'000, .N_CBTE = number});
    const bool is_numeral = number.find_first_not_of("0123456789") == std::string::npos;
    // CAJ630R and CAJ640R are opened on the document and print the number as it stands. RECICAJA
    // runs over all payments and puts three zeros before a ten-digit numeral: 2026000503 becomes
    // 0002026000503.
    const std::vector<std::pair<std::function<void()>, std::string>> papers{
        {[&] { open_on(document, zolta::CAJ630R); }, number},
        {[&] { open_on(document, zolta::CAJ640R); }, number},
        {[&] { user.opens(zolta::rpt::RECICAJA); }, is_numeral ? "000" + number : number}};

    for (const auto& [opens, code] : papers) {
        // Each paper is printed once and then drawn at several resolutions, so reporte.pdf has to
        // be finished before read() is called.
        opens();
        user.accepts_device("Disco");
        user.presses("Return");
        // A receipt printer has 203 dots an inch; a screen about 150, on which ten characters are read.
        for (const int dots : {150, 203, 300})
            for (const bool smoothed : {true, false}) {
                // This skips the sixteen-character number on all papers, and the numeral on
                // RECICAJA, where it has grown to thirteen digits; on the other two papers its ten
                // digits are still read.
                if (dots < 203 && code.size() > 10)
                    continue;
                EXPECT_THAT(read(dots, smoothed), ElementsAre("CODE-39:" + code))
                    << dots << " dots an inch, " << (smoothed ? "smoothed" : "in hard dots");
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Numbers, BarCodes, Values("RC-2026-00000501", "RC-0000502", "2026000503"));

} // namespace

} // namespace zolta
