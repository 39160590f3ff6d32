/*
 * Runs a separate host program that calls the procedures too early and checks what each answers
 * and which complaint it leaves. The run goes through the shell, with results read from standard
 * output and complaints from a file. The first test tries it without a database and then without
 * windows, and the second with databases that cannot be opened.
 */
#include "host/start_up.h"
#include "support/workstation.h"

namespace zolta {

namespace {

using namespace testing;

/// A host that calls every procedure before it has opened a database, and then before it has made the windows.
struct EarlyHost : support::Workstation {
    struct Answers {
        std::map<std::string, std::string> results;
        support::Texts complaints;
        std::string reported;
    };

    Answers run(const std::string& arguments)
    {
        Answers answers;
        std::istringstream output{shell(concat(ZOLTA_EARLY_HOST, " ", arguments, " 2>", folder, "/complaints"))};
        // Each line holds a name and a result, and getline keeps the blanks within a result. A
        // result must not be empty, since std::ws would run on into the next line; an empty text
        // comes as ''. The name "reported" stands for a count, not a procedure.
        for (std::string name, result; output >> name >> std::ws && std::getline(output, result);)
            (name == "reported" ? answers.reported : answers.results[name]) = result;
        answers.complaints = lines_of(folder + "/complaints");
        return answers;
    }

    /// Those that answer otherwise than a procedure without a result.
    static std::map<std::string, std::string> with(std::map<std::string, std::string> results)
    {
        // emplace leaves a name alone that the caller has already given.
        for (const char* name : {"OVALI_TU", "OVAL_APE"})
            results.emplace(name, "255");
        for (const char* name : {"OACTMVM", "O_CREAFCT"})
            results.emplace(name, "1");
        return results;
    }
};

TEST_F(EarlyHost, IsAnsweredAtOnceAndToldWhy)
{
    const Answers before_database = run("");
    EXPECT_THAT(before_database.results, SizeIs(72));
    for (const auto& [name, expected] : with({{"ONOMBREPAC", "''"}, {"OVALIITEMAPL", "1"}, {"OVALIPAGAPL", "1"}}))
        EXPECT_EQ(before_database.results.at(name), expected) << name;
    EXPECT_THAT(before_database.results, Contains(Pair("BRWFACJ", "-")));
    // One fewer than the 72 results, so one procedure answers without a complaint.
    EXPECT_THAT(before_database.complaints,
                AllOf(SizeIs(71), Each(EndsWith(": no hay una base de datos abierta; el anfitrión la abre con "
                                                "zolta::open_database"))));
    EXPECT_EQ(before_database.reported, "71");

    db::execute("DELETE FROM SPR"); // the demo's rights take their place
    host::start_up({.database = database, .demo = true});
    const Answers before_windows = run("'" + database + "'");
    for (const auto& [name, expected] :
         with({{"ONOMBREPAC", "'Mariana Restrepo Uribe'"}, {"OVALIITEMAPL", "0"}, {"OVALIPAGAPL", "0"}}))
        EXPECT_EQ(before_windows.results.at(name), expected) << name;
    // Four complaints fewer than before, as an open database is enough for some procedures:
    // ONOMBREPAC now finds a name.
    EXPECT_THAT(before_windows.complaints,
                AllOf(SizeIs(67), Each(EndsWith(": no hay ventanas; el anfitrión hace antes un zolta::Windows")),
                      Contains(StartsWith("zolta: OVALI_TU:")), Contains(StartsWith("zolta: Zolta:BrwFACJ:"))));
    EXPECT_EQ(before_windows.reported, "67");
}

TEST_F(EarlyHost, ThatCannotOpenItsDatabaseIsToldWhy)
{
    // The shell adds the exit code after the error text, so the closing "1" shows that the host
    // ended with a failure.
    EXPECT_EQ(shell(concat(ZOLTA_EARLY_HOST, " ", folder, "/falta/caja.db 2>&1; echo $?")),
              "zolta: zolta::open_database: No se puede abrir la base de datos " + folder +
                  "/falta/caja.db: unable to open database file\n1\n");
    // This database can be opened, but the demo has not been started on it, so the company is not
    // there.
    EXPECT_THAT(shell(concat(ZOLTA_EARLY_HOST, " ", database, " 2>&1; echo $?")),
                StartsWith("zolta: zolta::open_database: la base de datos no tiene la compañía 01\n1\n"));
}

} // namespace

} // namespace zolta
