/*
 * Writes a report as a mail message file and opens it with the system's mail program, from which
 * the user can send it. The attachments are the named file itself or, for a page list, the files
 * it names.
 */
#include <filesystem>
#include <sstream>

#include "platform/hvklib.h"
#include "runtime/os/files.h"
#include "runtime/os/mail.h"
#include "runtime/ui/message.h"

namespace zolta::hvklib {
namespace {

/// A page list names a file on each line after its first.
std::vector<std::string> pages_in(const std::string& page_list)
{
    const auto content = os::read_file(page_list);
    // Thrown while the message is still being put together, so no .eml is written for a list that
    // can't be read.
    if (!content)
        throw os::FileError{page_list};
    std::istringstream lines{*content};
    std::vector<std::string> names;
    // The heading is known by its #REPORT mark and not by its position.
    for (std::string line; std::getline(lines, line);)
        if (!line.starts_with("#REPORT"))
            names.push_back(line);
    return names;
}

} // namespace

void O_ENVIARMAIL(bool, std::string_view company, std::string_view to, std::string_view copy_to, std::string_view text,
                  std::string_view page_list, std::string_view subject, bool is_page_list, std::string_view)
{
    const std::string attachment{page_list};
    // The message lies beside the report: informe.pdf gives informe.eml in the same folder.
    const std::string path = std::filesystem::path{attachment}.replace_extension(".eml");
    os::write_mail(path, {.to = std::string{to},
                          .copy_to = std::string{copy_to},
                          .subject = concat(subject, " - ", company),
                          .text = std::string{text},
                          .attachments = is_page_list ? pages_in(attachment) : std::vector{attachment}});
    // The message is already on disk by now, so a failed opening only needs to tell where it is.
    if (os::open_file(path) != os::OpenResult::opened)
        ui::message("No hay un programa de correo. El mensaje quedó en|" + path, "Email", ui::Icon::information);
}

} // namespace zolta::hvklib
