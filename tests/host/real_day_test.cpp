// The program itself, on a screen, worked by the keyboard alone.
#include "host/desktop.h"
#include "support/workstation.h"

namespace zolta {

namespace {

using namespace testing;
using support::Desktop;

// Titles that several steps wait for, so that a window renamed in the program is changed here
// once.
constexpr auto menu = "Menu Principal de Caja", counter = "Movimientos de Caja", item_form = "Items Factura";

// Answers five windows with Return and comes out at the main menu, where selling, closing and
// posting start. The titles stand in the order in which the program shows its windows.
void open_the_restaurant(Desktop& desktop)
{
    // The desk, its warning, the offer to open it, the opening and its base.
    for (const char* title :
         {"Apertura de Caja", "01", "Apertura de Caja", "Apertura de Caja", "Base de Apertura de Caja"}) {
        // Three of the five windows share a title, so each is awaited as a new one before its
        // Return is sent.
        desktop.expect_new(title);
        desktop.press("Return");
    }
    // Accepting the base uncovers the opening window again, hence a return to a known window
    // instead of a new one.
    desktop.expect_back("Apertura de Caja");
    desktop.press("Return");
    desktop.expect_new(menu);
}

/// Opens a form of the counter with `key`, types into it and accepts it.
void fill_in(Desktop& desktop, const char* key, const char* form, const char* fields)
{
    desktop.press(key);
    desktop.expect_new(form);
    // Tabs within `fields` move from one field of the form to the next.
    desktop.type(fields);
    desktop.press("alt+a");
    desktop.expect_back(counter);
}

/// The quantity is typed over the proposed one, in a window that has only just got the keyboard back.
void add_from_price_list(Desktop& desktop, const char* article, const char* quantity)
{
    desktop.press("F7");
    desktop.expect_new(item_form);
    desktop.press("F4");
    desktop.expect_new("Precios Por  Articulo");
    desktop.press("alt+d");
    desktop.type(concat(article, "\t"));
    desktop.press("alt+s");
    desktop.expect_back(item_form);
    desktop.type(quantity);
    desktop.press("alt+a");
    desktop.expect_back(counter);
}

// The test later reads the report from `name`.pdf. The first Return accepts the device, the second
// leaves the preview.
void print_to_pdf(Desktop& desktop, const std::string& name)
{
    desktop.expect_new("Dispositivo de Salida");
    desktop.type("Disco\t" + name);
    desktop.press("Return");
    desktop.expect_new("Vista Previa");
    desktop.press("Return");
}

// Waits until `window` has the keyboard back from the preview, as an Escape sent sooner could
// reach another window.
void leave(Desktop& desktop, const char* window)
{
    desktop.expect_back(window);
    desktop.press("Escape");
    desktop.expect_back(menu);
}

void sell_a_lunch(Desktop& desktop)
{
    desktop.press("alt+m");
    desktop.expect_new(counter);
    fill_in(desktop, "F6", "Registro de Facturas", "FV\t\t1001\tMesa 4");
    fill_in(desktop, "F7", item_form, "P02\t2");
    add_from_price_list(desktop, "Cerveza", "3");
    // Just the form of payment is typed. The amount stays as the form has it, and the test finds
    // the full 116,640 paid.
    fill_in(desktop, "F8", "Actualiza Formas de Pago", "EF\t");
    desktop.press("F9");
    print_to_pdf(desktop, "receipt");
    leave(desktop, counter);
}

void close_the_desk(Desktop& desktop)
{
    desktop.press("F5");
    desktop.expect_new("Cierre de Caja");
    desktop.press("alt+c alt+r");
    print_to_pdf(desktop, "closing");
    leave(desktop, "Cierre de Caja");
}

// Has to start from the main menu, where F9 opens the posting; at the counter the same key
// finishes a sale.
void post_this_month(Desktop& desktop)
{
    constexpr auto posting = "Contabilización Movimientos de Caja";
    desktop.press("F9");
    desktop.expect_new(posting);
    desktop.press("F4");
    desktop.expect_new("Periodos Contables");
    desktop.press("Return");
    desktop.expect_back(posting);
    desktop.press("Tab c Return");
    desktop.expect_new("Inicio de Contabilización");
    desktop.press("Return");
    print_to_pdf(desktop, "vouchers");
    // Unlike in leave(), no Escape is sent: the menu comes back by itself after the report.
    desktop.expect_back(menu);
}

struct RealProgram : support::Workstation {
    /// The words of a report, a blank between each two.
    std::string pdf(const std::string& name) const
    {
        // With -layout the words of a printed row stay together, and tr makes one blank of each
        // run of blanks and line ends, so a text can be matched across columns.
        return shell(concat("pdftotext -layout ", file(name), ".pdf - | tr -s ' \n' ' '"));
    }
};

// 2 x 36,000 + 3 x 12,000 = 108,000, and 8 % of tax makes 116,640. The base is 200,000.
TEST_F(RealProgram, OpensSellsPrintsClosesAndPosts)
{
    db::execute("DELETE FROM SPR");
    Desktop desktop{folder, ZOLTA_PROGRAM " --demo --database '" + database + "'"};

    open_the_restaurant(desktop);
    sell_a_lunch(desktop);
    close_the_desk(desktop);
    post_this_month(desktop);
    desktop.press("alt+l");
    // The files and tables below are read once the program has ended and no longer changes them.
    desktop.expect_end();

    EXPECT_THAT(pdf("receipt"), AllOf(HasSubstr("Mariana Restrepo Uribe"), HasSubstr("3 Cerveza artesan"),
                                      HasSubstr("TOTAL : 116,640")));
    // The cash is the base and the sale together: 200,000 + 116,640 = 316,640.
    EXPECT_THAT(pdf("closing"), HasSubstr("EF Efectivo 316,640.00 0.00"));
    EXPECT_THAT(pdf("vouchers"), HasSubstr("No hay inconsistencias"));

    const FACJ sale = db::first<FACJ>("WHERE FACTURA = '10000001'").value();
    EXPECT_EQ(std::tuple(sale.DESTINO, sale.TOTAL_FRA, sale.VALOR_PAGADO, sale.ESTADO),
              std::tuple("Mesa 4", 116'640, 116'640, "2"));
    EXPECT_EQ(db::value<std::string>("SELECT ESTADO FROM SCJ"), "C");
    EXPECT_EQ(db::value<double>("SELECT EXIST FROM SAI WHERE ARTICULO = 'B04'"), 357);
    EXPECT_FALSE(db::exists("FAIJ WHERE MCPCNS = ''"));
    // Debits and credits have to balance, each at the 316,640 of the closing.
    for (const char* side : {"DB", "CR"})
        EXPECT_EQ(db::value<double>("SELECT SUM(VALOR) FROM MCH WHERE TIPO = ?", side), 316'640) << side;
}

} // namespace

} // namespace zolta
