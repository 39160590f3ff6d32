#include "host/start_up.h"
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

} // namespace
