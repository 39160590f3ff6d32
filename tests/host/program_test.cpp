#include "host/start_up.h"
#include "platform/dicta.h"
#include "support/workstation.h"

namespace {

using namespace testing;

struct Program : support::Workstation {
    /// What the program prints, and then its status.
    std::string run(const std::string& arguments) { return shell(ZOLTA_PROGRAM " " + arguments + " 2>&1; echo $?"); }
};

TEST_F(Program, AWrongOptionOrAnUnusableDatabaseEndsItWithAMessage)
{
    EXPECT_THAT(run("--version"), MatchesRegex("zolta [0-9.]+\n0\n"));
    EXPECT_THAT(run("--help"), AllOf(HasSubstr("--database"), EndsWith("\n0\n")));
    EXPECT_EQ(run("--fast"), "zolta: opción desconocida --fast; vea --help\n1\n");
    EXPECT_EQ(run("--user"), "zolta: a la opción --user le falta su valor\n1\n");
    EXPECT_THAT(run("--database=postgresql://a:secreto@127.0.0.1:1/x"),
                AllOf(HasSubstr("No se puede abrir"), Not(HasSubstr("secreto")), EndsWith("\n1\n")));
    EXPECT_THAT(run("--database " + database), AllOf(HasSubstr("no tiene la compañía 01"), EndsWith("\n1\n")));
}

TEST_F(Program, TheDemoIsMadeOnceAndKept)
{
    db::execute("DELETE FROM SPR");
    host::start_up({.database = database, .demo = true});
    db::execute("UPDATE EPR SET RAZONSOCIAL = 'Mi Club'");
    host::start_up({.database = database, .user = "ADMIN", .demo = true});

    EXPECT_EQ(GLO.EMPRESA, "Mi Club");
    EXPECT_EQ(HVK.GRUPO, "ADM");
    EXPECT_TRUE(db::exists("CAI WHERE ? BETWEEN F_INICIAL AND F_FINAL AND ESTADO <> '1'", today() + 1000));
}

TEST_F(Program, WorkstationsStartedTogetherOnAnEmptyDatabaseShareOneDemo)
{
    // Each one makes the demo or finds it made, and then stops for want of a screen.
    const std::string empty = on_postgresql() ? database + "_nueva" : folder + "/nueva.db";
    const std::string schema = empty.substr(empty.rfind("%3D") + 3);
    if (on_postgresql())
        db::execute("CREATE SCHEMA " + schema);

    std::vector<FILE*> stations;
    for (int station = 0; station < 8; ++station)
        stations.push_back(popen(concat("exec timeout 120 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ",
                                        ZOLTA_PROGRAM, " --demo --database '", empty, "' 2>&1")
                                     .c_str(),
                                 "r"));
    for (FILE* station : stations) {
        std::string output;
        for (int character; (character = std::fgetc(station)) != EOF;)
            output += static_cast<char>(character);
        EXPECT_EQ(output, "zolta: no hay una pantalla donde abrir las ventanas: DISPLAY no está definida\n");
        EXPECT_NE(pclose(station), -1);
    }

    dicta::open_database(empty);
    EXPECT_EQ(db::count("EPR"), 1);
    EXPECT_EQ(db::count("SUS WHERE USUARIO = 'CAJERO'"), 1);
    dicta::open_database(database);
    if (on_postgresql())
        db::execute("DROP SCHEMA " + schema + " CASCADE");
}

} // namespace
