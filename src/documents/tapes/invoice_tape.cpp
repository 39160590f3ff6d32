// The tape as a sales invoice, under the tax office's invoicing resolution.
#include "documents/tapes/tape.h"
#include "frame/variables.h"
#include "zolta/zolta.h"

namespace zolta::documents {
namespace {

using print::text;

// The page list declares an area longer than the sheet; the body ends where the sheet does.
const frame::ReportForm form{
    "Zolta:RptTirillaMN",
    frame::progress_texts::mixed,
    "#REPORT,AT(2,2,117,300),PAPER(PAPER:LETTER)#DETAIL,AT(,,,6)",
    {.unit = print::Unit::millimetres, .font = {print::Face::fixed, 6}, .body = {2, 2, 117, 272}}};

// The columns fit together by their right edges: amounts end at 63 and are 15 wide, so they begin
// at 48, just after the unit values end at 47. Captions ending at 28 with a width of 24 begin at
// the margin of 4.
constexpr TapeColumns columns{.margin = 4,
                              .article = 13,
                              .payment = {63, 20, whole_units},
                              .unit_value = {47, 14, whole_units},
                              .amount = {63, 15, whole_units},
                              .captions = {28, 24},
                              .amount_caption = "SubTot",
                              .points = 6};

// Fills in what a sales invoice adds to the shared tape: the numbering settings, the heading, the
// totals and the export line. The settings must be read before the heading or the export line is
// built, since both only read the fields.
class InvoiceTape : public Tape {
public:
    InvoiceTape() : Tape{form, columns} {}

private:
    void read_settings() override
    {
        // The four settings are kept in fields, so the heading and the export line show the same
        // values.
        resolution_ = frame::system_text("Fct:Resolucion", "Numero de Resolucion Factura", "", true);
        resolution_date_ = frame::system_text("Fct:Fecha_Res", "Fecha de Resolucion Factura", "", true);
        first_number_ = frame::system_text("Fct:Num_Desde", "Numeracion de la Factura Desde", "0000001", true);
        last_number_ = frame::system_text("Fct:Num_Hasta", "Numeracion de la Factura Hasta", "1000000", true);
    }

    print::Band heading(const PrintedTicket& ticket) const override
    {
        // The shared company lines come first and the invoice's own rows are added below them. The
        // last row is at 61, within the height of 67.
        print::Band band{67, company_lines(ticket.company)};
        band.add({text(43, 21, ticket.annulment), text(4, 26, resolution_, "s35"), text(4, 34, first_number_),
                  text(34, 34, last_number_)});
        // Captions start at 4 and values at 17, which leaves 13 mm for a caption.
        const auto line = [&](double y, const char* caption, const Value& value, const Picture& picture = {}) {
            band.add({text(4, y, caption), text(17, y, value, picture)});
        };
        line(30, "Del :", resolution_date_);
        line(41, "Fecha:", ticket.first.FEC_APERT, "d6.");
        line(45, "Cliente:", ticket.payer_name);
        line(49, "Nit:", ticket.first.IDTERCERO, "s16");
        // Filled to 8 digits on paper, so 120 reads 00000120; the export line fills the same
        // number to 15.
        line(53, "Factura:", zero_filled(document_.FACTURA, 8));
        line(57, "Caja:", GLO.NOMCAJA, "s20");
        line(61, "Usuario:", GLO.USUARIO, "s20");
        return band;
    }

    /// The tip is part of the total, and has no line of its own.
    std::vector<print::Band> totals(const Ticket& ticket) const override
    {
        std::vector<print::Band> bands{{7, total(2, "Subtotal :", ticket.subtotal)}};
        // A discount of zero gets no line and the bands below move up. The export line carries the
        // discount in either case.
        if (ticket.discount > 0)
            bands.push_back({5, total(0, "Descuento :", ticket.discount)});
        // Every tax gets its own line here, whereas the export line takes the single tax passed to
        // it.
        for (const Ticket::Tax& tax : ticket.taxes)
            bands.push_back(tax_line(tax));
        bands.push_back(grand_total(6, ticket));
        return bands;
    }

    std::vector<Value> export_line(const PrintedTicket& ticket, const Ticket::Payment& payment,
                                   const Ticket::Item& item, const Ticket::Tax& tax) const override
    {
        // Readers of this list depend on position, so the bare integers must keep their places.
        // The item's amount is worked out here as price times quantity: 2500 times 3 gives 7500.
        const Company& company = ticket.company;
        // clang-format off
        return {company.name, company.tax_number, company.address, company.telephone, company.tax_regime,
                ticket.caption, ticket.number, ticket.annulment,
                resolution_, 16, resolution_date_, first_number_, last_number_,
                20, format(ticket.first.FEC_APERT, "d6."), 22, ticket.payer_name, GLO.NOMCAJA, 25, GLO.USUARIO,
                27, ticket.first.IDTERCERO, 29, zero_filled(document_.FACTURA, 15),
                31, payment.description, payment.value,
                36, 37, 38, 39, figure(item.quantity), left(item.description, 40), item.price, item.price * item.quantity,
                46, ticket.subtotal, 49, ticket.discount, 52, tax.rate, tax.value, 56, ticket.paid, 59};
        // clang-format on
    }

    // Blank until read_settings fills them. The heading prints at most 35 characters of the
    // resolution, while the export line has the whole field.
    Text<40> resolution_;
    Text<20> resolution_date_, first_number_, last_number_;
};

} // namespace
} // namespace zolta::documents

// Each call builds a new tape, so no settings carry over from an earlier run. The temporary lives
// until run returns.
void zolta::RPTTIRILLAMN(std::string_view mode) { documents::InvoiceTape{}.run(mode); }
