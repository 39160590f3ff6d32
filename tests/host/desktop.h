#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include <sys/types.h>
#include <sys/wait.h>

namespace zolta::support {

/// A shell command that runs beside the test, and at the latest ends with it.
class Process {
public:
    explicit Process(const std::string& command);
    Process(const Process&) = delete;
    ~Process();

    bool has_ended();
    bool succeeded() const { return WIFEXITED(status_) && WEXITSTATUS(status_) == 0; }
    bool failed() const { return WIFEXITED(status_) && WEXITSTATUS(status_) != 0; }

private:
    pid_t id_;
    int status_ = -1;
};

/// A program on an X server of its own, and somebody at its keyboard. Whatever the two write stays in `folder`.
/// What does not come in time throws, with the window at hand and the program's output.
class Desktop {
public:
    Desktop(const std::string& folder, const std::string& program);

    /// Names of X keys, as in "F6 alt+c Return".
    void press(const std::string& keys);
    void type(const std::string& text);

    /// Waits until the keyboard is on a window of that title which had not been open before.
    void expect_new(const std::string& title);
    /// Waits until the keyboard is back on a window of that title.
    void expect_back(const std::string& title);
    /// Waits until the program has ended, which it must do with success, or else with a failure.
    void expect_end();
    void expect_failure();

    /// What the program has written on its standard output and error.
    std::string output() const;

private:
    struct Window {
        std::string id, title;
    };

    void wait_for_display();
    Window focused() const;
    void wait_for(const std::string& what, const std::function<bool()>& has_come);
    [[noreturn]] void fail(const std::string& what) const;
    std::string xdotool(const std::string& arguments) const;

    const std::string folder_;
    std::string display_;
    std::set<std::string> seen_;
    Process server_;
    std::optional<Process> program_;
};

} // namespace zolta::support
