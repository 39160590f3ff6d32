#pragma once

#include "frame/procedure.h"
#include "runtime/print/composer.h"
#include "runtime/print/output.h"

namespace zolta::frame {

/// The title of a report's progress window and the text of its cancel button.
struct ProgressTexts {
    const char* title;
    const char* cancel;
};

namespace progress_texts {
inline constexpr ProgressTexts english{"Report Progress...", "Cancel"};
inline constexpr ProgressTexts mixed{"Generando Reporte...", "Cancel"};
inline constexpr ProgressTexts spanish{"Generando Reporte ...", "Cancelar"};
} // namespace progress_texts

/// What tells one report from another, apart from its contents.
struct ReportForm {
    std::string procedure;
    ProgressTexts progress;
    std::string geometry; // the first line of its page list
    print::Layout layout;
    /// For a report that can be exported from its preview: what the button "Exportacion" does there.
    std::function<void()> export_rows{};
    /// For a report that writes business rows: the user needs the right to add in it, beside the right to run it.
    bool writes = false;
};

/// A running report: its pages, its progress window and its export file.
class Report : public print::Composer {
public:
    /// Shows how far the work is. When the user has cancelled it does not return: the body is left by an exception
    /// that is no `std::exception`. `subject` names what it is working on.
    void advance(std::size_t done, std::size_t total, std::string_view subject = {});

    /// For the destination "Archivo", adds a line of these values, each followed by a comma.
    void export_line(const std::vector<Value>& values);

    /// Makes the answer "not completed", for a failure that the body has already shown. No preview follows.
    void fail() { failed_ = true; }

    /// For a report that checks as it goes: unless `found_inconsistency` was called, a run that reaches its end closes
    /// with `band`, which shows `all_clear`.
    void conclude_with(print::Band band) { conclusion_ = std::move(band); }
    void found_inconsistency() { inconsistent_ = true; }
    static constexpr auto all_clear = " No hay inconsistencias";

private:
    friend class ReportRun;
    using Composer::Composer;

    ui::Window* progress_ = nullptr;
    int percent_ = 0;
    std::string subject_;
    std::optional<std::string> exported_; // the lines, for the destination "Archivo"
    std::optional<print::Band> conclusion_;
    bool failed_ = false, inconsistent_ = false;
};

/// An amount and a whole number as export lines carry them.
std::string export_amount(const Value& amount);
std::string export_whole(const Value& number);

/// Runs a report: the choice of device, the access check with the rights that the report needs, `body` once under a
/// progress window, the output files, and the preview from which the user prints. It does not throw. The response code,
/// like the result, says completed when the body ran to its end and nothing failed.
bool run_report(const ReportForm& form, const std::function<void(Report&)>& body);

} // namespace zolta::frame
