// The payments and items of a document as the receipts and the invoice print them, in thousandths of an inch.
#pragma once

#include "documents/printing.h"

namespace zolta::documents {

inline constexpr print::Size receipt_paper{8500, 7000};

/// The edges of a receipt's frame.
inline constexpr double left_edge = 83, right_edge = 6010;

/// The items' quantities stand under the payments, and the totals under the items' values.
inline constexpr print::AmountColumn payments_column{2900, 950}, prices_column{4500, 950},
    values_column{right_edge, 950};

struct PrintedPayment {
    Text<20> description{};
    Decimal value{};
    bool has_captions = false; // a cheque's bank data are named
    Text<2> bank{}, branch{};
    Text<15> account{};
    Text<16> cheque{}, number{};

    const char* caption(const char* text) const { return has_captions ? text : ""; }
};

/// How one paper words a payment.
struct PaymentWording {
    const char* before_invoice; // what joins the description to the payment's invoice number; null leaves that out
    bool (*is_cheque)(const FPF& form);
    std::size_t account_width = 10;
};

bool is_cheque_in_any_case(const FPF& form);

PrintedPayment printed(const FAF& payment, const PaymentWording& wording);

struct PrintedItem {
    Text<20> description{};
    double quantity = 0;
    Decimal price{}, value{};
};

/// With the description that the line carries.
PrintedItem printed(const FAIJ& item);

/// A concept with its description on file, or with `missing` when it is not there.
PrintedItem printed(const FAIJ& item, std::string_view missing);

Decimal balance_of(const FACJ& document);

print::Band payment_line(const PrintedPayment& payment);

std::vector<print::Item> item_captions(double y, const char* first = "CONCEPTO");
print::Band items_heading(const char* first = "CONCEPTO");
print::Band item_line(const PrintedItem& item, double height = 250, int quantity_places = 2);

/// "Formas de Pago" between two rules.
std::vector<print::Item> payments_caption(double y);

/// A bold caption, and its amount at the right edge.
std::vector<print::Item> total_line(double y, const char* caption, const Value& value);

/// The total, the paid value and the balance, beside three places to sign.
print::Band closing(const FACJ& document, const char* total_caption, const char* paid_caption, std::string_view author);

/// The export line of a document, which has its last payment and its last item. The four captions of the items stand
/// in it as their numbers, from `first_caption`.
std::vector<Value> export_line(const PrintedPayment& payment, int first_caption, const PrintedItem& item);

} // namespace zolta::documents
