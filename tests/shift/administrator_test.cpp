/*
 * Signs administrators on and off in a window and follows the count of failed attempts. The
 * constructor leaves the window open, so a test starts by typing or by closing it, and reads the
 * result from GLO and the counter.
 */
#include "runtime/os/password.h"
#include "support/club.h"

namespace zolta {

namespace {

struct Administrator : support::Club {
    Administrator()
    {
        db::insert(USJ{"JEFE", hash, "Julia Peña", "ADM", "X"});
        // Gives the other users the same password, so a refusal of ANA is not about what she
        // typed.
        db::execute("UPDATE USJ SET CLAVE = ?", hash);
        user.opens(zolta::WINSLCADM);
    }

    void sign_on(const std::string& name, const std::string& password)
    {
        user.types("Usuario :", name);
        user.enters("Clave :", password);
    }

    // Initialised before the constructor's body, which uses it twice.
    const std::string hash = os::hash_password("Llave");
};

TEST_F(Administrator, SignsOnWithAMaskedPasswordAndOffAgain)
{
    sign_on("JEFE", "");
    EXPECT_EQ(user.dismisses_message(), "Debe indicar campos Requeridos");
    user.types("Clave :", "Llave");
    EXPECT_NE(user.reads("Clave :"), "Llave");
    user.clicks("Activar");
    EXPECT_EQ(GLO.USJADM, "Julia Peña");
    // Clears the mark as it checks it, so the later check proves that signing off set it again.
    EXPECT_EQ(std::exchange(GLO.BOTON[100], ' '), 'A');
    EXPECT_EQ(own::failed_administrator_logins, 0);

    user.opens(zolta::WINSLCADM);
    EXPECT_FALSE(user.sees("Clave :") || user.sees("Activar"));
    user.clicks("Desactivar");
    EXPECT_EQ(GLO.USJADM, "");
    EXPECT_EQ(GLO.BOTON[100], 'A');
}

TEST_F(Administrator, TheFourthFailedTestLocksTheWindowForGood)
{
    // An unknown name adds two failures at once, so the count goes from 2 to 4 and the window no
    // longer opens.
    const std::tuple<const char*, const char*, int> attempts[] = {
        {"JEFE", "llave", 1}, {"ANA", "Llave", 2}, {"NADIE", "Llave", 4}};
    for (const auto& [name, password, failures] : attempts) {
        EXPECT_EQ(user.reads("Usuario :") + user.reads("Clave :"), "");
        sign_on(name, password);
        EXPECT_EQ(own::failed_administrator_logins, failures);
    }
    EXPECT_EQ(GLO.USJADM, "");
    user.opens(zolta::WINSLCADM);
    EXPECT_EQ(user.title(), "");
}

TEST_F(Administrator, AtADeskWithShiftsTheAssignmentDecides)
{
    user.clicks("Salir");
    set_desk(&CDJ::INDCTLTURNO, "1");
    GLO.TURNO = "AM";
    // JEFE is assigned to the afternoon and the current shift is the morning, so he is refused
    // despite his right password. ANA's small "s" counts like a capital.
    db::insert(UTJ{"01", "PM", "JEFE", "S"});
    db::insert(UTJ{"01", "AM", "ANA", "s"});

    user.opens(zolta::WINSLCADM);
    sign_on("JEFE", "Llave");
    sign_on("ANA", "Llave");
    EXPECT_EQ(GLO.USJADM, "Ana Ruiz");
}

} // namespace

} // namespace zolta
