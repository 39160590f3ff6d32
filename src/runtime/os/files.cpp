#include "runtime/os/files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#include "runtime/values/values.h"

namespace zolta::os {
namespace {

namespace fs = std::filesystem;

void write(const std::string& path, std::string_view content, std::ios::openmode mode)
{
    std::ofstream file{path, std::ios::binary | mode};
    file << content;
    file.close();
    if (!file)
        throw FileError{path};
}

bool has_program_for(const QFileInfo& file)
{
    QProcess query;
    query.start("xdg-mime", {"query", "default", QMimeDatabase{}.mimeTypeForFile(file).name()});
    return query.waitForFinished(3000) && !query.readAllStandardOutput().trimmed().isEmpty();
}

QString setting_key(std::string_view section, std::string_view name)
{
    return QString::fromStdString(concat(section, "/", name));
}

} // namespace

std::string user_file(std::string_view name)
{
    const fs::path folder =
        fs::path{QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString()} / "zolta";
    std::error_code ignored; // writing the file will tell
    fs::create_directories(folder, ignored);
    return folder / name;
}

bool file_exists(const std::string& path)
{
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

std::optional<std::string> read_file(const std::string& path)
{
    std::ifstream file{path, std::ios::binary};
    if (!file || !file_exists(path))
        return std::nullopt;
    std::ostringstream content;
    content << file.rdbuf();
    return std::move(content).str();
}

void write_file(const std::string& path, std::string_view content) { write(path, content, std::ios::trunc); }

void append_to_file(const std::string& path, std::string_view content) { write(path, content, std::ios::app); }

OpenResult open_file(const std::string& path)
{
    const QFileInfo file{QString::fromStdString(path)};
    if (!file.exists())
        return QFileInfo::exists(file.path()) ? OpenResult::file_not_found : OpenResult::path_not_found;
    if (!file.isReadable())
        return OpenResult::access_denied;
    const bool opened = has_program_for(file) && QProcess::startDetached("xdg-open", {file.absoluteFilePath()});
    return opened ? OpenResult::opened : OpenResult::no_program;
}

std::string read_setting(const std::string& path, std::string_view section, std::string_view name)
{
    const QSettings settings{QString::fromStdString(path), QSettings::IniFormat};
    return settings.value(setting_key(section, name)).toString().toStdString();
}

bool write_setting(const std::string& path, std::string_view section, std::string_view name, std::string_view value)
{
    QSettings settings{QString::fromStdString(path), QSettings::IniFormat};
    settings.setValue(setting_key(section, name), QString::fromStdString(std::string{value}));
    // Another QSettings of the process would read the value from memory even when the file refused it.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace zolta::os
