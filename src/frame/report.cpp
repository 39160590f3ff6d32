/*
 * Takes a report from the choice of device to its output. run_report checks the host and asks for
 * the device; ReportRun then lets the body fill a Report behind a progress window, and turns the
 * result into files, a preview and a print. The user's choices arrive in the shared HVK variables,
 * so ReportRun must be made after the choice and copies the device at once. A cancelled run leaves
 * the body by an exception.
 */
#include "frame/report.h"

#include <utility>

#include "frame/module.h"
#include "platform/hvklib.h"
#include "runtime/os/files.h"
#include "runtime/print/device.h"
#include "runtime/ui/message.h"

namespace zolta::frame {
namespace {

// Not derived from std::exception, so guarded lets it pass and a cancelled run is not reported as
// a failure.
struct Cancelled {};

/// The printer that a report was last sent to.
std::string current_printer;

print::Appearance chosen_appearance()
{
    print::Appearance appearance{.logo = os::read_file(HVK.LOGO).value_or(""), .landscape = HVK.LANDSCAPE};
    if (HVK.SLCFONT) {
        // The style is a weight with flags above it, and the colour is 0xBBGGRR.
        const int style = HVK.FONTSTYLE, colour = HVK.FONTCOLOR;
        appearance.typeface = HVK.TYPEFACE;
        // The size is at least 1. A style of 0x12BC has the weight 0x2BC, or 700, which passes the
        // limit of 600, and the 0x1000 flag set.
        appearance.font = {print::Face::sans, static_cast<float>(std::max(HVK.FONTSIZE, 1)), (style & 0x7FF) >= 600,
                           (style & 0x1000) != 0, (style & 0x2000) != 0};
        // Swaps the outer bytes and keeps the middle one: 0x112233 becomes 0x332211.
        appearance.colour = (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
    }
    return appearance;
}

bool choose_device(const Procedure& procedure)
{
    HVK.PROCESO = procedure.name();
    GLO.FECHA = today();
    GLO.HORA = now();
    // Cleared first, so that a change request left from earlier is not taken for a cancelled
    // choice. The exchange below clears it again for whoever comes next.
    dicta::request() = dicta::Request::none;
    hvklib::O_GETDEV();
    const bool cancelled = std::exchange(dicta::request(), dicta::Request::none) == dicta::Request::change;
    return !cancelled && !HVK.PROCESO.empty();
}

} // namespace

class ReportRun {
public:
    ReportRun(const ReportForm& form, const Procedure& procedure) : form_{form}, procedure_{procedure} {}

    bool run(const std::function<void(Report&)>& body)
    {
        if (device_.is_pdf())
            HVK.SAVPRINTER = current_printer;
        const auto rights = procedure_.check_access();
        if (!rights)
            return false;
        if (form_.writes && !rights->add) {
            ui::message(concat("El usuario ", HVK.USUARIO, " no tiene permiso para adicionar en ", form_.procedure),
                        "Acceso denegado", ui::Icon::warning);
            return false;
        }
        if (device_.is_export()) {
            device_.write_files({}, "", ""); // before the work, so that a wrong name costs nothing
            // Set for an export only; on other devices Report::export_line finds it empty and adds
            // nothing.
            report_.exported_.emplace();
        }

        const bool completed = compose(body);
        print::Document document = report_.finish();
        document.title = form_.procedure;
        // Also reached after a run that did not complete, but then nothing is mailed or shown.
        write_files(document, completed);
        if (completed)
            show(document);
        return completed;
    }

private:
    bool compose(const std::function<void(Report&)>& body)
    {
        ui::Controls buttons{ui::Spacer{}, ui::CloseButton{"?Progress:Cancel", form_.progress.cancel}};
        std::vector<std::string> ruled{"?Progress:Cancel"};
        if (form_.export_rows) { // there is nothing to export before the preview, so this one does nothing
            buttons.insert(buttons.begin() + 1, ui::Button{"?EvoExportar", "E&xportar", {}});
            ruled.insert(ruled.begin(), "?EvoExportar");
        }
        ui::Window progress{
            form_.progress.title,
            ui::Column{ui::Display{"", report_.subject_, "s40"},
                       ui::Row{ui::Progress{report_.percent_}.width(36),
                               ui::Display{"", [this] { return concat(report_.percent_, " %"); }}.width(5)},
                       ui::Row{buttons}}};
        progress.on_key("Alt+F11", [this] { procedure_.show_help(); });
        procedure_.apply_control_rules(progress, ruled, false);
        // Whether the run can be cancelled follows from the control rules, through the state they
        // left the button in.
        progress.on_cancel([&] { return progress["?Progress:Cancel"].is_usable(); });
        progress.open();
        // The window is local to this method, so Report::advance may be called only while the body
        // runs.
        report_.progress_ = &progress;

        try {
            // The run counts as not completed when the body marks the report as failed, or when
            // guarded has reported an exception.
            if (!guarded([&] { return body(report_), !report_.failed_; }, false))
                return false;
        } catch (const Cancelled&) {
            return false;
        }
        // An inconsistent report goes without its conclusion, but is still completed and shown.
        if (report_.conclusion_ && !report_.inconsistent_)
            report_.print(*report_.conclusion_);
        return true;
    }

