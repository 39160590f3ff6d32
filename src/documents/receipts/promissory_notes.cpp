// The items of a document as a promissory note, member by member, on a narrow strip. In millimetres.
#include "documents/receipts/lines.h"
#include "frame/module_state.h"
#include "runtime/print/groups.h"
#include "zolta/zolta.h"

namespace zolta::documents {
namespace {

using print::text;

constexpr double margin = 2, description_at = 14, line_width = 72;
// Sum captions share the right edge of the prices at 56 but are 30 wide, so longer words can run
// left over the description's space.
constexpr print::AmountColumn prices{56, 16, whole_units}, values{74, 17, whole_units}, sum_captions{56, 30};

// One of the two notes as data. The functions are plain pointers, so the lambdas that fill them
// can't capture anything and get all they print from their arguments or from globals. The member
// closing receives one member's sum, the closing the sum over all members.
struct NoteLayout {
    frame::ReportForm form;
    print::Band (*header)(const FACJ& document);
    print::Band (*member_heading)(std::string_view member, std::string_view name);
    print::Band (*member_closing)(Decimal sum);
    print::Band (*closing)(Decimal sum);
    print::Band (*footer)(const FACJ& document);
    bool exports_quantity_first;
};

// The paper is given as in the page list, in thousandths of an inch, while the other measures are
// millimetres: a width of 3031 is about 77 mm, just enough for the body of 76. A footer top of 0
// suits a note whose footer band is empty.
print::Layout strip(double paper_width, double body_top, double body_height, double footer_top = 0)
{
    return {.paper = {paper_width, 11688},
            .unit = print::Unit::millimetres,
            .font = {.size = 7},
            .header_at = {0, 2},
            .body = {0, body_top, 76, body_height},
            .footer_at = {0, footer_top}};
}

print::Item centred(double y, const Value& value, const Picture& picture = {})
{
    return text(margin, y, value, picture).centred(line_width);
}

std::vector<print::Item> captions(double y, const char* quantity, const char* article, const char* price,
                                  const char* value)
{
    // These positions are the ones that the item line uses, so change both together.
    return {text(margin, y, quantity).underlined(), text(description_at, y, article).underlined(),
            prices.text(y, price).underlined(), values.text(y, value).underlined()};
}

print::Band line(const PrintedItem& item)
{
    // The quantity gets 14 - 2 - 1 = 11 mm, which stops it one short of the description.
    return {5,
            {text(margin, 0, quantity_text(item.quantity, 0)).width(description_at - margin - 1),
             text(description_at, 0, item.description), prices.amount(0, item.price), values.amount(0, item.value)}};
}

print::Band sum_line(double height, const char* caption, Decimal sum)
{
    return {height, {sum_captions.text(0, caption).bold(), values.amount(0, sum).bold()}};
}

// The header starts at 2 and is 31 high, so the body begins at 33; it ends at 141 and the footer
// follows at 142. The closing prints the sum of the printed items, the footer the document's
// stored total, under the same caption.
const NoteLayout plain_note{
    .form = {"Zolta:RptFAIJ", frame::progress_texts::english,
             "#REPORT,AT(0,33,76,108),PAPER(PAPER:USER,3031,11688)#DETAIL,AT(,,191,5)", strip(3031, 33, 108, 142)},
    .header =
        [](const FACJ& document) {
            // Company data are read when the header is built, which print_note does once per run.
            const Company company = read_company();
            return print::Band{
                31,
                {centred(1, company.name).bold(), centred(5, company.tax_number), centred(9, company.telephone, "s15"),
                 centred(13, company.address, "s60"), print::box(1, 18, 74, 11), text(margin, 20, "Pagare No :").bold(),
                 text(18, 20, document.FACTURA).bold(), text(margin, 24, "Fecha :"), text(18, 24, GLO.FEC_APERT, "d6."),
                 text(35, 24, "Caja :"), text(43, 24, GLO.NOMCAJA, "s20").width(31)}};
        },
    .member_heading =
        [](std::string_view member, std::string_view name) {
            return print::Band{9, captions(4, "Cantidad", "Art", "Vr/Uni", "SuBtot")}.add(
                {text(margin, 0, "Socio:").bold(), text(11, 0, member, "s10"), text(27, 0, name).width(47)});
        },
    .member_closing = [](Decimal sum) { return sum_line(7, "Total Items :", sum); },
    .closing = [](Decimal sum) { return sum_line(5, "Total Factura :", sum); },
    .footer = [](const FACJ& document) { return sum_line(6, "Total Factura :", document.TOTAL_FRA); },
    .exports_quantity_first = false,
};

// Here the header is 33 high, so the body begins at 35. This note has a line for the member's
// signature after the total and an empty footer.
const NoteLayout note_to_sign{
    .form = {"Zolta:RptFAIJt", frame::progress_texts::english,
             "#REPORT,AT(0,35,76,202),PAPER(PAPER:USER,8250,11688)#DETAIL,AT(,,190,5)", strip(8250, 35, 202)},
    .header =
        [](const FACJ& document) {
            return print::Band{33,
                               {centred(1, GLO.EMPRESA).bold(), centred(5, GLO.NIT, "s16"),
                                text(margin, 12, "Pagare No.").bold(), text(22, 12, document.FACTURA).bold(),
                                text(margin, 17, "FECHA :"), text(22, 17, GLO.FEC_APERT, "d6."),
                                text(margin, 22, "CAJA:"), text(22, 22, GLO.NOMCAJA, "s20"),
                                text(margin, 27, "CAJERO:"), text(22, 27, own::GLO.NOM_USUARIO)}};
        },
    .member_heading =
        [](std::string_view member, std::string_view name) {
            return print::Band{19, captions(14, "Cant.", "Articulo", "Vr/Unit", "Subtot")}.add(
                {text(margin, 1, "Socio:").bold(), text(14, 1, member), text(14, 5, name).width(60),
                 text(margin, 10, "Items de Factura").bold()});
        },
    .member_closing =
        [](Decimal sum) { return sum_line(7, "Total Items :", sum).add({print::rule(margin, 5, line_width)}); },
    .closing =
        [](Decimal sum) {
            // The height of 18 makes room for the signature rule at 17.
            return sum_line(18, "Total Factura :", sum).add({text(margin, 9, "Firma Socio"), print::rule(9, 17, 65)});
        },
    .footer = [](const FACJ&) { return print::Band{}; },
    .exports_quantity_first = true,
};

/// Only employers and third parties proper have their names on file.
Text<50> member_name(const FACJ& document, std::string_view member)
{
    // For other tables the name stays blank and no lookup is made; the member's number is printed
    // all the same.
    const bool is_on_file = document.TABLA == "E" || document.TABLA == "T";
    return is_on_file ? db::find_or_blank<PRO>(member).RAZONSOCIAL.str() : "";
}

void print_note(frame::Report& report, const NoteLayout& layout, const FACJ& document)
{
    report.header(layout.header(document));
    report.footer(layout.footer(document));

    // Groups are stretches of neighbouring rows, so the rows must come sorted by member. In any
    // other order a member would get several headings and sums.
    const std::vector<FAIJ> items = items_of(document, "IDTERCERO, ITEM_F");
    // Declared outside the loops so that the last item is still there for the export line.
    PrintedItem item;
    Decimal total;
    for (const auto of_member : print::groups(items, &FAIJ::IDTERCERO)) {
        // The distance from the first row is the number of rows already done: with groups of 3 and
        // 2, progress goes from 0 of 5 to 3 of 5.
        report.advance(of_member.data() - items.data(), items.size());
        const auto& member = of_member.front().IDTERCERO;
        const print::Band heading = layout.member_heading(member, member_name(document, member));
        // The 5 is the height of one item line, so a heading is not left alone at the foot of a
        // page: 9 + 5 for the plain note, 19 + 5 for the one to sign.
        report.keep_together(heading.height + 5);
        report.print(heading);

        Decimal sum;
        for (const FAIJ& row : of_member) {
            item = printed(row, "NO ENCONTRE concepto");
            report.print(line(item));
            sum += item.value;
        }
        report.print(layout.member_closing(sum));
        // The total adds up the members' sums and is independent of the document's stored total.
        total += sum;
    }
    if (!items.empty())
        report.print(layout.closing(total));

    using frame::export_whole;
    // Written even for a document without items, from the blank item.
    std::vector<Value> last{item.description, export_whole(item.quantity), export_whole(item.value),
                            export_whole(item.price)};
    // Turns description, quantity into quantity, description; the value and the price keep their
    // places.
    if (layout.exports_quantity_first)
        std::swap(last[0], last[1]);
    report.export_line(last);
}

void run_note(const NoteLayout& layout)
{
    // A local copy, so the whole run prints the same document even if the buffer changes
    // meanwhile.
    const FACJ document = dicta::buffer<FACJ>();
    run_paper(layout.form, [&](frame::Report& report) { print_note(report, layout, document); });
}

} // namespace
} // namespace zolta::documents

void zolta::RPTFAIJ() { documents::run_note(documents::plain_note); }

void zolta::RPTFAIJT() { documents::run_note(documents::note_to_sign); }
