#pragma once

#include <functional>

#include "runtime/print/document.h"

namespace zolta::print {

/// The printers that the system knows, its default one first.
std::vector<std::string> printers();

/// Throws when the printer does not take the pages.
void send_to_printer(const Document& document, const std::string& printer, int copies);

/// Throws `os::FileError`.
void write_pdf(const Document& document, const std::string& path);

/// A page as a placeable Windows metafile.
std::string metafile(const Document& document, const Page& page);

/// Writes the pages as `base`001.wmf, `base`002.wmf ... and their list, headed by `first_line`, as `base`.wsy.
/// Returns the list's name; with no page it writes nothing and returns none. Throws `os::FileError`.
std::string write_page_images(const Document& document, const std::string& base, const std::string& first_line);

/// The name of the image of page `number`, from 1.
std::string page_image_name(const std::string& base, int number);

/// A button of the report's own on its preview.
struct PreviewButton {
    std::string text;
    std::function<void()> action;
};

/// Shows the pages, and tells whether the user wants them printed. `zoom` is a percentage, or 0 to fit the width.
bool preview(const Document& document, int& zoom, const std::vector<PreviewButton>& buttons = {});

} // namespace zolta::print
