/*
 * Defines the module's shared variables; one that is added here needs a line in reset too.
 */
#include "frame/module_state.h"

namespace zolta::own {

Globals GLO;
std::vector<PaymentTotal> QFP;
int failed_administrator_logins = 0;

void reset()
{
    GLO = {};
    QFP.clear();
    failed_administrator_logins = 0;
}

} // namespace zolta::own
