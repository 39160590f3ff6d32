// A host with global names of its own that the libraries use too: GLO, HVK, today() and now(). It validates the
// demo's bar desk in DATABASE, which has a shift at every hour, and writes what the library answered and whether its
// own names are as it left them.
//
//     own_names_host DATABASE

#include <ctime>
#include <iostream>

#include "platform/dicta.h"
#include "zolta/zolta.h"

long GLO = 1801;
long HVK[2] = {4, 7};

int today() { return -1; }
int now() { return -2; }

int main(int count, char** arguments)
{
    if (count != 2)
        return 2;
    zolta::INIT(nullptr, nullptr);
    if (zolta::open_database(arguments[1], "CAJERO") != 0)
        return 1;
    const zolta::Windows windows;
    zolta::GLO.CAJA = "02";
    const int validated = zolta::OVALI_TU();

    const std::time_t clock = std::time(nullptr);
    std::tm local{};
    localtime_r(&clock, &local);
    const auto system_today = zolta::Date::from(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    std::cout << "validated " << validated << ", opening "
              << (zolta::GLO.FEC_APERT == system_today ? "today" : "on another day") << ", "
              << zolta::ONOMBREPAC("", "1001") << "\n";
    std::cout << "own " << GLO << " " << HVK[0] << " " << HVK[1] << " " << today() << " " << now() << "\n";
    zolta::KILL();
}
