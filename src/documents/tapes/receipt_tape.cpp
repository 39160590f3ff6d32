// The receipt tape, which a member signs as a promissory note.
#include "documents/tapes/tape.h"
#include "zolta/zolta.h"

namespace zolta::documents {
namespace {

using print::text;

// Tape keeps a reference to this form, so it must outlive the tape; at namespace scope it does.
// The body repeats the AT of the paper text, and its width of 89 leaves room for the last column,
// which ends at 87.
const frame::ReportForm form{
    "Zolta:RptTirilla",
    frame::progress_texts::mixed,
    "#REPORT,AT(0,1,89,266),PAPER(PAPER:LETTER)#DETAIL,AT(,,,6)",
    {.unit = print::Unit::millimetres, .font = {print::Face::fixed, 8}, .body = {0, 1, 89, 266}}};

constexpr double small = 7;

// In each column the right edge comes first, then the width. Payments and unit values share the
// edge 63, so their figures line up under one another.
constexpr TapeColumns columns{.margin = 2,
                              .article = 16,
                              .payment = {63, 21, whole_units},
                              .unit_value = {63, 22, whole_units},
                              .amount = {87, 22, whole_units},
                              .captions = {54, 25},
                              .amount_caption = "SubTot.",
                              .points = small};

class ReceiptTape : public Tape {
public:
    ReceiptTape() : Tape{form, columns} {}

private:
    // The company lines stand at y 1 to 17, so the ticket's own lines start at 21. The number and
    // the annulment may be empty texts, and the layout stays the same without them.
    print::Band heading(const PrintedTicket& ticket) const override
    {
        return print::Band{42, company_lines(ticket.company)}.add({
            text(2, 21, ticket.caption),
            text(28, 21, ticket.number),
            text(62, 21, ticket.annulment),
            text(2, 25, "Fecha:").size(small),
            text(16, 25, ticket.first.FEC_APERT, "d6."),
            text(46, 25, "Caja:").size(small),
            text(55, 25, GLO.NOMCAJA, "s20").size(small),
            text(2, 29, "Socio:").size(small),
            text(16, 29, ticket.payer_name),
            text(2, 33, "Nit:").size(small),
            text(16, 33, ticket.first.IDTERCERO, "s16"),
            text(46, 33, "Cns :"),
            text(56, 33, zero_filled(document_.FACTURA, 8)),
            text(2, 37, "Beneficiario :"),
            text(28, 37, ticket.beneficiary_name),
        });
    }

    print::Band payment_line(const Ticket::Payment& payment) const override
    {
        // The added text starts 2 past the payment's edge of 63 and is 22 wide, so it ends at 65 +
        // 22 = 87, the edge of the amount column.
        return Tape::payment_line(payment).add({text(65, 0, document_.DESTINO, "s15").right(22)});
    }

    std::vector<print::Band> totals(const Ticket& ticket) const override
    {
        // These rows lead from the subtotal to the amount paid. With 110 paid, a discount of 10, a
        // tip of 5 and taxes of 15, the subtotal shown is 110 + 10 - 5 - 15 = 100.
        std::vector bands{print::Band{13, total(1, "Subtotal :", ticket.subtotal)}
                              .add(total(5, "Descuento :", ticket.discount))
                              .add(total(9, "Propina :", ticket.tip))};
        for (const Ticket::Tax& tax : ticket.taxes)
            bands.push_back(tax_line(tax));

        // The total stands at y 1, so the added captions start at 5. They carry no values.
        bands.push_back(
            grand_total(20, ticket).add({text(2, 5, "Propina:"), text(2, 10, "Firma:"), text(2, 15, "Socio Nro :")}));
        bands.push_back(
            {13,
             {text(2, 1, "Pagare el anterior valor. A la"), text(2, 5, "Corporación Hacienda Morvanta a su orden"),
              text(2, 9, "dentro de los 30 días siguientes")}});
        bands.push_back({6, {text(2, 1, "Recibo")}});
        return bands;
    }

    // The order of the values is the layout of the line, so a value can't be moved or dropped
    // alone. Without payments, items or taxes the rows come in blank, and the number of values
    // stays the same. The document number is filled to 15 digits here, but to 8 on paper.
    std::vector<Value> export_line(const PrintedTicket& ticket, const Ticket::Payment& payment,
                                   const Ticket::Item& item, const Ticket::Tax& tax) const override
    {
        const Company& company = ticket.company;
        // clang-format off
        return {company.name, company.tax_number, company.address, company.telephone, company.tax_regime,
                ticket.caption, ticket.number, 14, GLO.NOMCAJA, 16, format(ticket.first.FEC_APERT, "d6."),
                18, ticket.payer_name, 20, ticket.first.IDTERCERO, 22, zero_filled(document_.FACTURA, 15),
                24, ticket.beneficiary_name, ticket.annulment,
                payment.description, payment.value, document_.DESTINO,
                32, 33, 34, 35, figure(item.quantity), left(item.description, 40), item.price, item.price * item.quantity,
                42, ticket.subtotal, 44, 45, ticket.discount, 47, ticket.tip, 50, tax.rate, tax.value,
                54, ticket.paid, 56, 57, 58, 60, 61, 62, 64};
        // clang-format on
    }
};

} // namespace
} // namespace zolta::documents

void zolta::RPTTIRILLA(std::string_view mode) { documents::ReceiptTape{}.run(mode); }
