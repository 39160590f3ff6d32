/*
 * Answers what the counter's screens ask about a document: whether it is open or may be edited,
 * whether its payments match its total, and what number comes next. Nothing is kept here, but the
 * desk, the company and the prefix pass through GLO.
 */
#include "counter/documents.h"

#include "frame/clock_key.h"
#include "frame/codes.h"
#include "lines/line_rules.h"
#include "platform/treno.h"
#include "runtime/ui/message.h"

namespace zolta::counter {

bool is_open(const FACJ& document) { return document.ESTADO == document_state::open && !is_annulled(document); }

bool is_editable(const FACJ& document, std::string_view mode)
{
    return mode == modification_mode ? !is_annulled(document) : is_open(document);
}

std::optional<FACJ> lock_open(const FACJ& document) { return lines::lock_in_state(document, document_state::open); }

bool check_paid_in_full(const FACJ& document, double paid)
{
    // Rounding comes first, so 999.8 paid against 1000.3 counts as paid in full.
    const double net = rounded(paid), total = rounded(document.TOTAL_FRA);
    const std::string payments = concat(
        "Valor Neto ", alike(document.CLASE_FAC, document_class::income) ? " del Ingreso" : " del Egreso", " ", net);
    // Paying too much is an error and too little a warning, yet both give false.
    if (net > total)
        ui::message(concat(payments, " Mayor que Valor en Factura ", total), "Error: Aplicando Pago", ui::Icon::error);
    if (net < total)
        ui::message(concat(payments, " Menor que Valor en Factura ", total), "Atención: Aplicando Pago",
                    ui::Icon::warning);
    return net == total;
}

bool is_percentage(std::string_view form) { return lines::is_percentage(db::find_or_blank<JFP>(GLO.CAJA, form)); }

bool has_series(const JTFJ& type) { return type.TIPO_CNS == "C"; }

Text<16> series_number(const JTFJ& type)
{
    // The prefix stays behind so that a message about a missing series can name it.
    GLO.PREFIJOCNS = type.PREFIJO;
    return treno::OGENGCSS(GLO.PREFIJOCNS);
}

Text<16> clock_number()
{
    db::lock<EPR>(GLO.CIAUSR); // until the document is stored, another workstation would find the same number free
    return frame::clock_key("", 16,
                            [](const std::string& number) { return db::exists("FACJ WHERE FACTURA = ?", number); });
}

} // namespace zolta::counter