    void write_files(const print::Document& document, bool completed) const
    {
        const int pages = static_cast<int>(document.pages.size());
        for (int page = 1; page <= pages; ++page)
            hvklib::CONTEOPAGINAS(print::page_image_name(device_.base, page), pages, page);

        const std::string mailed = device_.write_files(document, report_.exported_.value_or(""), form_.geometry);
        if (completed && !mailed.empty())
            hvklib::O_ENVIARMAIL(false, HVK.COMPANIA, "", "", "", mailed, form_.procedure, true, "");
    }

    void show(const print::Document& document) const
    {
        if (document.pages.empty())
            return ui::message("No hay registros para imprimir", "Reporte", ui::Icon::information);

        const int last_zoom = static_cast<int>(to_number(settings().fetch("Preview", "Zoom")));
        int zoom = last_zoom;
        std::vector<print::PreviewButton> buttons;
        if (form_.export_rows)
            buttons.push_back({"Exportacion", form_.export_rows});
        const bool wanted = print::preview(document, zoom, buttons);
        // The preview may change the zoom, and the setting is written only when it did.
        if (zoom != last_zoom)
            settings().update("Preview", "Zoom", concat(zoom));

        // Remembered only when the user wanted the print and it goes to a printer, because a later
        // PDF run hands this name to HVK.SAVPRINTER.
        if (wanted && device_.is_printer())
            current_printer = device_.destination;
        if (wanted)
            device_.print(document);
    }

    const ReportForm& form_;
    const Procedure& procedure_;
    const print::Device device_{HVK.DESTINO, HVK.TMPFILE, HVK.NCOPIAS}; // another report may change them meanwhile
    Report report_{form_.layout, chosen_appearance()};
};

void Report::advance(std::size_t done, std::size_t total, std::string_view subject)
{
    subject_ = subject;
    // The cast drops the fraction: 1 of 3 shows as 33.
    percent_ = static_cast<int>(100 * share(done, total));
    if (!progress_->attend())
        throw Cancelled{};
}

void Report::export_line(const std::vector<Value>& values)
{
    if (exported_)
        *exported_ += print::export_line(values);
}

std::string export_amount(const Value& amount) { return format(amount, "n015.2"); }

std::string export_whole(const Value& number) { return format(number, "n015"); }

bool run_report(const ReportForm& form, const std::function<void(Report&)>& body)
{
    // Comes before the check, so that what ready tells the host stays as this call's last error.
    const Entry entry{form.procedure};
    if (!ready(form.procedure, Needs::windows)) {
        dicta::response() = dicta::Response::cancelled;
        return false;
    }
    // Made outside the try block, so that its name is still in the status while the handlers below
    // report.
    const Procedure procedure{form.procedure};
    bool completed = false;
    try {
        // When the choice of device is cancelled no ReportRun is made, and completed stays false.
        completed = choose_device(procedure) && ReportRun{form, procedure}.run(body);
    } catch (const os::FileError& error) {
        ui::message(error.what(), form.procedure, ui::Icon::error);
    } catch (const std::exception& error) {
        errors().report(error);
    }
    dicta::response() = completed ? dicta::Response::completed : dicta::Response::cancelled;
    return completed;
}

} // namespace zolta::frame
