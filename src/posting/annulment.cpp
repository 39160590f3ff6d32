#include "posting/annulment.h"

#include "frame/codes.h"
#include "frame/operation_log.h"
#include "ledger/stock.h"
#include "platform/treno.h"

namespace posting {
namespace {

/// Moving stock sets the period to that of each movement, and a reversal must keep the one that the user chose.
struct KeptPeriod {
    ~KeptPeriod()
    {
        GLO.ANO = year;
        GLO.MES = month;
    }

    const Text<4> year = GLO.ANO;
    const Text<2> month = GLO.MES;
};

} // namespace

void mark_annulled(FACJ document)
{
    document.ANULADO = annulled_mark;
    db::update(document, &FACJ::ANULADO);
}

void annul_cash_vouchers(const std::vector<FAIJ>& items)
{
    for (const FAIJ& item : items)
        if (!item.CNSCIG.empty())
            treno::O_ANULACIG(item.CNSCIG, "N");
}

bool return_stock(const CDJ& desk, const FACJ& document, const std::vector<FAIJ>& items)
{
    if (desk.IND_BALANCEO != discharge::by_item)
        return true;

    const KeptPeriod period;
    ledger::StockRun stock{desk};
    bool returned = true;
    for (const FAIJ& item : items) {
        if (item.TIPO_P != item_kind::article || stock.annul(document, item))
            continue;
        frame::log("ERROR AL ACTUALIZAR ARTICULO ", item.ARTICULO, " DE LA FACTURA ", document.FACTURA);
        returned = false;
    }
    return returned;
}

} // namespace posting
