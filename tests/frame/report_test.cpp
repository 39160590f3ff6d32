/*
 * Runs small reports through frame::run_report() and checks each destination: the PDF, the export
 * file, page images and mail. The reports draw bands while the user's choices and refused or
 * interrupted statements decide how a run ends. Other programs read the PDF and the metafiles
 * back, so that texts and bar codes are checked as drawn.
 */
#include "frame/report.h"

#include <filesystem>

#include "platform/hvklib.h"
#include "runtime/db/database.h"
#include "runtime/os/files.h"
#include "runtime/print/groups.h"
#include "runtime/print/output.h"
#include "support/workstation.h"

namespace zolta {

namespace {

using namespace testing;
using print::text;

// Measures are thousandths of an inch: 8,500 by 4,000 is 8.5 by 4 inches, or 612 by 288 points in
// the PDF. The body takes five bands of 200 to a page.
const frame::ReportForm form{
    "Prueba:Rpt",
    frame::progress_texts::spanish,
    "#REPORT,AT(500,1500,7500,1000)",
    {.paper = {8500, 4000}, .header_at = {500, 300}, .body = {500, 1500, 7500, 1000}, .footer_at = {500, 3000}}};

/// Two payers, on two pages.
void print_payments(frame::Report& report)
{
    // Payments of one payer stand together, and the two groups become two pages. Muñoz adds up to
    // 1,500.50 - 200 = 1,300.50.
    const std::vector<FAF> payments{{.VALOR = 1500.5, .IDTERCERO = "Muñoz"},
                                    {.VALOR = -200, .IDTERCERO = "Muñoz"},
                                    {.VALOR = 10, .IDTERCERO = "Paz, S."}};
    report.header({1000,
                   {print::logo(0, 0, 600, 600), text(700, 0, "Pagos").size(14).bold(), print::page_number(7000, 0),
                    print::bar_code(3000, 0, 2500, 500, "*RC-501*"), print::box(0, 800, 7500, 250).filled(0xC0C0C0)}});
    report.footer({200, {print::rule(0, 0, 7500), text(0, 50, "Firma")}});
    report.conclude_with({200, {text(0, 0, frame::Report::all_clear)}});
    for (const auto payer : print::groups(payments, &FAF::IDTERCERO)) {
        report.new_page();
        for (const FAF& payment : payer) {
            // The position comes from the address, which works because the groups refer to the
            // elements of payments and hold no copies.
            report.advance(&payment - payments.data(), payments.size());
            // Sends a statement for each payment, which gives the tests of cancelling and of
            // refusal a point in mid-run to act on.
            db::exists("FAF");
            report.print({200, {text(0, 0, payment.IDTERCERO), text(2000, 0, payment.VALOR, "n-15.2")}});
            report.export_line({payment.IDTERCERO, frame::export_amount(payment.VALOR)});
        }
        report.print({200, {text(0, 0, "Total"), text(2000, 0, print::sum(payer, &FAF::VALOR), "n-15.2").bold()}});
    }
}

struct Reports : support::Workstation {
    void start(std::function<void(frame::Report&)> body = print_payments)
    {
        user.opens([=] { frame::run_report(form, body); });
    }

