#pragma once

#include "runtime/print/band.h"

namespace zolta::frame {

enum class Paging { number, number_of_total };

/// The top of each page of the accounting and control reports: logo, company, title, "Sistema - Tamberon", the
/// reference of `procedure`, the user, and the page number, date and time. It is 700 thousandths of an inch high and
/// fills `width`; a report raises its height and adds its column titles below.
print::Band page_heading(std::string_view title, std::string_view procedure, double width,
                         Paging paging = Paging::number);

} // namespace zolta::frame
