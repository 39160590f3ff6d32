/*
 * Chooses the paper for a document and runs it. The format comes from the form of its latest
 * payment. print_at_counter() sends an income document to a template library where those are in
 * use, and otherwise leaves it to print_on_paper(), which picks one of the module's reports. Both
 * ways hand over their data through globals, which must be set before the call.
 */
#include "documents/papers.h"

#include "frame/codes.h"
#include "frame/variables.h"
#include "runtime/os/files.h"
#include "runtime/os/library.h"
#include "runtime/ui/message.h"
#include "zolta/zolta.h"

namespace zolta::documents {
namespace {

constexpr auto receipt_tape = "FACFZ", invoice_tape = "FACTR";

} // namespace

db::Sql print_format_statement(const FACJ& document)
{
    return {"SELECT FPF.FORMATO FROM FAF JOIN FPF ON FPF.FORMAPAGO = FAF.FORMAPAGO "
            "WHERE FAF.CNSFACJ = ? ORDER BY FAF.CNSFAF DESC LIMIT 1",
            document.CNSFACJ};
}

std::string print_format_of(const FACJ& document) { return db::value<std::string>(print_format_statement(document)); }

bool is_tape(std::string_view format) { return alike(format, receipt_tape) || alike(format, invoice_tape); }

bool print_on_paper(const FACJ& document, std::string_view format, Issue issue)
{
    const auto mode = issue == Issue::pre_invoice ? "R" : "";
    // The reports take no document as an argument, so the buffer has to hold it before one of them
    // starts.
    dicta::buffer<FACJ>() = document;
    if (!alike(document.CLASE_FAC, document_class::income))
        zolta::CAJ640R();
    else if (alike(format, receipt_tape))
        zolta::RPTTIRILLA(mode);
    else if (alike(format, invoice_tape))
        zolta::RPTTIRILLAMN(mode);
    else
        zolta::CAJ630R();
    return dicta::completed();
}

bool uses_templates() { return frame::system_number("PltRecibo", "Formato Recibo de Caja", "0") != 0; }

bool ReceiptTemplates::run(std::string_view format, int first, int last, std::string_view mode)
{
    constexpr auto extension = ".Dll";
    constexpr int called = 0, not_callable = -1;

    GLO.STRING = concat(first, "|", last);
    GLO.STRING99 = mode;
    // A format "abc" is tried as "abc" and then as "ABC". A missing file leaves last_result_ as it
    // was, while a library that cannot be run sets it to -1 and lets the next name have its turn.
    for (const std::string& name : {std::string{clip(format)}, upper(clip(format))}) {
        if (!os::file_exists(concat(clip(GLO.PATHDLL), name, extension)))
            continue;
        last_result_ = os::call_library(GLO.PATHDLL, name, extension) ? called : not_callable;
        if (last_result_ == called)
            return true;
    }
    ui::message(concat("Error de Ejecución del DLL : ", last_result_, clip(GLO.PATHDLL), clip(format), extension),
                "! Revise No encontrado", ui::Icon::error);
    return false;
}

bool print_at_counter(const FACJ& document, std::string_view format, Issue issue, ReceiptTemplates& templates)
{
    if (!alike(document.CLASE_FAC, document_class::income) || !uses_templates())
        return print_on_paper(document, format, issue);

    dicta::buffer<FACJ>() = document;
    // The test comes first, so an unregistered format never reaches run(). The temporary PLT turns
    // the format into the type of the key.
    return !db::find<PLT>(PLT{.PLANTILLA = format}.PLANTILLA) ||
           templates.run(format, document.CNSFACJ, document.CNSFACJ, "0");
}

} // namespace zolta::documents
