/*
 * Tests the name given for a third party and the two locks on a document; both depend on the
 * document in the FACJ buffer, so a test fills that buffer before it asks.
 */
#include "frame/party_name.h"
#include "support/club.h"

namespace zolta {

namespace {

using namespace testing;
using Lookups = support::Club;

TEST_F(Lookups, ANameIsCutAndAnAffiliatesDocumentHasNone)
{
    db::insert(PRO{"S3", "Fundación Álvarez Muñoz y Compañía"});
    EXPECT_EQ(zolta::ONOMBREPAC("A", "S3"), "Fundación Álvarez Muñoz y");
    EXPECT_EQ(zolta::ONOMBREPAC("", "S9"), "");
    // It is the document's TABLA that takes the name away, not the first argument: "A" was passed
    // above and S3 was still found.
    dicta::buffer<FACJ>().TABLA = "a";
    EXPECT_EQ(zolta::ONOMBREPAC("", "S3"), "");

    EXPECT_EQ(frame::party_name(sale("S2").with(&FACJ::RAZ_SOCIAL, "Invitado")), "Invitado");
    EXPECT_EQ(frame::party_name(sale("S2").with(&FACJ::RAZ_SOCIAL, "")), "Sergio Paz");
}

TEST_F(Lookups, ANameThatCannotBeFoundIsEmptyWithoutAWordToTheUser)
{
    std::string name = "?";
    user.opens([&] { name = zolta::ONOMBREPAC("", "S\xff"); });
    EXPECT_EQ(name, "");

    refuse("FROM PRO");
    user.opens([&] { name = zolta::ONOMBREPAC("", "S1"); });
    EXPECT_EQ(name, "");
    EXPECT_FALSE(user.sees_message());
    EXPECT_THAT(user.gets(zolta::last_error).text, HasSubstr("refused by the test"));
}

TEST_F(Lookups, OneAppliedLineLocksItsOwnDocumentAndSoDoesAFailure)
{
    // The first digit is the answer for the items, the second the one for the payments.
    const auto locks = [](const FACJ& document) {
        dicta::buffer<FACJ>() = document;
        return concat(zolta::OVALIITEMAPL(), zolta::OVALIPAGAPL());
    };
    const auto discharged = sale().line("CAFE", 1).line({.ARTICULO = "VINO", .NROINVENT = "7"}).paid("EF", 1);
    const auto numbered = sale().line("CAFE", 1).paid("EF", 1).paid({.FORMAPAGO = "TC", .N_CBTE = "501"});
    // A numbered payment, but of desk 02, so it does not lock.
    const auto untouched = sale().line("CAFE", 1).paid({.CAJA = "02", .FORMAPAGO = "TC", .N_CBTE = "502"});
    EXPECT_EQ(locks(discharged), "10");
    EXPECT_EQ(locks(numbered), "01");
    EXPECT_EQ(locks(untouched), "00");

    // Items that cannot be read count as locked.
    refuse("FROM FAIJ");
    user.opens([&] { EXPECT_EQ(locks(untouched), "10"); });
    EXPECT_THAT(user.dismisses_message(), EndsWith(" FAIJ refused by the test"));
}

} // namespace

} // namespace zolta
