/*
 * Checks how nested OperationLog objects share one log file, which is shown to the user when the
 * outermost of them ends, or after the transaction around them. The last test opens files with the
 * desktop's program.
 */
#include "frame/operation_log.h"

#include "runtime/os/files.h"
#include "support/workstation.h"

namespace zolta {

namespace {

using namespace testing;
using Log = support::Workstation;

constexpr auto user_line = "        El Usuario ANA De la Empresa Club de Prueba";

TEST_F(Log, OnlyTheOutermostRunEmptiesAndShowsIt)
{
    user.opens([] {
        // A title is written together with the first line logged under it, so the temporary, which
        // ends at once, leaves no trace. The date follows the title directly, hence the space
        // after Cierre. The long line is cut to 1,500 characters.
        const frame::OperationLog closing{"Cierre "};
        frame::log("antes ", 2.5);
        frame::OperationLog{"Nada que decir"};
        const frame::OperationLog stock{"Inventario"};
        frame::log(std::string(1600, 'x'));
    });
    EXPECT_THAT(user.reads_log(), ElementsAre("Cierre 10.03.2026", user_line, "antes 2.5", "Inventario10.03.2026",
                                              user_line, std::string(1500, 'x')));
    EXPECT_EQ(user.title(), "");

    user.opens([] { frame::OperationLog{"Cuadre"}; });
    EXPECT_EQ(user.title(), "");
    // This run logged nothing, yet it has done away with the file left by the run before.
    EXPECT_FALSE(os::file_exists(frame::log_file()));
}

TEST_F(Log, RunsThatEndInsideATransactionAreShownTogetherAfterIt)
{
    user.opens([] {
        // Declared ahead of the runs, so it ends after them, rolled back without a commit. The
        // second run must not empty what the first one wrote.
        db::Transaction undone;
        for (const char* line : {"uno", "dos"}) {
            const frame::OperationLog untitled;
            frame::log(line);
        }
    });
    EXPECT_THAT(user.reads_log(), ElementsAre("uno", "dos"));
    EXPECT_EQ(user.title(), "");
}

TEST_F(Log, AFileGoesToTheDesktopsProgramAndAFailureIsNamed)
{
    install_viewer();
    // The space, the semicolon and the $( ) have to reach the program as one argument, exactly as
    // written.
    const std::string odd_name = file("a b;$(touch x).txt");
    os::write_file(odd_name, "texto");
    user.opens([&] { frame::O_ABRIRARCHIVO(odd_name); });
    // The program starts on its own, so the loop waits up to ten seconds for it to note the name.
    // The path comes after the script and is therefore $0.
    EXPECT_EQ(shell("timeout 10 sh -c 'until cat $0 2>/dev/null | grep .; do sleep 0.01; done' " + file("opened")),
              odd_name + "\n");

    user.opens([&] { frame::O_ABRIRARCHIVO(file("falta.txt")); });
    EXPECT_EQ(user.dismisses_message(), "File not found\r\n" + file("falta.txt"));
}

} // namespace

} // namespace zolta
