// The run that the receipts of one document share: its payments, then its items, between a header and its totals.
#pragma once

#include "documents/receipts/lines.h"

namespace zolta::documents {

struct ReceiptLayout {
    frame::ReportForm form;
    PaymentWording wording;
    const char* missing_concept;
    int quantity_places = 2;

    /// `number` is the voucher number of the page's first payment, or else of the last one before it.
    print::Band (*header)(const FACJ& document, std::string_view number);
    print::Band (*payment_line)(const PrintedPayment& payment);
    print::Band (*footer)(const FACJ& document);
    std::vector<Value> (*export_line)(const PrintedPayment& last_payment, const PrintedItem& last_item);
};

/// Prints the stored document that the FACJ buffer names; where it gives only a number, all that have that number.
void print_receipt(const ReceiptLayout& layout);

/// A voucher number as Code 39 spells it; nothing for none.
std::string starred(std::string_view number);

/// The framed block that tells when, where and to whom a receipt was given.
struct Particulars {
    std::string date;
    const char* number_caption;
    std::string number;
    const char* party_caption;
};

std::vector<print::Item> particulars(const FACJ& document, const Particulars& texts);

} // namespace zolta::documents
