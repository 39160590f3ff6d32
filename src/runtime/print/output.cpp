/*
 * Sends a document to a printer, a PDF or a set of page images. Printer and PDF share paint_pages,
 * which sets the paper size and draws each page through the painter; the images go through
 * metafile instead. Work with printers runs on the GUI thread and fills or reads the caller's
 * locals by reference.
 */
#include "runtime/print/output.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include "runtime/os/files.h"
#include "runtime/print/painter.h"
#include "runtime/ui/application.h"
#include "runtime/values/picture.h"

namespace zolta::print {
namespace {

bool paint_pages(const Document& document, QPagedPaintDevice& device)
{
    device.setPageSize(QPageSize{
        QSizeF{document.paper.width, document.paper.height} / 1000, QPageSize::Inch, {}, QPageSize::ExactMatch});
    device.setPageMargins({});

    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // Makes the painter's unit a thousandth of an inch: at 1200 dots per inch, one unit is 1.2
    // dots.
    painter.scale(device.logicalDpiX() / 1000.0, device.logicalDpiY() / 1000.0);
    const QImage logo = logo_of(document);
    for (const Page& page : document.pages) {
        // The device starts with a page open, so a new one is asked for before every page but the
        // first.
        if (&page != &document.pages.front() && !device.newPage())
            return false;
        paint(painter, document, page, logo);
    }
    return painter.end();
}

} // namespace

std::vector<std::string> printers()
{
    std::vector<std::string> names;
    ui::on_gui_thread([&] {
        const QString usual = QPrinterInfo::defaultPrinterName();
        // The default printer is inserted at the front and the others at the back, in the system's
        // order.
        for (const QString& name : QPrinterInfo::availablePrinterNames())
            names.insert(name == usual ? names.begin() : names.end(), name.toStdString());
    });
    return names;
}

void send_to_printer(const Document& document, const std::string& name, int copies)
{
    ui::on_gui_thread([&] {
        const QPrinterInfo known = QPrinterInfo::printerInfo(QString::fromStdString(name));
        QPrinter printer{known, QPrinter::HighResolution};
        printer.setDocName(QString::fromStdString(document.title));
        printer.setCopyCount(std::max(copies, 1));
        // Puts the origin at the edge of the paper instead of the printable area, as the marks are
        // measured from the page's corner.
        printer.setFullPage(true);
        // The order matters: an unknown printer gets no pages, and the state is read only after
        // painting.
        if (known.isNull() || !paint_pages(document, printer) || printer.printerState() == QPrinter::Error)
            throw std::runtime_error{"No se puede imprimir en " + name};
    });
}

void write_pdf(const Document& document, const std::string& path)
{
    // The PDF is made in memory first, so a failure while painting leaves a file already at the
    // path untouched.
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    QPdfWriter writer{&bytes};
    writer.setTitle(QString::fromStdString(document.title));
    writer.setCreator("ZOLTA");
    if (!paint_pages(document, writer))
        throw os::FileError{path};
    os::write_file(path, {bytes.data().data(), static_cast<std::size_t>(bytes.size())});
}

std::string page_image_name(const std::string& base, int number) { return base + format(number, "n03") + ".wmf"; }

std::string write_page_images(const Document& document, const std::string& base, const std::string& first_line)
{
    std::string list = first_line + "\n";
    int written = 0;
    for (const Page& page : document.pages) {
        // Blank pages get neither a file nor a number: if the second of three is blank, the third
        // becomes 002.
        if (page.empty())
            continue;
        const std::string name = page_image_name(base, ++written);
        os::write_file(name, metafile(document, page));
        list += name + "\n";
    }
    if (written == 0)
        return {};
    // Written after the images, so the list names only files that have been written.
    os::write_file(base + ".wsy", list);
    return base + ".wsy";
}

} // namespace zolta::print
