/*
 * Builds the heading from controls placed in thousandths of an inch: the logo on the left, a
 * centred column, and a block on the right measured back from the page's width. The paging choice
 * decides only what is added last.
 */
#include "frame/page_heading.h"

#include "platform/dicta.h"

namespace zolta::frame {

print::Band page_heading(std::string_view title, std::string_view procedure, double width, Paging paging)
{
    using print::text;
    constexpr double margin = 1250; // of the logo on the left, and of the page's own data on the right
    // At a width of 8000 the centred texts get 5500 between the margins, the labels start at 6870
    // and the values at 7380.
    const double middle = width - 2 * margin, labels = width - 1130, values = width - 620;
    print::Band heading{700,
                        {print::logo(0, 0, 1150, 480),
                         text(margin, 0, GLO.EMPRESA, "s70").centred(middle).size(12).bold(),
                         text(margin, 240, title).centred(middle).size(10).bold(),

                         text(labels, 185, "Fecha :").size(8), text(values, 185, GLO.FECHA, "d6.").size(8),
                         text(labels, 340, "Hora :").size(8), text(values, 340, GLO.HORA, "t4.").size(8),

                         text(0, 520, "Sistema - Tamberon").size(7),
                         text(margin, 520, concat("Ref - ", procedure)).centred(middle).size(7),
                         text(labels, 520, GLO.USUARIO, "s12").size(7)}};
    if (paging == Paging::number_of_total)
        return heading.add({print::page_of_pages(labels, 30, "Pagina xxxxx de xxxxx").size(8)});
    return heading.add({text(labels, 30, "Pagina : ").size(8), print::page_number(values, 30).size(8)});
}

} // namespace zolta::frame
