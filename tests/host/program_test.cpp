#include <unistd.h>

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

TEST_F(Program, ADatabaseFileThatCannotBeOpenedIsToldAsTheFilesProblem)
{
    os::write_file(folder + "/notas.txt", "no es una base de datos\n");
    const struct {
        std::string path, told;
    } files[] = {{folder + "/falta/caja.db", "La carpeta " + folder + "/falta no existe"},
                 {folder, folder + " es una carpeta"},
                 {folder + "/notas.txt", folder + "/notas.txt no es una base de datos"}};
    for (const auto& [path, told] : files)
        EXPECT_THAT(run("--database '" + path + "'"),
                    AllOf(StartsWith("zolta: No se puede abrir la base de datos " + path), HasSubstr(told),
                          HasSubstr("man zolta"), Not(HasSubstr("servidor")), EndsWith("\n1\n")))
            << path;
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

TEST_F(Program, ASettingThatCannotBeWrittenSaysSoNamesTheFileAndTheRightItTakes)
{
    // The program keeps the workstation's settings under the prefix that it is installed in.
    const std::string prefix = folder + "/prefix", settings = prefix + "/etc/zolta/zolta.ini";
    shell(concat("mkdir -p ", prefix, "/bin ", prefix, "/etc/zolta && cp " ZOLTA_PROGRAM " ", prefix, "/bin"));
    os::write_file(settings, "[Database]\nAddress=/srv/caja.db\n");
    // By a user who may not write it: another than root, or the tests' own once the file is read-only.
    std::string as_user = "setpriv --reuid=nobody --regid=nogroup --clear-groups ";
    if (geteuid() != 0)
        as_user = concat("chmod a-w ", settings, " ", prefix, "/etc/zolta && ");
    shell("chmod 755 " + folder);

    EXPECT_THAT(
        shell(concat(as_user,
                     "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME=/nonexistent "
                     "XDG_DATA_HOME=/nonexistent ",
                     prefix, "/bin/zolta --database ", folder, "/caja.db --save-for workstation 2>&1; echo $?")),
        AllOf(StartsWith("zolta: no se puede escribir el archivo " + settings + "\n"),
              HasSubstr("sudo zolta --database '" + folder + "/caja.db' --save-for workstation"),
              Not(HasSubstr("es ahora")), EndsWith("\n1\n")));
    EXPECT_EQ(os::read_file(settings), "[Database]\nAddress=/srv/caja.db\n");
    shell(concat("chmod -R u+w ", prefix));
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
