// Which paper a document is printed on, for the counter and for the reprint window.
#pragma once

#include "platform/dicta.h"

namespace zolta::documents {

/// The print format of the last of the document's payments whose form of payment is on file; empty without one.
std::string print_format_of(const FACJ& document);
/// The query of it, to be read with others.
db::Sql print_format_statement(const FACJ& document);

/// Whether the print format names one of the two tapes.
bool is_tape(std::string_view format);

/// A tape that is printed for the customer to check is headed as a pre-invoice.
enum class Issue { final, pre_invoice };

/// Prints on the module's own papers: an income document on the tape that `format` names, or else as a cash receipt,
/// and any other as an expense voucher. Leaves `document` in its buffer, and tells whether the report ran to its end.
bool print_on_paper(const FACJ& document, std::string_view format, Issue issue = Issue::final);

/// Whether the installation prints its receipts through template libraries instead.
bool uses_templates();

/// The template libraries, each named by a print format. A window keeps one of these for its life, because the
/// message for a missing library quotes the result of the window's last call.
class ReceiptTemplates {
public:
    /// Hands the documents `first` to `last` to the library, in GLO.STRING and with `mode` in GLO.STRING99. False, once
    /// the user has been told, when it could not be run.
    bool run(std::string_view format, int first, int last, std::string_view mode);

private:
    int last_result_ = 0;
};

/// Prints one document as the counter does: an income document through its template where the installation uses them,
/// otherwise on paper. A template that is not registered prints nothing and counts as printed. Throws `db::Error`.
bool print_at_counter(const FACJ& document, std::string_view format, Issue issue, ReceiptTemplates& templates);

} // namespace zolta::documents
