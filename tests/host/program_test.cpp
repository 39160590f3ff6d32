#include "host/desktop.h"
#include "host/start_up.h"
#include "platform/dicta.h"
#include "runtime/os/files.h"
#include "support/workstation.h"

namespace zolta {

namespace {

using namespace testing;

struct Program : support::Workstation {
    /// What the program prints, and then its status. It has no screen, so one that starts well stops there.
    std::string run(const std::string& arguments)
    {
        return shell("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " ZOLTA_PROGRAM " " + arguments +
                     " 2>&1; echo $?");
    }
};

TEST_F(Program, AWrongOptionOrAnUnusableDatabaseEndsItWithAMessage)
{
    EXPECT_THAT(run("--version"), MatchesRegex("zolta [0-9.]+\n0\n"));
    EXPECT_THAT(run("--help"), AllOf(HasSubstr("--database"), EndsWith("\n0\n")));
    EXPECT_EQ(run("--fast"), "zolta: opción desconocida --fast; vea --help\n1\n");
    EXPECT_EQ(run("--user"), "zolta: a la opción --user le falta su valor\n1\n");
    EXPECT_THAT(run("--database=postgresql://a:secreto@127.0.0.1:1/x"),
                AllOf(HasSubstr("No se puede abrir"), Not(HasSubstr("secreto")), EndsWith("\n1\n")));
    EXPECT_THAT(run("--database '" + database + "'"),
                AllOf(HasSubstr("no tiene la compañía 01"), HasSubstr("zolta --demo --database"), EndsWith("\n1\n")));
}

TEST_F(Program, AllocatesWithMimalloc)
{
    if (!ZOLTA_MIMALLOC)
        GTEST_SKIP() << "built without it, for the sanitizers";
    EXPECT_THAT(shell("MIMALLOC_SHOW_STATS=1 " ZOLTA_PROGRAM " --version 2>&1"), HasSubstr("heap stats"));
}

TEST_F(Program, ANewWorkstationIsToldHowToGiveItADatabaseAndGetsNoFile)
{
    EXPECT_THAT(run(""), AllOf(StartsWith("zolta: esta estación no tiene base de datos\n"),
                               HasSubstr("--save-for workstation"), EndsWith("\n1\n")));
    EXPECT_FALSE(os::file_exists(file("zolta.db")));
}

TEST_F(Program, StartsOnTheDatabaseThatWasSavedForItsUser)
{
    EXPECT_THAT(run("--database postgresql://cajero:secreto@servidor/caja --save-for user"),
                AllOf(HasSubstr("póngala en ~/.pgpass"), Not(HasSubstr("secreto")), EndsWith("\n1\n")));
    EXPECT_THAT(run("--database caja.db --save-for everyone"), EndsWith("\n1\n"));
    EXPECT_FALSE(os::file_exists(file("ZOLTA.INI")));

    EXPECT_THAT(run("--database '" + database + "' --save-for user"), EndsWith(file("ZOLTA.INI") + "\n0\n"));
    EXPECT_THAT(run(""), AllOf(HasSubstr("no tiene la compañía 01 (en " + database + ")"), EndsWith("\n1\n")));
    EXPECT_THAT(run("--database " + folder + "/otra.db"), HasSubstr("(en " + folder + "/otra.db)"));
}

TEST_F(Program, RefusesADatabaseInAnotherEncodingAndWritesNothingToIt)
{
    if (!on_postgresql())
        GTEST_SKIP() << "a SQLite database is always in UTF-8";
    for (const auto& [encoding, name] : {std::pair{"LATIN1", "zolta_latin1"}, {"SQL_ASCII", "zolta_ascii"}}) {
        shell(concat("dropdb --if-exists ", name, " && createdb -T template0 --locale=C -E ", encoding, " ", name));

        EXPECT_THAT(run(concat("--demo --database postgresql:///", name)),
                    AllOf(HasSubstr(concat("su codificación es ", encoding, " y este programa necesita UTF8")),
                          HasSubstr("createdb --encoding=UTF8"), EndsWith("\n1\n")))
            << encoding;
        EXPECT_EQ(shell(concat(
                      "psql -Atc \"SELECT (SELECT COUNT(*) FROM pg_class WHERE relnamespace = 'public'::regnamespace)"
                      " + (SELECT COUNT(*) FROM pg_proc WHERE pronamespace = 'public'::regnamespace)\" ",
                      name)),
                  "0\n")
            << "what was made in the database in " << encoding;
        shell(concat("dropdb ", name));
    }
}

TEST_F(Program, AStartThatFailsIsShownInItsMessageWindow)
{
    support::Desktop desktop{folder, ZOLTA_PROGRAM " --database " + folder + "/falta/caja.db"};
    desktop.expect_new("ZOLTA no puede empezar");
    desktop.press("Return");
    desktop.expect_failure();
    EXPECT_THAT(desktop.output(), StartsWith("zolta: No se puede abrir la base de datos " + folder + "/falta/caja.db"));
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

} // namespace zolta
