// A host that calls every procedure before it has what they need: with no arguments before it has opened a database,
// and with one after it has opened that database but without the window system. It writes what each answers, and at
// the end how many failures its error handler was told of.
//
//     early_host [DATABASE]

#include <functional>
#include <iostream>
#include <utility>
#include <vector>

#include "zolta/zolta.h"

namespace {

using Call = std::pair<const char*, std::function<std::string()>>;

struct CountingErrors : zolta::ErrorHandler {
    void report(const zolta::Error&) override { ++reported; }
    int reported = 0;
};

/// A procedure without a result answers -1 here.
template <class Procedure>
std::function<std::string()> answer(Procedure procedure)
{
    return [=] {
        if constexpr (std::is_void_v<decltype(procedure())>)
            return procedure(), std::string{"-"};
        else
            return std::to_string(procedure());
    };
}

const std::vector<Call> lookups{
    {"ONOMBREPAC", [] { return "'" + zolta::ONOMBREPAC("", "1001") + "'"; }},
    {"OVALIITEMAPL", answer(zolta::OVALIITEMAPL)},
    {"OVALIPAGAPL", answer(zolta::OVALIPAGAPL)},
    {"OBSCTRANS", answer([] { zolta::OBSCTRANS("P02", "P02", false); })},
};

const std::vector<Call> shown{
    {"OVALI_TU", answer(zolta::OVALI_TU)},
    {"OVAL_APE", answer([] { return zolta::OVAL_APE("A"); })},
    {"BALANCAJA", answer([] { zolta::BALANCAJA("S", false); })},
    {"OACTMVM", answer([] { return zolta::OACTMVM(1, "", false); })},
    {"OACTMVM_COPY", answer([] { zolta::OACTMVM_COPY(1, "", false); })},
    {"O_CREAFCT", answer([] { return zolta::O_CREAFCT("G", false, "F"); })},
    {"INIAPERTURA", answer(zolta::INIAPERTURA)},
    {"WINAPERTURA", answer(zolta::WINAPERTURA)},
    {"AJUSTFOFI", answer(zolta::AJUSTFOFI)},
    {"WINCUADRE", answer(zolta::WINCUADRE)},
    {"WINCIERRE", answer(zolta::WINCIERRE)},
    {"WINCONSOLIDADO", answer(zolta::WINCONSOLIDADO)},
    {"WINPAGCONS", answer(zolta::WINPAGCONS)},
    {"SLCUSJ", answer(zolta::SLCUSJ)},
    {"WINSLCADM", answer(zolta::WINSLCADM)},
    {"CAJ600", answer(zolta::CAJ600)},
    {"CAJ601R", answer(zolta::CAJ601R)},
    {"CAJ610R", answer(zolta::CAJ610R)},
    {"CAJ610RTIRILLA", answer(zolta::CAJ610RTIRILLA)},
    {"CAJ650R", answer(zolta::CAJ650R)},
    {"BRWFACJ", answer([] { zolta::BRWFACJ("N"); })},
    {"FRMFACJ", answer([] { zolta::FRMFACJ("N"); })},
    {"WINUNIR", answer(zolta::WINUNIR)},
    {"WINDIVIDIR", answer(zolta::WINDIVIDIR)},
    {"WINMODFACJ", answer(zolta::WINMODFACJ)},
    {"CALCULADORA", answer(zolta::CALCULADORA)},
    {"FRMFAIJ", answer(zolta::FRMFAIJ)},
    {"SLCARTRLP", answer(zolta::SLCARTRLP)},
    {"FRMFAF", answer([] { zolta::FRMFAF(); })},
    {"BRWFACJPROP", answer(zolta::BRWFACJPROP)},
    {"FRMFAIJPROP", answer(zolta::FRMFAIJPROP)},
    {"CAJ630R", answer(zolta::CAJ630R)},
    {"CAJ640R", answer(zolta::CAJ640R)},
    {"RPTFACTURA", answer(zolta::RPTFACTURA)},
    {"RPTFAIJ", answer(zolta::RPTFAIJ)},
    {"RPTFAIJT", answer(zolta::RPTFAIJT)},
    {"RPTTIRILLA", answer([] { zolta::RPTTIRILLA(); })},
    {"RPTTIRILLAMN", answer([] { zolta::RPTTIRILLAMN(); })},
    {"RECIBO", answer(zolta::RECIBO)},
    {"RECICAJA", answer(zolta::rpt::RECICAJA)},
    {"RECIBOCAJA", answer(zolta::rpt::RECIBOCAJA)},
    {"SLCFAC", answer(zolta::SLCFAC)},
    {"SLCFACJITEMS", answer(zolta::SLCFACJITEMS)},
    {"WINIMPFACJ", answer(zolta::WINIMPFACJ)},
    {"CAJ830", answer(zolta::CAJ830)},
    {"CAJ831C", answer(zolta::CAJ831C)},
    {"WINSLCANULA", answer(zolta::WINSLCANULA)},
    {"BRWFACJANULA", answer(zolta::BRWFACJANULA)},
    {"WINFACJANULA", answer(zolta::WINFACJANULA)},
    {"RPTFACJANULA", answer([] { zolta::RPTFACJANULA(1); })},
    {"RPTCONTABLEFACJANULA", answer([] { zolta::RPTCONTABLEFACJANULA(1); })},
    {"WINCONTFACJ", answer(zolta::WINCONTFACJ)},
    {"RPTPRECONTABLEFACJ", answer([] { zolta::RPTPRECONTABLEFACJ("C"); })},
    {"RPTCONTABLEFACJ", answer(zolta::RPTCONTABLEFACJ)},
    {"post_by_entries", answer(zolta::post_by_entries)},
    {"WINGENFCT", answer(zolta::WINGENFCT)},
    {"WINRPTFCT", answer(zolta::WINRPTFCT)},
    {"RPTFAFPRO", answer(zolta::RPTFAFPRO)},
    {"TAGCIG", answer(zolta::TAGCIG)},
    {"WINCHGFACJ", answer(zolta::WINCHGFACJ)},
    {"WINCPJPRO", answer(zolta::WINCPJPRO)},
    {"SLCVGSDPRO", answer(zolta::SLCVGSDPRO)},
    {"WINSLCFCTYFACJ", answer(zolta::WINSLCFCTYFACJ)},
    {"WINSLCITEMS", answer([] { zolta::WINSLCITEMS("1", "FACJ"); })},
    {"WINRPTFAIJ", answer(zolta::WINRPTFAIJ)},
    {"RPTFAIJSOL", answer(zolta::RPTFAIJSOL)},
    {"WINRPTFACJ", answer(zolta::WINRPTFACJ)},
    {"RPTFACJ", answer([] { zolta::RPTFACJ("D"); })},
};

void call(const std::vector<Call>& procedures)
{
    for (const auto& [name, procedure] : procedures)
        std::cout << name << " " << procedure() << std::endl;
}

} // namespace

int main(int count, char** arguments)
{
    CountingErrors errors;
    zolta::INIT(&errors, nullptr);
    if (count > 1 && zolta::open_database(arguments[1], "CAJERO") != 0)
        return 1;
    call(lookups);
    call(shown);
    zolta::KILL();
    std::cout << "reported " << errors.reported << std::endl;
}
