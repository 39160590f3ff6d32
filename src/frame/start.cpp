#include "frame/start.h"

#include <cstdlib>
#include <iostream>

#include "frame/module.h"
#include "platform/dicta.h"
#include "runtime/db/database.h"
#include "runtime/os/files.h"
#include "runtime/ui/application.h"
#include "zolta/zolta.h"

namespace zolta::frame {

void sign_in(const std::string& user, const std::string& company, const std::string& site)
{
    const auto found = db::find<EPR>(company);
    if (!found)
        throw std::runtime_error{concat("la base de datos no tiene la compañía ", company)};

    HVK.COMPANIA = GLO.CIAUSR = found->COMPANIA;
    GLO.EMPRESA = found->RAZONSOCIAL;
    GLO.NIT = found->NIT;
    GLO.IDSEDE = site;
    GLO.BODEGA = db::value<std::string>("SELECT MIN(BODEGA) FROM BDG"); // until a desk names its own
    GLO.PATHDLL = os::user_file("lib/");

    const char* login = std::getenv("USER");
    HVK.APLICACION = application;
    HVK.CNFOPCION = ZOLTA_VERSION;
    HVK.LOGO = os::user_file("logo.png");
    HVK.USUARIO = GLO.USUARIO = !user.empty() ? user : upper(login ? login : "");
    HVK.GRUPO = GLO.GRUPO = db::find_or_blank<SUS>(application, GLO.USUARIO).GRUPO;
}

} // namespace zolta::frame

std::uint8_t zolta::open_database(std::string_view address, std::string_view user, std::string_view company,
                                  std::string_view site)
{
    try {
        dicta::open_database(std::string{address});
        frame::sign_in(std::string{user}, std::string{company}, std::string{site});
        return 0;
    } catch (const std::exception& error) {
        db::close(); // so that no procedure runs for a user who is not signed in
        frame::tell_host(concat("zolta::open_database: ", error.what()));
        return 255;
    }
}

zolta::Windows::Windows() : application_{std::make_unique<ui::Application>()} {}

zolta::Windows::~Windows() = default;
