#pragma once

#include "runtime/print/document.h"
#include "runtime/values/values.h"

namespace zolta::print {

/// Where a report goes. Its functions throw `os::FileError`, or what the printer answers.
struct Device {
    std::string destination; // "Disco", "Archivo", "MetaFile", "Email" or a printer
    std::string base;        // path and name, without extension, of the files that it writes
    int copies = 1;

    bool is_pdf() const { return clip(destination) == "Disco"; }
    bool is_export() const { return alike(destination, "Archivo"); }
    bool is_mail() const { return alike(destination, "Email"); }
    bool is_images() const { return alike(destination, "MetaFile") || is_mail(); }
    bool is_printer() const { return !is_pdf() && !is_export() && !is_images(); }

    /// Writes what the destination gets whether or not the user prints: the `exported` lines, or the page images
    /// under the first line `geometry`. Returns the list of the images when they are to be mailed.
    std::string write_files(const Document& document, const std::string& exported, const std::string& geometry) const;

    /// On the printer, or for any other destination as a PDF.
    void print(const Document& document) const;
};

/// A line of an export file: each value followed by a comma.
std::string export_line(const std::vector<Value>& values);

} // namespace zolta::print