    const std::string base = file("reporte");
};

TEST_F(Reports, EnterAlonePrintsAPdfWhoseTextAndBarCodeCanBeRead)
{
    const int counted = hvklib::counted_pages();
    start();
    user.presses("Return");
    user.presses("PgDown");
    // The first Return accepts the device and leads to the preview, where PgDown has to reach the
    // second page before the second Return prints.
    EXPECT_EQ(user.reads("?Number"), "2");
    user.presses("Return");

    EXPECT_TRUE(completed());
    EXPECT_EQ(hvklib::counted_pages(), counted + 2);
    EXPECT_THAT(shell("pdftotext -layout " + base + ".pdf -"), ContainsRegex("Muñoz +-200.00\n+Total +1,300.50"));
    EXPECT_THAT(shell("pdfinfo " + base + ".pdf"), HasSubstr("612 x 288 pts"));
    shell("pdftoppm -r 200 -png -singlefile " + base + ".pdf " + base);
    // The asterisks around *RC-501* are the start and stop signs of Code 39, which a reader does
    // not report.
    EXPECT_EQ(shell("zbarimg -q --nodbus " + base + ".png"), "CODE-39:RC-501\n");
}

TEST_F(Reports, TheExportHasALineARecordAndTheChoiceIsRemembered)
{
    start();
    EXPECT_THAT(user.prints("Archivo").pages[1],
                ElementsAre("Pagos 2", "*RC-501*", "Paz, S. 10.00", "Total 10.00", "No hay inconsistencias", "Firma"));
    // An amount takes fifteen characters, and a minus sign replaces the first zero. The comma in
    // Paz, S. is written as it stands.
    EXPECT_THAT(lines_of(base + ".syt"),
                ElementsAre("Muñoz,000000001500.50,", "Muñoz,-00000000200.00,", "Paz, S.,000000000010.00,"));

    // A run without bands shows the message and still writes the export anew, so no line of the
    // run before remains. No destination is given here: the earlier choice of Archivo holds.
    start([](frame::Report&) {});
    user.accepts_device();
    EXPECT_EQ(user.dismisses_message(), "No hay registros para imprimir");
    EXPECT_THAT(lines_of(base + ".syt"), IsEmpty());
}

TEST_F(Reports, PageImagesAreRealMetafilesAndAreMailed)
{
    HVK.LOGO = file("logo.ppm");
    // A picture of two pixels, red and blue, enough for the drawing to contain an image.
    os::write_file(HVK.LOGO, "P3 2 1 255 255 0 0 0 0 255\n");
    start();
    user.accepts_device("Email");
    EXPECT_THAT(user.dismisses_message(), HasSubstr(base + ".eml"));
    user.reads_preview();

    // The .wsy file holds the form's geometry and then the names of the page images in order.
    EXPECT_THAT(lines_of(base + ".wsy"), ElementsAre(form.geometry, base + "001.wmf", base + "002.wmf"));
    EXPECT_THAT(shell("cd " + folder + " && wmf2svg --inline " + base + "001.wmf"),
                AllOf(HasSubstr(">1,300.50<"), HasSubstr("<image")));
    // The size limits are set high so that the bars stay wide enough to be scanned.
    shell("wmf2gd -t png --maxwidth=5000 --maxheight=5000 --maxpect -o " + base + ".png " + base + "001.wmf 2>&1");
    EXPECT_EQ(shell("zbarimg -q --nodbus " + base + ".png"), "CODE-39:RC-501\n");
    EXPECT_THAT(*os::read_file(base + ".eml"), AllOf(HasSubstr("reporte001.wmf"), HasSubstr("reporte002.wmf")));
    // Page numbers have at least three digits and grow beyond them, so page 1000 is not cut.
    EXPECT_EQ(print::page_image_name("x", 1000), "x1000.wmf");
}

TEST_F(Reports, PageImagesWriteTheirTextsInTheCodePageThatTheirFontsDeclare)
{
    // The dash, the euro sign and the curly quotes exist in Windows-1252 but not in ISO 8859-1, so
    // this text tells the two apart.
    start([](frame::Report& report) { report.print({200, {text(0, 0, "Abono – 1 € a “Muñoz”, S.A.")}}); });
    user.prints("MetaFile");

    // The drawing tool copies the texts' bytes as they stand.
    EXPECT_THAT(shell("wmf2svg --inline " + base + "001.wmf | iconv -f WINDOWS-1252 -t UTF-8"),
                HasSubstr(">Abono – 1 € a “Muñoz”, S.A.<"));
}

TEST_F(Reports, AFileThatCannotBeWrittenIsNamedOnceAndNothingIsMailed)
{
    for (const auto& [destination, name] : {std::pair{"Archivo", ".syt"}, {"Email", "002.wmf"}}) {
        // A directory under the file's name makes writing fail. For Email it is the second page
        // that fails, after the first could be written, and there must still be no mail.
        std::filesystem::create_directory(base + name);
        start();
        user.accepts_device(destination);
        EXPECT_EQ(user.dismisses_message(), "No se puede escribir el archivo " + base + name);
        EXPECT_EQ(user.title(), "");
        EXPECT_FALSE(completed());
    }
    EXPECT_FALSE(os::file_exists(base + ".eml"));
}

TEST_F(Reports, ACancelledOrFailedRunIsNeitherCompletedNorMailed)
{
    start();
    user.presses("Esc");
    EXPECT_FALSE(completed());

    start();
    // Presses Cancelar when the body sends its statement, so the run is stopped halfway and not
    // before it starts.
    db::on_statement([this](const db::Sql& statement) {
        if (statement.text.find("FROM FAF") != std::string::npos)
            user.interrupts_with("Cancelar");
    });
    user.accepts_device("Email");
    EXPECT_EQ(user.title(), "");
    EXPECT_FALSE(completed());

    refuse("FROM FAF", 1);
    start();
    user.accepts_device("Email");
    EXPECT_EQ(user.dismisses_message(), "90 refused by the test");
    EXPECT_FALSE(completed());
    // Neither the cancelled run nor the refused one may leave a mail behind, although both had
    // Email as their destination.
    EXPECT_FALSE(os::file_exists(base + ".eml"));
}

TEST_F(Reports, TheAllClearIsLeftOutAfterAnInconsistencyAndTheUsersLookIsTaken)
{
    // The user's own choices go ahead of the form: landscape makes the paper 11,000 wide, and the
    // chosen size of 6 reaches the first text.
    HVK.LANDSCAPE = HVK.SLCFONT = true;
    HVK.TYPEFACE = "Liberation Serif";
    HVK.FONTSIZE = 6;
    user.opens([] {
        frame::run_report({"Prueba:Rpt", frame::progress_texts::mixed, "", {.body = {500, 500, 7500, 10000}}},
                          [](frame::Report& report) {
                              report.conclude_with({200, {text(0, 0, frame::Report::all_clear)}});
                              // Comes after conclude_with(), so the closing band is already set
                              // and has to be held back.
                              report.found_inconsistency();
                              for (int line = 0; line < 41; ++line)
                                  report.print({200, {text(0, 0, std::string(200, 'x')), text(1000, 0, line)}});
                          });
    });
    const support::Printout printout = user.prints();
    EXPECT_THAT(printout.pages, ElementsAre(SizeIs(40), SizeIs(1)));
    EXPECT_EQ(printout.document.paper.width, 11000);
    EXPECT_EQ(printout.document.pages[0][0].font.size, 6);
    EXPECT_LT(printout.document.pages[0][0].width, 1000) << "a text's room ends before its neighbour";
}

} // namespace

} // namespace zolta
