#include "host/start_up.h"

#include <cstdlib>

#include "host/demo/master_data.h"
#include "platform/dicta.h"
#include "runtime/db/database.h"
#include "runtime/os/files.h"

namespace host {
namespace {

void make_demo_if_empty()
{
    db::fill_once([] { return db::exists("EPR"); }, demo::insert_master_data);
}

std::string user_of(const Options& options)
{
    const char* login = std::getenv("USER");
    return !options.user.empty() ? options.user : options.demo ? "CAJERO" : upper(login ? login : "");
}

} // namespace

void start_up(const Options& options)
{
    dicta::open_database(!options.database.empty() ? options.database
                                                   : os::user_file(options.demo ? "demo.db" : "zolta.db"));
    if (options.demo)
        make_demo_if_empty();

    const auto company = db::find<EPR>(options.company);
    if (!company)
        throw std::runtime_error{concat("la base de datos no tiene la compañía ", options.company,
                                        "; --demo crea una de demostración en una base de datos vacía")};

    HVK.COMPANIA = GLO.CIAUSR = company->COMPANIA;
    GLO.EMPRESA = company->RAZONSOCIAL;
    GLO.NIT = company->NIT;
    GLO.IDSEDE = options.site;
    GLO.BODEGA = db::value<std::string>("SELECT MIN(BODEGA) FROM BDG"); // until a desk names its own
    GLO.PATHDLL = os::user_file("lib/");

    HVK.APLICACION = application;
    HVK.CNFOPCION = ZOLTA_VERSION;
    HVK.LOGO = os::user_file("logo.png");
    HVK.USUARIO = GLO.USUARIO = user_of(options);
    HVK.GRUPO = GLO.GRUPO = db::find_or_blank<SUS>(application, GLO.USUARIO).GRUPO;
}

} // namespace host
