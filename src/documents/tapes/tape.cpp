/*
 * Runs a tape from the bill in the database to the printed pages and one export line. The run
 * reads the company, the settings and the bill, has the bill divided into tickets, adds the words
 * to each ticket and prints it on its own page. A derived tape supplies the heading, the totals
 * and the export line, and builds them from the shared band helpers here. The helpers take their
 * positions from the tape's columns, so both tapes can use them with different layouts.
 */
#include "documents/tapes/tape.h"

#include "frame/codes.h"
#include "frame/party_name.h"
#include "frame/variables.h"

namespace zolta::documents {
namespace {

using print::text;

// Gives a blank row for an empty list, so the export line can be built when a ticket has no
// payments, items or taxes.
template <class T>
T last_of(const std::vector<T>& rows)
{
    return rows.empty() ? T{} : rows.back();
}

} // namespace

void Tape::run(std::string_view mode)
{
    run_paper(form_, [&](frame::Report& report) {
        const bool lists_items = frame::desk_number("Cdj:ImprimeItems", "Imprimir Items en la Tirilla") != 0;
        const Company company = read_company();
        // This hook runs before the bill is read and before any band is built, so a tape can rely
        // on its settings in its overrides.
        read_settings();

        const std::vector<Ticket> tickets = tickets_of(read_bill(document_));
        // Declared outside the loop because the export needs the last ticket after it. With no
        // tickets it still holds the company, and the rest of the line is blank.
        PrintedTicket printed{{}, company};
        for (std::size_t done = 0; const Ticket& ticket : tickets) {
            report.advance(done++, tickets.size());
            printed = worded(ticket, company, clip(mode) == "R");
            // Clearing the items drops their heading and lines from the page, and also leaves the
            // item of the export line blank. The totals don't change, since they were worked out
            // before.
            if (!lists_items)
                printed.items.clear();
            print_ticket(report, printed);
        }
        report.export_line(
            export_line(printed, last_of(printed.payments), last_of(printed.items), last_of(printed.taxes)));
    });
}

PrintedTicket Tape::worded(const Ticket& ticket, const Company& company, bool is_pre_invoice) const
{
    // The ticket's first payment alone decides the caption. Its form may be absent, so that is
    // tested before the kind is read.
    const bool on_credit = ticket.first.form && alike(ticket.first.form->TIPO_FP, payment_kind::commitment);
    const auto caption = on_credit ? "PAGARE No" : "FACTURA No";
    // A pre-invoice overrides both captions and shows no number, but an annulled document is still
    // marked.
    return {ticket,
            company,
            is_pre_invoice ? "PREFACTURA" : caption,
            is_pre_invoice ? "" : ticket.first.N_CBTE.str(),
            is_annulled(document_) ? "ANULADO" : "",
            frame::party_name(document_, ticket.first.IDTERCERO),
            frame::party_name(document_, ticket.beneficiary)};
}

void Tape::print_ticket(frame::Report& report, const PrintedTicket& ticket) const
{
    report.new_page();
    report.print(heading(ticket));
    for (const Ticket::Payment& payment : ticket.payments)
        report.print(payment_line(payment));
    if (!ticket.items.empty())
        report.print(items_heading());
    for (const Ticket::Item& item : ticket.items)
        report.print(item_line(item));
    for (const print::Band& band : totals(ticket))
        report.print(band);
}

std::vector<print::Item> Tape::company_lines(const Company& company) const
{
    // The centring width runs from the margin to the amount edge: with a margin of 2 and an edge
    // of 87 it is 85.
    const auto line = [this](double y, const Value& value, const Picture& picture) {
        return text(columns_.margin, y, value, picture).centred(columns_.amount.edge - columns_.margin);
    };
    return {line(1, company.name, "s60"), line(5, company.tax_number, "s20"), line(9, company.address, "s60"),
            line(13, company.telephone, "s40"), line(17, company.tax_regime, "s60")};
}

print::Band Tape::payment_line(const Ticket::Payment& payment) const
{
    return {4,
            {text(columns_.margin, 0, payment.description, "s25").size(columns_.points),
             columns_.payment.amount(0, payment.value).size(columns_.points)}};
}

print::Band Tape::items_heading() const
{
    return {4,
            {text(columns_.margin, 0, "Cant.").underlined(), text(columns_.article, 0, "Articulo").underlined(),
             columns_.unit_value.text(0, "Vr/Uni").underlined(),
             columns_.amount.text(0, columns_.amount_caption).underlined()}};
}

print::Band Tape::item_line(const Ticket::Item& item) const
{
    return {4,
            {text(columns_.margin, 0, figure(item.quantity)).size(columns_.points),
             text(columns_.article, 0, item.description, "s15").size(columns_.points),
             columns_.unit_value.amount(0, item.price), columns_.amount.amount(0, item.price * item.quantity)}};
}

std::vector<print::Item> Tape::total(double y, const char* caption, double amount) const
{
    return {columns_.captions.text(y, caption), columns_.amount.amount(y, amount)};
}

print::Band Tape::tax_line(const Ticket::Tax& tax) const
{
    return print::Band{5, total(0, "IVA :", tax.value)}.add(
        {text(columns_.captions.edge + 2, 0, figure(tax.rate) + "%")});
}

print::Band Tape::grand_total(double height, const Ticket& ticket) const
{
    // For an amount edge of 87 and a caption edge of 54 the width becomes 87 - 54 - 2 = 31. The
    // copy leaves the column of the other lines as it was.
    print::AmountColumn wide = columns_.amount; // its larger figures take the room of the rates too
    wide.width = wide.edge - columns_.captions.edge - 2;
    return {height, {columns_.captions.text(1, "TOTAL :").size(9), wide.amount(1, ticket.paid).size(9)}};
}

// Rounding to six decimals first removes the tails of binary arithmetic, so 0.30000000000000004 is
// shown as 0.3.
std::string Tape::figure(double number) { return shortest(rounded(number, 6)); }

} // namespace zolta::documents
