/*
 * Carries out the writes of an annulment: the mark on the document, the annulment of its items'
 * cash vouchers, and the return of its articles to stock. The first two leave the transaction
 * open, so return_stock_and_commit() has to come last, and it commits even at a desk where no
 * stock is returned.
 */
#include "posting/annulment.h"

#include <algorithm>
#include <iterator>

#include "frame/codes.h"
#include "frame/operation_log.h"
#include "ledger/stock.h"
#include "platform/treno.h"

namespace zolta::posting {
namespace {

/// Moving stock sets the period to that of each movement, and a reversal must keep the one that the user chose.
struct KeptPeriod {
    // Runs on every way out of the scope, a rethrown error included.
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
    // `document` is a copy, so the caller's own FACJ keeps its old ANULADO.
    document.ANULADO = annulled_mark;
    db::update(document, &FACJ::ANULADO);
}

void annul_cash_vouchers(const std::vector<FAIJ>& items)
{
    for (const FAIJ& item : items)
        if (!item.CNSCIG.empty())
            treno::O_ANULACIG(item.CNSCIG, "N");
}

bool return_stock_and_commit(db::Transaction& transaction, const CDJ& desk, const FACJ& document,
                             const std::vector<FAIJ>& items)
{
    if (desk.IND_BALANCEO != discharge::by_item) {
        transaction.commit();
        return true;
    }

    const KeptPeriod period;
    const auto not_returned = [&](const FAIJ& item) {
        frame::log("ERROR AL ACTUALIZAR ARTICULO ", item.ARTICULO, " DE LA FACTURA ", document.FACTURA);
    };
    std::vector<FAIJ> articles;
    std::ranges::copy_if(items, std::back_inserter(articles),
                         [](const FAIJ& item) { return item.TIPO_P == item_kind::article; });
    ledger::StockRun stock{desk, ledger::StockRun::Posting::with_commit};
    const std::vector<FAIJ> failed = stock.annul(document, articles);
    std::ranges::for_each(failed, not_returned);
    if (!failed.empty())
        return false;
    try {
        transaction.commit();
    } catch (const db::Error& error) {
        // With this kind of posting a refusal may surface only at the commit. One that the stock
        // run traces to an article becomes a logged false; any other error goes on to the caller.
        const auto refused = stock.tells_refusal(document, error);
        if (!refused)
            throw;
        not_returned(*refused);
        return false;
    }
    return true;
}

} // namespace zolta::posting
