// How a tape shares a document out among those who paid it.
#pragma once

#include "platform/dicta.h"

namespace zolta::documents {

/// A payment of a form that the document's desk accepts.
struct TapePayment : FAF {
    std::optional<FPF> form;
    Text<40> prefix; // the series that numbers it
};

/// What a document holds, as a tape sorts it.
struct Bill {
    std::vector<TapePayment> payments; // by payer, then by form of payment
    std::vector<FAIJ> items, tips, taxes;
};

Bill read_bill(const FACJ& document);

/// What one payer paid under one numbering prefix, and that payment's share of the bill.
struct Ticket {
    struct Payment {
        Text<16> form;
        std::string description;
        double value = 0;
    };
    struct Item {
        std::string description;
        double quantity = 0, price = 0;
    };
    struct Tax {
        double rate = 0, value = 0;
    };

    TapePayment first;               // gives the ticket its payer, its number and its date
    Text<20> beneficiary{};          // for whom the items were, when not all for the payer
    std::vector<Payment> payments{}; // one for each form
    std::vector<Item> items{};
    std::vector<Tax> taxes{};
    double subtotal = 0, discount = 0, tip = 0;
    double paid = 0; // the subtotal, less the discount, with the tip and the taxes
};

std::vector<Ticket> tickets_of(const Bill& bill);

} // namespace zolta::documents
