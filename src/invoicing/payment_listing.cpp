/*
 * Prints payments in groups, each with the items of its document, on the page and as export lines.
 * print_listing() leads: for each entry it reads the payment anew through read_line() and the
 * items through sold_items(), then prints the bands that the small functions build from them.
 * Those functions only describe a band, so the order of printing and the page breaks are settled
 * in print_listing(). The discount is taken between GLO.F_I and GLO.F_F, which must be set
 * beforehand.
 */
#include "invoicing/payment_listing.h"

#include "frame/module.h"
#include "runtime/print/groups.h"

namespace zolta::invoicing {
namespace {

using print::text;

/// Nothing when the payment, its document or its form has gone since it was listed.
std::optional<PaymentLine> read_line(const ListingEntry& entry)
{
    // The dates come first among the parameters because the inner query stands before the WHERE. A
    // missing desk leaves an empty name, since its join is a left one; the other joins give no
    // row.
    const auto rows = db::rows<int, Text<20>, Text<4>, Text<36>, Text<16>, Text<20>, double, double>(
        "SELECT FACJ.CNSFACJ, FACJ.IDTERCERO, FACJ.CAJA, COALESCE(CDJ.DESCRIPCION, ''), FAF.FORMAPAGO,"
        " FPF.DESCRIPCION, FAF.VALOR,"
        " (SELECT COALESCE(SUM(OTHER.PORCTJ), 0) FROM FAF OTHER WHERE OTHER.CNSFACJ = FAF.CNSFACJ"
        "  AND OTHER.IDTERCERO = FAF.IDTERCERO AND OTHER.PORCTJ > 0 AND OTHER.FEC_APERT BETWEEN ? AND ?)"
        " FROM FAF JOIN FACJ ON FACJ.CNSFACJ = FAF.CNSFACJ JOIN FPF ON FPF.FORMAPAGO = FAF.FORMAPAGO"
        " LEFT JOIN CDJ ON CDJ.CAJA = FAF.CAJA WHERE FAF.CNSFAF = ?",
        GLO.F_I, GLO.F_F, entry.payment);
    if (rows.empty())
        return std::nullopt;
    const auto& [document, third_party, desk, desk_name, form, form_name, value, discount] = rows.front();
    return PaymentLine{document, third_party, desk, desk_name, entry.number, form, form_name, value, discount};
}

double discounted(const SoldItem& item, const PaymentLine& payment)
{
    // Percentages are added up before they get here, not applied one after another: 5 and 10 make
    // 15, so an item of 2 at 100 gives 0.85 * 200 = 170.
    return (1 - payment.discount / 100) * item.value();
}

/// The last column of amounts, at the right edge of the page.
print::Item last_column(double y, const Value& value, const Picture& picture = {})
{
    constexpr double room = 1060, margin = 40;
    return text(listing_width - margin - room, y, value, picture).right(room);
}

print::Band group_heading(const ListingEntry& entry)
{
    return {520,
            {text(0, 80, "Tercero :").size(9).bold(), text(680, 80, entry.group).size(9).bold(),
             text(2300, 80, entry.group_name).size(9).bold(),

             print::box(0, 280, listing_width, 180).filled(0xE6E6E6), text(40, 305, "CAJA").bold(),
             text(2750, 305, "FACTURA No. ").bold(), text(4000, 305, "Formas de Pago").bold(),
             last_column(305, "Valor").bold()}};
}

print::Band payment_band(const PaymentLine& payment)
{
    return {220,
            {text(40, 60, payment.desk).bold(), text(450, 60, payment.desk_name).bold(),
             text(2750, 60, payment.number).bold(), text(4000, 60, payment.form).bold(),
             text(5200, 60, payment.form_name).bold(), last_column(60, payment.value, "n-13.2").bold()}};
}

print::Band item_titles()
{
    return {170,
            {print::rule(450, 0, listing_width - 450), text(450, 30, "ITEMS").size(7),
             text(3750, 30, "CANTIDAD").right(700).size(7), text(4500, 30, "VLOR UNIDAD").right(1000).size(7),
             text(5550, 30, "VALOR").right(1150).size(7), last_column(30, "VALOR  DSCTO").size(7)}};
}

print::Band item_band(const SoldItem& item, const PaymentLine& payment)
{
    // Positions and widths repeat those of item_titles(), so that amounts stand under their
    // titles; change both together.
    return {156,
            {text(450, 10, item.code), text(1650, 10, item.description, "s30"),
             text(3750, 10, item.quantity, "n9.2").right(700), text(4500, 10, item.price, "n13.2").right(1000),
             text(5550, 10, item.value(), "n-17.2").right(1150), last_column(10, discounted(item, payment), "n-14.2")}};
}

print::Band group_total(Decimal sum)
{
    return {260, {print::rule(listing_width - 1100, 40, 1100), last_column(70, sum, "n-13.2").bold()}};
}

std::vector<Value> export_values(const SoldItem& item, const PaymentLine& payment)
{
    using frame::export_amount;
    // Each line carries the payment and the titles again, so it can be read alone. A payment with
    // three items has its value on three lines: adding up that column would count it three times.
    return {payment.form,
            payment.desk,
            payment.number,
            payment.form_name,
            export_amount(payment.value),
            payment.desk_name,
            "ITEMS",
            "CANTIDAD",
            "VALOR",
            "VALOR  DSCTO",
            "VLOR UNIDAD",
            item.code,
            item.description,
            export_amount(item.quantity),
            export_amount(item.value()),
            export_amount(discounted(item, payment)),
            export_amount(item.price)};
}

} // namespace

frame::ReportForm listing_form(std::string procedure)
{
    return {std::move(procedure),
            frame::progress_texts::english,
            "#REPORT,AT(323,1302,8042,9104),PAPER(PAPER:LETTER)#DETAIL,AT(,10,8031,156)",
            {.font = {.size = 8}, .header_at = {323, 500}, .body = {323, 1302, 8042, 9104}}};
}

void print_listing(frame::Report& report, const std::vector<ListingEntry>& entries,
                   const std::function<void(const PaymentLine&, const SoldItem&)>& printed)
{
    // The band heights added up and rounded: 220 + 170 + 156 = 546 for a payment, and 520 more for
    // the heading, 1066. A change of height in those bands needs a change here.
    constexpr double least_payment = 550, least_group = 1070; // down to the first item
    for (std::size_t done = 0; const auto group : print::groups(entries, &ListingEntry::group)) {
        report.keep_together(least_group);
        report.print(group_heading(group.front()));
        Decimal sum;
        for (const ListingEntry& entry : group) {
            const auto payment = read_line(entry);
            // A vanished payment is passed over without advancing the progress; the heading and
            // total of its group are printed all the same.
            if (!payment)
                continue;
            std::vector<SoldItem> items;
            // A failed reading of the items ends the whole listing here, before this payment is
            // printed.
            if (!frame::attempt([&] { items = sold_items(payment->document); }))
                return report.fail();
            report.advance(++done, entries.size(), items.empty() ? "" : items.front().description.str());

            report.keep_together(least_payment);
            report.print(payment_band(*payment));
            report.print(item_titles());
            for (const SoldItem& item : items) {
                report.print(item_band(item, *payment));
                report.export_line(export_values(item, *payment));
                if (printed)
                    printed(*payment, item);
            }
            // The sum is of payments, not of items: a payment of 100 on a document worth 300 adds
            // 100.
            sum += payment->value;
        }
        report.print(group_total(sum));
    }
    dicta::buffer<CDJ>() = db::find_or_blank<CDJ>(GLO.CAJA);
}

} // namespace zolta::invoicing
