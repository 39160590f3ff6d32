// The run that both tapes share: a page for each ticket, from its heading to its total.
#pragma once

#include "documents/printing.h"
#include "documents/tapes/tickets.h"

namespace zolta::documents {

/// A ticket with all the words that go on it.
struct PrintedTicket : Ticket {
    Company company;
    std::string caption{}, number{}, annulment{};
    Text<25> payer_name{}, beneficiary_name{};
};

/// Where a tape's columns stand, in millimetres.
struct TapeColumns {
    double margin, article;
    print::AmountColumn payment, unit_value, amount;
    print::AmountColumn captions; // of the totals
    const char* amount_caption;
    double points; // of the payment and item lines
};

class Tape {
public:
    Tape(const frame::ReportForm& form, const TapeColumns& columns) : form_{form}, columns_{columns} {}
    virtual ~Tape() = default;

    /// Mode "R" heads the tickets as a pre-invoice.
    void run(std::string_view mode);

protected:
    /// What a tape reads besides the company and the bill.
    virtual void read_settings() {}

    virtual print::Band heading(const PrintedTicket& ticket) const = 0;
    virtual print::Band payment_line(const Ticket::Payment& payment) const;
    virtual std::vector<print::Band> totals(const Ticket& ticket) const = 0;

    /// The export has one line, of the last ticket's last payment, item and tax. A caption stands in it as its number.
    virtual std::vector<Value> export_line(const PrintedTicket& ticket, const Ticket::Payment& payment,
                                           const Ticket::Item& item, const Ticket::Tax& tax) const = 0;

    /// The five centred lines that open a ticket.
    std::vector<print::Item> company_lines(const Company& company) const;

    /// A caption, and its amount at the right edge.
    std::vector<print::Item> total(double y, const char* caption, double amount) const;
    print::Band tax_line(const Ticket::Tax& tax) const;
    print::Band grand_total(double height, const Ticket& ticket) const;

    /// A quantity or a rate as a tape shows it, with its fraction when it has one.
    static std::string figure(double number);

    const FACJ document_ = dicta::buffer<FACJ>();

private:
    PrintedTicket worded(const Ticket& ticket, const Company& company, bool is_pre_invoice) const;
    void print_ticket(frame::Report& report, const PrintedTicket& ticket) const;
    print::Band items_heading() const;
    print::Band item_line(const Ticket::Item& item) const;

    const frame::ReportForm& form_;
    const TapeColumns columns_;
};

} // namespace zolta::documents
