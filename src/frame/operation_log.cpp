#include "frame/operation_log.h"

#include <filesystem>
#include <utility>

#include <unistd.h>

#include "frame/module.h"
#include "runtime/os/files.h"
#include "runtime/ui/message.h"
#include "runtime/values/picture.h"

namespace zolta::frame {
namespace {

constexpr std::size_t longest_line = 1500;

thread_local OperationLog* innermost = nullptr;

/// A run has ended inside a transaction, and its lines must last until they have been shown.
thread_local bool waiting_to_show = false;

/// What the file would not take. The user gets it all the same, and the operation is not stopped for it.
thread_local std::string unwritten;

void empty_log()
{
    std::error_code ignored; // there may be none
    std::filesystem::remove(log_file(), ignored);
    unwritten.clear();
}

void show_log()
{
    waiting_to_show = false;
    if (os::file_exists(log_file()))
        O_ABRIRARCHIVO(log_file());
    if (!unwritten.empty())
        ui::show_text(os::FileError{log_file()}.what(), std::exchange(unwritten, {}));
}

} // namespace

OperationLog::OperationLog(std::optional<std::string> title)
    : title_{std::move(title)}, outer_{std::exchange(innermost, this)}
{
    if (!outer_ && !waiting_to_show)
        empty_log();
}

OperationLog::~OperationLog()
{
    innermost = outer_;
    if (!outer_ && has_lines_ && !std::exchange(waiting_to_show, true))
        db::after_transaction([] { guarded(show_log); });
}

/// Those of this run and of the runs around it that are not written yet.
std::string OperationLog::title_lines()
{
    if (std::exchange(has_lines_, true))
        return {};
    const std::string before = outer_ ? outer_->title_lines() : "";
    return !title_ ? before
                   : concat(before, *title_, format(today(), "d6."), "\n        El Usuario ", GLO.USUARIO,
                            " De la Empresa ", GLO.EMPRESA, "\n");
}

void log_line(std::string_view line)
{
    const std::string text = concat(innermost ? innermost->title_lines() : "", clip(left(line, longest_line)), "\n");
    try {
        os::append_to_file(log_file(), text);
    } catch (const os::FileError&) {
        unwritten += text;
    }
}

std::string log_file() { return os::user_file(concat("RRU-", getpid(), ".txt")); }

void O_ABRIRARCHIVO(const std::string& file)
{
    const auto complain = [&](std::string_view text) { ui::message(concat(text, "\r\n", file)); };
    switch (os::open_file(file)) {
    case os::OpenResult::opened: return;
    case os::OpenResult::file_not_found: return complain("File not found");
    case os::OpenResult::path_not_found: return complain("Path not found");
    case os::OpenResult::access_denied: return complain("Sharing violation");
    case os::OpenResult::no_program:
        if (const auto content = os::read_file(file))
            return ui::show_text(std::filesystem::path{file}.filename(), *content);
        return complain("No program associated with this file");
    }
}

} // namespace zolta::frame
