// What all the printed documents share.
#pragma once

#include "frame/report.h"
#include "runtime/print/amount_column.h"

namespace zolta::documents {

/// Runs a report that answers a refused statement with the driver's message alone.
void run_paper(const frame::ReportForm& form, const std::function<void(frame::Report&)>& body);

/// Visits every document in the order of their numbers, and shows the report's progress.
void for_each_document(frame::Report& report, const std::function<void(const FACJ&)>& visit);

/// The company as the heading of a tape names it.
struct Company {
    Text<100> name;
    Text<50> tax_number;
    Text<100> tax_regime, address;
    Text<40> telephone;
};

Company read_company();

/// The payments that the document took at its own desk, in the order of these columns.
std::vector<FAF> payments_of(const FACJ& document, std::string_view order = "CNSFAF");

std::vector<FAIJ> items_of(const FACJ& document, std::string_view order = "ITEM_F");

/// A document or voucher number with leading zeros up to `digits`. One that is not all digits stays as it is.
std::string zero_filled(std::string_view number, std::size_t digits);

/// A quantity with `places` decimals, or as many more as its fraction needs.
std::string quantity_text(double quantity, int places);

/// The picture of the amounts on a tape or a strip.
inline constexpr auto whole_units = "n-21";

inline constexpr auto unknown_form_of_payment = "Tipo de Pago NO Definido";

} // namespace zolta::documents
