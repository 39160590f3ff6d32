#pragma once

#include <optional>

#include "runtime/values/values.h"

namespace zolta::frame {

/// A run of an operation that reports its problems in the log, the file RRU. When the run ends, the log is shown to the
/// user if it got a line (once no transaction is open), and is otherwise left empty.
///
/// Only the outermost run on a thread empties and shows the log. One inside it appends, and writes its title lines
/// only when it has something to add.
class OperationLog {
public:
    /// The title is followed directly by the date, and by a line naming the user. Without one there are no title lines.
    explicit OperationLog(std::optional<std::string> title = std::nullopt);
    ~OperationLog();
    OperationLog(const OperationLog&) = delete;

private:
    friend void log_line(std::string_view line);

    std::string title_lines();

    std::optional<std::string> title_;
    OperationLog* outer_;
    bool has_lines_ = false;
};

void log_line(std::string_view line);

/// Adds a line of these parts to the log, each number in its shortest form.
template <class... Parts>
void log(const Parts&... parts)
{
    log_line(concat(parts...));
}

/// The name of the log's file, GLO:ARCHIVORRU. Each running program has its own.
std::string log_file();

/// Opens a file with the desktop's program for it; where there is none, it is shown in a window.
void O_ABRIRARCHIVO(const std::string& file);

} // namespace zolta::frame
