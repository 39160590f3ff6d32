/*
 * Runs a program on an X server of its own and plays the user at its keyboard through xdotool. The
 * server starts first, since the program needs the display number that it reports. Each
 * expectation then polls the focused window or the program's state until it holds, and throws when
 * time runs out or a process ends. Display number, output and xdotool's answers pass through files
 * in one folder.
 */
#include "host/desktop.h"

#include <chrono>
#include <csignal>
#include <ctime>
#include <sstream>
#include <thread>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "runtime/os/files.h"
#include "runtime/values/values.h"

namespace zolta::support {
namespace {

using namespace std::chrono_literals;

/// A time zone in which it is about noon, so that the day cannot change during the test.
std::string zone_at_noon() { return concat("NOON", static_cast<int>(std::time(nullptr) / 3600 % 24) - 12); }

/// What keeps a program away from the user's own files, screen and session bus.
std::string isolation(const std::string& folder)
{
    std::string command = "env -u WAYLAND_DISPLAY -u SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS=disabled: ";
    for (const char* name : {"HOME", "TMPDIR", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        command += concat(name, "=", folder, " ");
    return command;
}

} // namespace

Process::Process(const std::string& command)
{
    // With exec the shell gives way to the command, so id_ is the program itself and the
    // destructor's SIGTERM reaches it rather than a shell around it.
    const std::string line = "exec " + command;
    if ((id_ = fork()) < 0)
        throw std::runtime_error{"cannot start " + command};
    if (id_ == 0) {
        // Has the kernel end the child when the test dies without running its destructors.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        execl("/bin/sh", "sh", "-c", line.c_str(), nullptr);
        // Reached only when execl fails. _exit keeps the child from running the test's own exit
        // handlers.
        _exit(EXIT_FAILURE);
    }
}

Process::~Process()
{
    if (!has_ended()) {
        kill(id_, SIGTERM);
        waitpid(id_, nullptr, 0);
    }
}

// waitpid gives 0 while the child runs and can collect its status only once, so a status already
// held answers first. An exit with code 1 is held as 256, and -1 means none yet.
bool Process::has_ended() { return status_ >= 0 || waitpid(id_, &status_, WNOHANG) != 0; }

// The server finds a free display by itself and listens on an abstract socket only, which is no file. Its keys do not
// repeat, however slowly a loaded machine releases them.
Desktop::Desktop(const std::string& folder, const std::string& program)
    : folder_{folder}, server_{concat(isolation(folder),
                                      "Xvfb -displayfd 1 -nolisten unix -noreset -r -screen 0 1366x768x24 >", folder,
                                      "/display 2>", folder, "/output")}
{
    wait_for_display();
    program_.emplace(concat(isolation(folder), "QT_QPA_PLATFORM=xcb DISPLAY=", display_, " TZ=", zone_at_noon(), " ",
                            program, " >", folder, "/output 2>&1"));
}

void Desktop::press(const std::string& keys) { xdotool("key " + keys); }

// The text goes to the shell between single quotes, so it must not contain one.
void Desktop::type(const std::string& text) { xdotool("type '" + text + "'"); }

void Desktop::expect_new(const std::string& title)
{
    wait_for("a new window " + title, [&] {
        const Window window = focused();
        // The id is noted only when the title matches. A second window with the same title
        // therefore counts as new, but the same window does not count twice.
        return window.title == title && seen_.insert(window.id).second;
    });
}

void Desktop::expect_back(const std::string& title)
{
    wait_for("the window " + title, [&] { return focused().title == title; });
}

void Desktop::expect_end()
{
    wait_for("the end of the program", [&] { return program_->has_ended(); });
    if (!program_->succeeded())
        fail("a successful end");
}

void Desktop::expect_failure()
{
    wait_for("the end of the program", [&] { return program_->has_ended(); });
    // An end by a signal is neither a success nor a failure here, so both expectations reject it.
    if (!program_->failed())
        fail("an end with a failure");
}

std::string Desktop::output() const { return os::read_file(folder_ + "/output").value_or(""); }

void Desktop::wait_for_display()
{
    std::string number;
    // The line break shows that the number is complete, as "1" might be the beginning of "10".
    wait_for("a display", [&] { return (number = os::read_file(folder_ + "/display").value_or("")).ends_with('\n'); });
    display_ = concat(":", std::stoi(number));
}

Desktop::Window Desktop::focused() const
{
    Window window;
    std::istringstream{xdotool("getwindowfocus")} >> window.id;
    std::getline(std::istringstream{xdotool("getwindowname " + window.id)}, window.title);
    window.title = std::string{trim(window.title)};
    return window;
}

void Desktop::wait_for(const std::string& what, const std::function<bool()>& has_come)
{
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (true) {
        // Judged before the condition is tried, so that one which comes true just as the program
        // ends or the time runs out still counts.
        const bool hopeless =
            server_.has_ended() || (program_ && program_->has_ended()) || std::chrono::steady_clock::now() > deadline;
        if (has_come())
            return;
        if (hopeless)
            fail(what);
        std::this_thread::sleep_for(20ms);
    }
}

void Desktop::fail(const std::string& what) const
{
    throw std::runtime_error{concat("expected ", what, ", and the keyboard is on \"", focused().title, "\"\n",
                                    os::read_file(folder_ + "/output").value_or(""))};
}

/// Its output. A question about a window that is just closing has none.
std::string Desktop::xdotool(const std::string& arguments) const
{
    const std::string answer = folder_ + "/answer";
    const bool answered =
        std::system(concat("DISPLAY=", display_, " xdotool ", arguments, " >", answer, " 2>&1").c_str()) == 0;
    return answered ? os::read_file(answer).value_or("") : "";
}

} // namespace zolta::support
