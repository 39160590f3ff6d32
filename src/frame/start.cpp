/*
 * Connects the host to the module: it opens the database, signs a user in by filling the shared
 * globals, and undoes both on failure or on closing. The database has to be open before `sign_in`,
 * which reads the company, the store and the user's group from it. Failures leave here as a return
 * value or a state to query, with the text passed to `tell_host`.
 */
#include "frame/start.h"

#include <cstdlib>
#include <iostream>

#include "frame/module.h"
#include "frame/module_state.h"
#include "platform/dicta.h"
#include "runtime/db/database.h"
#include "runtime/os/files.h"
#include "runtime/ui/application.h"
#include "zolta/zolta.h"

namespace zolta::frame {

void sign_in(const std::string& user, const std::string& company, const std::string& site)
{
    // Looked up before any global is written, so an unknown company leaves them untouched.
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
    // Only the login name is put in capitals: with no `user`, the login "ana" signs in as "ANA",
    // while a given "ana" stays as it is. Without a login either, the name is empty.
    HVK.USUARIO = GLO.USUARIO = !user.empty() ? user : upper(login ? login : "");
    HVK.GRUPO = GLO.GRUPO = db::find_or_blank<SUS>(application, GLO.USUARIO).GRUPO;
}

void sign_out()
{
    GLO = {};
    HVK = {};
    own::GLO = {};
    own::QFP.clear();
}

} // namespace zolta::frame

std::uint8_t zolta::open_database(std::string_view address, std::string_view user, std::string_view company,
                                  std::string_view site)
{
    const std::string path{address};
    // Has to be asked before opening, since afterwards a file just made looks like one that was
    // there.
    const bool makes = db::is_new_file(path);
    try {
        dicta::open_database(path);
        frame::sign_in(std::string{user}, std::string{company}, std::string{site});
        return 0;
    } catch (const std::exception& error) {
        // No procedure runs for a user who is not signed in, and a file made for nothing is not left behind.
        makes ? db::remove_made(path) : db::close();
        frame::sign_out();
        frame::tell_host(concat("zolta::open_database: ", error.what()));
        return 255;
    }
}

void zolta::close_database()
{
    db::close();
    frame::sign_out();
}

zolta::Windows::Windows()
{
    // A failure leaves `application_` null, which is what `started` reports.
    try {
        application_ = std::make_unique<ui::Application>();
    } catch (const std::exception& error) {
        frame::tell_host(concat("zolta::Windows: ", error.what()));
    }
}

bool zolta::Windows::started() const { return application_ != nullptr; }

zolta::Windows::~Windows() = default;
