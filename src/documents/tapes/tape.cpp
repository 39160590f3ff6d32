#include "documents/tapes/tape.h"

#include "frame/codes.h"
#include "frame/variables.h"

namespace documents {
namespace {

using print::text;

constexpr double amount_width = 16;

print::Item ending_at(double edge, double y, const Value& value, const Picture& picture = "n-15")
{
    return text(edge - amount_width, y, value, picture).right(amount_width);
}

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
        read_settings();

        const std::vector<Ticket> tickets = tickets_of(read_bill(document_));
        PrintedTicket printed{{}, company};
        for (std::size_t done = 0; const Ticket& ticket : tickets) {
            report.advance(done++, tickets.size());
            printed = worded(ticket, company, clip(mode) == "R");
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
    const bool on_credit = ticket.first.form && alike(ticket.first.form->TIPO_FP, payment_kind::commitment);
    const auto caption = on_credit ? "PAGARE No" : "FACTURA No";
    return {ticket,
            company,
            is_pre_invoice ? "PREFACTURA" : caption,
            is_pre_invoice ? "" : ticket.first.N_CBTE.str(),
            document_.ANULADO == annulled_mark ? "ANULADO" : "",
            party_name(document_, ticket.first.IDTERCERO),
            party_name(document_, ticket.beneficiary)};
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
    const auto line = [this](double y, const Value& value, const Picture& picture) {
        return text(columns_.margin, y, value, picture).centred(columns_.amount - columns_.margin);
    };
    return {line(1, company.name, "s60"), line(5, company.tax_number, "s20"), line(9, company.address, "s60"),
            line(13, company.telephone, "s40"), line(17, company.tax_regime, "s60")};
}

print::Band Tape::payment_line(const Ticket::Payment& payment) const
{
    return {4,
            {text(columns_.margin, 0, payment.description, "s25").size(columns_.points),
             ending_at(columns_.payment, 0, payment.value).size(columns_.points)}};
}

print::Band Tape::items_heading() const
{
    return {4,
            {text(columns_.margin, 0, "Cant.").underlined(), text(columns_.article, 0, "Articulo").underlined(),
             ending_at(columns_.unit_value, 0, "Vr/Uni", {}).underlined(),
             ending_at(columns_.amount, 0, columns_.amount_caption, {}).underlined()}};
}

print::Band Tape::item_line(const Ticket::Item& item) const
{
    return {4,
            {text(columns_.margin, 0, quantity_of(item)).size(columns_.points),
             text(columns_.article, 0, item.description, "s15").size(columns_.points),
             ending_at(columns_.unit_value, 0, item.price), ending_at(columns_.amount, 0, item.price * item.quantity)}};
}

std::vector<print::Item> Tape::total(double caption_end, double y, const char* caption, double amount) const
{
    return {text(caption_end - 25, y, caption).right(25), ending_at(columns_.amount, y, amount)};
}

print::Band Tape::tax_line(double caption_end, const Ticket::Tax& tax) const
{
    return print::Band{5, total(caption_end, 0, "IVA :", tax.value)}.add(
        {text(caption_end + 2, 0, format(tax.rate, "n3") + "%")});
}

print::Band Tape::grand_total(double caption_end, double height, const Ticket& ticket) const
{
    print::Band band{height};
    for (const print::Item& item : total(caption_end, 1, "TOTAL :", ticket.paid))
        band.add({item.size(9)});
    return band;
}

std::string Tape::quantity_of(const Ticket::Item& item) { return shortest(rounded(item.quantity, 6)); }

} // namespace documents
