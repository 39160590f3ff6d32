/*
 * Runs a separate host program with a chosen environment and kind of application, and compares
 * what it writes line by line. run() builds the shell command, takes standard output from the call
 * and standard error from a file, and both tests go through it. One test expects the host's own
 * look back after the windows end; the other expects a clear reason, and a host that carries on,
 * when they cannot start.
 */
#include "support/workstation.h"

namespace zolta {

namespace {

using namespace testing;

struct HostApplication : support::Workstation {
    struct Run {
        support::Texts said, told;
    };

    /// What the host writes, and what it is told on standard error, with the windows of `kind` in `environment`.
    Run run(const std::string& environment, const char* kind)
    {
        const std::string told = folder + "/told";
        Run run;
        // env changes the variables for the host alone, so one case cannot affect the next.
        run.said =
            lines_of_text(shell(concat("env ", environment, " ", ZOLTA_APPLICATION_HOST, " ", kind, " 2>", told)));
        // Other libraries may write to standard error too, so only lines that start with zolta are
        // kept.
        for (const std::string& line : lines_of(told))
            if (line.starts_with("zolta"))
                run.told.push_back(line);
        return run;
    }

    static support::Texts lines_of_text(const std::string& text)
    {
        support::Texts lines;
        std::istringstream stream{text};
        // A newline at the end adds no empty line, and empty text gives an empty list.
        for (std::string line; std::getline(stream, line);)
            lines.push_back(line);
        return lines;
    }
};

TEST_F(HostApplication, HasItsOwnLookBackWhenTheWindowsEnd)
{
    const Run run = this->run("QT_QPA_PLATFORM=offscreen", "own");
    // Apart from the opening word, the first and last lines must be equal: style, font, colour,
    // style sheet, quitting and locale all return to the host's values.
    EXPECT_THAT(run.said,
                ElementsAre("before: QWindowsStyle, DejaVu Serif 13, #123456, 'QLabel { color: red; }', quits, de_DE",
                            "started",
                            "with the windows: QProxyStyle, Liberation Sans 10, #f1f3f6, a long style sheet, stays, "
                            "es_CO",
                            "after: QWindowsStyle, DejaVu Serif 13, #123456, 'QLabel { color: red; }', quits, de_DE"));
    EXPECT_THAT(run.told, IsEmpty());
}

TEST_F(HostApplication, ThatTheWindowsCannotUseIsToldWhyAndGoesOn)
{
    // env reads its options only ahead of the assignments, so these come first and DISPLAY=:64999
    // is appended after them.
    const std::string no_platform = "-u QT_QPA_PLATFORM -u XDG_SESSION_TYPE -u WAYLAND_DISPLAY";
    const struct {
        std::string environment;
        const char* kind;
        std::string why;
    } cases[] = {
        {no_platform + " -u DISPLAY", "none", "no hay una pantalla donde abrir las ventanas: DISPLAY no está definida"},
        {no_platform + " DISPLAY=:64999", "none",
         "no hay una pantalla donde abrir las ventanas: DISPLAY :64999 no responde"},
        {"QT_QPA_PLATFORM=offscreen", "core",
         "las ventanas necesitan una QApplication, y el anfitrión tiene otra clase de aplicación"},
    };
    for (const auto& [environment, kind, why] : cases) {
        const Run run = this->run(environment, kind);
        // The same reason must arrive twice, in what the host hears and on standard error. The
        // locale is still de_DE after the failed start.
        EXPECT_THAT(run.said,
                    ElementsAre("before: de_DE", "heard 255: zolta::Windows: " + why, "not started", "after: de_DE"))
            << environment;
        EXPECT_THAT(run.told, ElementsAre("zolta: zolta::Windows: " + why)) << environment;
    }
}

} // namespace

} // namespace zolta
