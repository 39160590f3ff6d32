/*
 * Routes a finished report to its destination: write_files makes the export or the page images,
 * and print sends the pages to the printer or saves a PDF.
 */
#include "runtime/print/device.h"

#include "runtime/os/files.h"
#include "runtime/print/output.h"

namespace zolta::print {

std::string Device::write_files(const Document& document, const std::string& exported,
                                const std::string& geometry) const
{
    if (is_export())
        os::write_file(base + ".syt", exported);
    const std::string list = is_images() ? write_page_images(document, base, geometry) : "";
    return is_mail() ? list : "";
}

void Device::print(const Document& document) const
{
    if (is_printer())
        send_to_printer(document, destination, copies);
    else
        write_pdf(document, base.ends_with(".pdf") ? base : base + ".pdf");
}

// Line breaks inside a value become spaces, because a row must stay on one line.
std::string export_line(const std::vector<Value>& values)
{
    std::string line;
    for (const Value& value : values)
        line.append(clip(replaced(value.text(), "\n", " "))).append(",");
    return line + "\n";
}

} // namespace zolta::print
