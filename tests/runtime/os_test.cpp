#include "runtime/os/files.h"
#include "runtime/os/library.h"
#include "runtime/os/password.h"
#include "support/workstation.h"

namespace {

using System = support::Workstation;

TEST_F(System, ALibraryIsCalledOnlyByAPlainNameInsideItsFolder)
{
    install_library("greeting", "Saludo.Dll");
    install_library("greeting", "Otra.Dll");
    os::write_file(GLO.PATHDLL + "Rota.Dll", "no library");
    for (const char* name : {"../lib/Saludo", "Falta", "Otra", "Rota", ""})
        EXPECT_FALSE(os::call_library(GLO.PATHDLL, name, ".Dll")) << name;
    EXPECT_EQ(GLO.STRING, "");

    dicta::buffer<PRO>().RAZONSOCIAL = "Sofía";
    EXPECT_TRUE(os::call_library(GLO.PATHDLL, "Saludo@F", ".Dll"));
    EXPECT_EQ(GLO.STRING, "Hola Sofía");
}

TEST(Passwords, OnlyAHashOfThePasswordMatches)
{
    const USJ stored{.CLAVE = os::hash_password("secreto")};
    EXPECT_TRUE(os::password_matches("secreto", stored.CLAVE));
    EXPECT_FALSE(os::password_matches("Secreto", stored.CLAVE));
    EXPECT_FALSE(os::password_matches("secreto", "secreto"));
    EXPECT_FALSE(os::password_matches("", ""));
}

} // namespace
