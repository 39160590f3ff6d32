// What the control report and the item report share: payments in groups, each with the items of its document.
#pragma once

#include "frame/report.h"
#include "invoicing/sold_items.h"

namespace zolta::invoicing {

/// A payment to print, under the third party or requester that heads its group.
struct ListingEntry {
    Text<20> group;
    Text<60> group_name;
    int payment = 0; // FAF.CNSFAF
    Text<16> number; // by which the report knows it
};

/// A payment as it is printed.
struct PaymentLine {
    int document = 0;
    Text<20> third_party; // the document's
    Text<4> desk;
    Text<36> desk_name;
    Text<16> number;
    Text<16> form;
    Text<20> form_name;
    double value = 0;
    double discount = 0; // the percentages that its payer has on the document from GLO.F_I to GLO.F_F
};

/// The width of a listing's pages, for their heading.
inline constexpr double listing_width = 7850;

frame::ReportForm listing_form(std::string procedure);

/// Prints the entries in their order, each group closed with the sum of its payments. `printed` hears of every item.
void print_listing(frame::Report& report, const std::vector<ListingEntry>& entries,
                   const std::function<void(const PaymentLine&, const SoldItem&)>& printed = {});

} // namespace zolta::invoicing
