/*
 * Checks that one process can go from one database to another, and that an opening that fails
 * leaves neither a file nor state behind. Both tests look at the globals that opening fills and
 * closing blanks.
 */
#include "host/start_up.h"
#include "runtime/db/database.h"
#include "support/workstation.h"
#include "zolta/zolta.h"

namespace zolta {

namespace {

using namespace testing;

struct Sessions : support::Workstation {};

TEST_F(Sessions, AClosedDatabaseGivesWayToAnotherInTheSameProcess)
{
    db::insert(EPR{.COMPANIA = "01", .RAZONSOCIAL = "Club de la Prueba"});
    db::insert(PRO{.IDTERCERO = "1001", .RAZONSOCIAL = "Socio de la Prueba"});
    const std::string demo = file("demo.db");
    host::start_up({.database = demo, .demo = true});

    zolta::close_database();
    EXPECT_EQ(zolta::ONOMBREPAC("", "1001"), "");
    EXPECT_EQ(GLO.EMPRESA, "");
    EXPECT_EQ(HVK.USUARIO, "");
    // Going to the demo and back shows up a name kept from the database before.
    for (const auto& [address, company, name] : {std::tuple{database, "Club de la Prueba", "Socio de la Prueba"},
                                                 {demo, "Club Campestre Los Arrayanes", "Mariana Restrepo Uribe"},
                                                 {database, "Club de la Prueba", "Socio de la Prueba"}}) {
        ASSERT_EQ(zolta::open_database(address, "ANA"), 0) << address;
        EXPECT_EQ(GLO.EMPRESA, company);
        EXPECT_EQ(zolta::ONOMBREPAC("", "1001"), name);
        // Just the demo is closed. The second round therefore opens it over a database still open,
        // and the last round leaves the fixture's own one open.
        if (address != database)
            zolta::close_database();
    }
}

TEST_F(Sessions, ANewDatabaseThatCannotBeUsedLeavesNoFileOfIt)
{
    EXPECT_EQ(zolta::open_database(folder + "/nueva.db", "ANA"), 255);
    EXPECT_THAT(shell(concat("ls -A ", folder)), Not(HasSubstr("nueva")));
    EXPECT_FALSE(db::is_open());
    EXPECT_EQ(GLO.CIAUSR, "");
}

} // namespace

} // namespace zolta
