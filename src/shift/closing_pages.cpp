// The closing of a shift on a page: the partial one, the final one and its duplicate.
#include "frame/module_state.h"
#include "runtime/print/amount_column.h"
#include "shift/closing_report.h"
#include "zolta/zolta.h"

namespace zolta::shift {
namespace {

using print::AmountColumn;
using print::Band;
using print::box;
using print::rule;
using print::text;
using Items = std::vector<print::Item>;

constexpr double amount_width = 900;

// The size goes over the whole list, so an item that needs another one, such as a title, is put
// into its band outside these helpers.
Items sized(double points, Items items)
{
    for (print::Item& item : items)
        item = item.size(points);
    return items;
}

// Hands the list on to sized, so one call sets both weight and size.
Items bold(double points, Items items)
{
    for (print::Item& item : items)
        item = item.bold();
    return sized(points, std::move(items));
}

// Three rows counted from `top`: with 31 they lie at 31, 188 and 344. The date and the time come
// from GLO and are not read from the clock here.
Items page_and_time(double top)
{
    return sized(8, {text(6200, top, "Página :").right(730), print::page_number(6979, top),
                     text(6200, top + 157, "Fecha :").right(730), text(6979, top + 157, GLO.FECHA, "d6."),
                     text(6200, top + 313, "Hora:").right(730), text(6979, top + 313, GLO.HORA, "t4.")});
}

/// The form of payment and the bank of a line.
Items payment_form(double x, double y, double bank_x, const ClosingLine& line)
{
    // The description gets what lies between its own start and the bank, less a gap of 100. On the
    // partial closing x is 313 and bank_x 2000, so it starts at 543 and may be 1357 wide; moving
    // the bank changes that width by itself.
    const double description_x = x + 230, room = bank_x - description_x - 100;
    return {text(x, y, line.FORMAPAGO, "s2"), text(description_x, y, line.description, "s20").width(room).bold(),
            text(bank_x, y, line.bank, "s20").bold()};
}

// Each caption is centred under its rule, 40 below it. The two starts must lie more than the width
// of 2220 apart: 906 and 4552 leave 1426 between the rules.
Items signatures(double cashier_x, double supervisor_x, double y)
{
    constexpr double width = 2220;
    return bold(8, {rule(cashier_x, y, width), text(cashier_x, y + 40, "Firma Cajero").centred(width),
                    rule(supervisor_x, y, width), text(supervisor_x, y + 40, "Firma Supervisor").centred(width)});
}

/// Its lines show the credits before the debits.
namespace partial {

// Named by place, since their meaning changes down the page: the upper heading puts the debits
// into `first` and the credits into `second`, while the payment lines and the footer have them the
// other way round.
constexpr AmountColumn first{4300, amount_width}, second{5610, amount_width}, third{6960, amount_width};

// The boxes frame the two headings, and the cash amounts at 1690 fall between them, as the first
// box ends at 1646 and the second starts at 1854.
Band header(const Shift& shift, const Movement& cash)
{
    // Placed at 240, a height of 2219 ends at 2459, just above the body at 2479. A taller header
    // needs the body moved down in the layout below.
    return Band{2219,
                {print::logo(104, 21, 1125, 677), text(1542, 52, GLO.EMPRESA, "s70").centred(4583),
                 text(1542, 250, "Cierre Parcial de Caja").centred(4583).size(11).bold(), box(281, 1375, 7177, 271),
                 box(281, 1854, 7177, 271)}}
        .add(page_and_time(31))
        .add(sized(8, {text(104, 719, "Erp - Tamberon"), text(104, 854, "Rpt - Zolta:Caj650r")}))
        .add(bold(8, {text(1792, 885, "Cmf:").underlined(), text(2198, 885, GLO.NOMCCJ, "s20"),
                      text(3990, 885, "Turno:").underlined(), text(4510, 885, shift.TURNO, "s2"),
                      text(4900, 885, "Fecha Apertura:").underlined(), text(5850, 885, shift.date, "d6."),
                      text(1792, 1083, "Caja:").underlined(), text(2198, 1083, GLO.NOMCAJA, "s20"),
                      text(3990, 1083, "Cajero:").underlined(), text(4510, 1083, own::GLO.NOM_USUARIO, "s20")}))
        .add(bold(8, {text(533, 1448, "Movimento de Efectivo"), first.text(1448, "Débitos"),
                      second.text(1448, "Créditos"), third.text(1448, "Saldo Final"), text(533, 1927, "Tipo de Pago"),
                      first.text(1927, "Créditos"), second.text(1927, "Débitos")}))
        .add(sized(7, {first.amount(1690, cash.debits), second.amount(1690, cash.credits),
                       third.amount(1690, cash.balance())}));
}

Band line(const ClosingLine& line)
{
    // The height of 188 stands in the form's text too; the body of 7260 takes 38 such lines.
    return Band{188}
        .add(sized(7, payment_form(313, 21, 2000, line)))
        .add(sized(7, {first.amount(21, line.VLR_CR), second.amount(21, line.VLR_DB)}));
}

Band footer(const Movement& totals)
{
    return Band{875, {rule(281, 52, 7177), text(2010, 94, "Totales").size(8).bold(), rule(281, 875, 7177)}}
        .add(bold(7, {first.amount(104, totals.credits).underlined(), second.amount(104, totals.debits).underlined()}))
        .add(signatures(906, 4552, 573));
}

// The text repeats the body's position and size, so the two are to be changed together. The body
// ends at 9739, and the footer reaches from 9771 to 10646, within the paper's 11000.
const ClosingLayout layout{{"caj650r",
                            frame::progress_texts::mixed,
                            "#REPORT,AT(240,2479,7854,7260),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,10,7833,188)",
                            {.header_at = {240, 240}, .body = {240, 2479, 7854, 7260}, .footer_at = {240, 9771}}},
                           header,
                           line,
                           footer};

} // namespace partial

namespace closing {

// `balance` serves the cash movement alone; the payment lines and the totals have only debits and
// credits.
constexpr AmountColumn debits{3690, amount_width}, credits{4720, amount_width}, balance{5850, amount_width};
constexpr std::uint32_t grey = 0xC0C0C0;

// Unlike the other two pages, this one prints the cash amounts on the same row as their caption,
// at 1125, between the grey boxes, of which the first ends at 1073 and the second starts at 1313.
Band header(const Shift& shift, const Movement& cash)
{
    return Band{1646,
                {text(2250, 10, "CIERRE DE CAJA").size(12).bold().italic().underlined(),
                 print::logo(6594, 323, 1000, 604), box(10, 792, 6000, 281).filled(grey),
                 box(10, 1313, 6000, 281).filled(grey)}}
        .add(bold(10, {text(5135, 35, shift.date, "d6."), text(83, 330, "CMF :").underlined(),
                       text(604, 330, GLO.NOMCCJ, "s20"), text(3396, 330, "Turno : ").underlined(),
                       text(4063, 330, shift.TURNO, "s2"), text(83, 542, "Caja :").underlined(),
                       text(604, 542, GLO.NOMCAJA, "s20").italic(), text(3396, 542, "Cajero :").underlined(),
                       text(4063, 542, own::GLO.NOM_USUARIO, "s20").italic()}))
        .add(bold(8, {debits.text(865, "Débitos"), credits.text(865, "Créditos"), balance.text(865, "Saldo Final"),
                      text(990, 1125, "Movimiento de Efectivo :"), debits.amount(1125, cash.debits),
                      credits.amount(1125, cash.credits), balance.amount(1125, cash.balance()),
                      text(83, 1390, "Tipo de Pago"), debits.text(1390, "Débitos"), credits.text(1390, "Créditos")}));
}

Band line(const ClosingLine& line)
{
    // The bank starts at 1600 here, which leaves the description a width of 1187.
    return Band{135}
        .add(sized(7, payment_form(83, 20, 1600, line)))
        .add(bold(8, {debits.amount(10, line.VLR_DB), credits.amount(10, line.VLR_CR)}));
}

Band footer(const Movement& totals)
{
    return Band{875, {rule(10, 52, 6000), rule(10, 800, 6000)}}
        .add(bold(8, {text(2010, 115, "TOTALES :"), debits.amount(115, totals.debits).underlined(),
                      credits.amount(115, totals.credits).underlined()}))
        .add(signatures(500, 3300, 573));
}

// The only one of the three pages that names its paper, which is shorter: the body ends at 6084,
// and the footer, from 6115 to 6990, just fits into 7000.
const ClosingLayout layout{
    {"caj610r",
     frame::progress_texts::mixed,
     "#REPORT,AT(469,1865,7760,4219),PAPER(PAPER:USER,8500,7000)#DETAIL,AT(,,,135)",
     {.paper = {8500, 7000}, .header_at = {469, 188}, .body = {469, 1865, 7760, 4219}, .footer_at = {469, 6115}}},
    header,
    line,
    footer};

} // namespace closing

namespace duplicate {

constexpr AmountColumn debits{4400, amount_width}, credits{5790, amount_width}, balance{7220, amount_width};

// The cashier's name comes from the shared USJ buffer and not from own::GLO as on the other pages,
// so the buffer has to hold the cashier of the duplicated shift before the report runs.
Band header(const Shift& shift, const Movement& cash)
{
    return Band{2094,
                {print::logo(94, 52, 885, 542), text(1510, 94, GLO.EMPRESA, "s70").centred(4708),
                 text(1510, 310, "CIERRE DE CAJA").centred(4708).bold(), box(83, 1271, 7615, 281),
                 box(83, 1771, 7615, 281)}}
        .add(page_and_time(31))
        .add(sized(8, {text(1510, 490, "Duplicado").centred(4708), text(6688, 521, GLO.USUARIO, "s15"),
                       text(83, 1042, "Ref - Zolta:caj650r")}))
        .add(bold(8, {text(1490, 844, "Cmf:").underlined(), text(1885, 844, GLO.NOMCCJ, "s20"),
                      text(3604, 844, "Turno:").underlined(), text(4104, 844, shift.TURNO, "s2"),
                      text(4500, 844, "Fecha de Apertura:"), text(5620, 844, shift.date, "d6."),
                      text(1490, 1042, "Caja:").underlined(), text(1885, 1042, GLO.NOMCAJA, "s20"),
                      text(3604, 1042, "Cajero :").underlined(), text(4104, 1042, dicta::buffer<USJ>().NOMBRE, "s30")}))
        .add(bold(8, {text(156, 1344, "Movimiento de Efectivo "), debits.text(1344, "Débitos"),
                      credits.text(1344, "Créditos"), balance.text(1344, "Saldo Final"),
                      text(156, 1844, "Tipo de Pago"), debits.text(1844, "Débitos"), credits.text(1844, "Créditos")}))
        .add(sized(8, {debits.amount(1595, cash.debits), credits.amount(1595, cash.credits),
                       balance.amount(1595, cash.balance())}));
}

Band line(const ClosingLine& line)
{
    return Band{198}
        .add(sized(8, payment_form(156, 21, 2000, line)))
        .add(sized(8, {debits.amount(21, line.VLR_DB), credits.amount(21, line.VLR_CR)}));
}

Band footer(const Movement& totals)
{
    // Taller than the other two footers, as its signatures start lower, at 667 instead of 573.
    return Band{979, {rule(83, 21, 7615)}}
        .add(bold(8, {text(2667, 63, "TOTALES :"), debits.amount(63, totals.debits).underlined(),
                      credits.amount(63, totals.credits).underlined()}))
        .add(signatures(542, 4844, 667));
}

// From 115, the header of 2094 ends at 2209, above the body at 2229; the body ends at 9646, above
// the footer at 9708.
const ClosingLayout layout{{"caj601r",
                            frame::progress_texts::mixed,
                            "#REPORT,AT(219,2229,7792,7417),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(10,10,7865,198)",
                            {.header_at = {219, 115}, .body = {219, 2229, 7792, 7417}, .footer_at = {219, 9708}}},
                           header,
                           line,
                           footer};

} // namespace duplicate
} // namespace
} // namespace zolta::shift

void zolta::CAJ650R() { shift::print_closing(shift::partial::layout, shift::working_shift()); }

void zolta::CAJ610R() { shift::print_closing(shift::closing::layout, shift::working_shift()); }

// Takes the desk from GLO but the shift and its opening date from own::GLO, so these have to be
// set before the call; the other two procedures print the working shift.
void zolta::CAJ601R()
{
    shift::print_closing(shift::duplicate::layout, {GLO.CAJA, own::GLO.TURNOCDJ, own::GLO.FAPERTURACDJ});
}
