#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zolta::os {

/// A file that could not be written; `what()` names it for the user.
class FileError : public std::runtime_error {
public:
    explicit FileError(const std::string& path) : std::runtime_error{"No se puede escribir el archivo " + path} {}
};

/// `name` inside the user's own folder for settings, logs and reports (`~/.local/share/zolta`), which is made if need
/// be. An absolute path stays as it is.
std::string user_file(std::string_view name);

bool file_exists(const std::string& path);
std::optional<std::string> read_file(const std::string& path);

/// Both throw `FileError`.
void write_file(const std::string& path, std::string_view content);
void append_to_file(const std::string& path, std::string_view content);

enum class OpenResult { opened, file_not_found, path_not_found, access_denied, no_program };

/// Hands the file to the program that the desktop associates with it, without waiting for it.
OpenResult open_file(const std::string& path);

/// Values by section and name in an INI file. Writing answers whether the file now holds the value.
std::string read_setting(const std::string& path, std::string_view section, std::string_view name);
bool write_setting(const std::string& path, std::string_view section, std::string_view name, std::string_view value);

} // namespace zolta::os
