#pragma once

#include "platform/dicta.h"

namespace zolta::invoicing {

/// What the reports print of an item line.
struct SoldItem {
    Text<16> code;
    Text<250> description;
    double quantity = 0, price = 0;

    double value() const { return quantity * price; }
};

std::vector<SoldItem> sold_items(int document);

} // namespace zolta::invoicing
