// Annulling a posted document: its ledger lines are written again, in a new voucher, with the opposite nature.
#include <algorithm>

#include "frame/clock_key.h"
#include "frame/codes.h"
#include "frame/module_state.h"
#include "frame/operation_log.h"
#include "posting/annulment.h"
#include "posting/items.h"
#include "posting/voucher_report.h"
#include "posting/vouchers.h"
#include "runtime/ui/message.h"
#include "zolta/zolta.h"

namespace zolta::posting {
namespace {

std::string description(const FACJ& document) { return "Anulación Factura Caja " + document.FACTURA; }

/// A header or a line, moved to the voucher just numbered. It is dated today, whatever the period.
template <class Row>
Row moved_to(Row row, std::string_view voucher, const FACJ& document)
{
    row.MCPCNS = voucher;
    row.COMPROBANTE = own::GLO.COMPROBANTE;
    row.DOCUMENTO = own::GLO.NRODOCTO;
    row.ANO = GLO.ANO;
    row.MES = GLO.MES;
    row.FECHACTABLE = row.FECHA_MDF = today();
    row.FECHA_MDF_TIME = now();
    row.USUARIO = GLO.USUARIO;
    row.DETALLE = description(document);
    return row;
}

MCP reversed(const MCP& posted, std::string_view voucher, const FACJ& document)
{
    MCP header = moved_to(posted, voucher, document);
    header.TOTALDEBITO = header.TOTALCREDITO = header.REGISTROS = 0;
    header.GRUPOUS = GLO.GRUPO;
    return header;
}

MCH reversed(const MCH& posted, std::string_view voucher, const FACJ& document)
{
    MCH line = moved_to(posted, voucher, document);
    line.DIA = format(line.FECHACTABLE.day(), "n02");
    line.TIPO = posted.TIPO == nature::debit ? nature::credit : nature::debit;
    line.PROGRAMA = "Zolta:RptFacjAnula";
    return line;
}

/// Stores the reversal of `lines` under the number just drawn, and gives its own lines.
std::vector<MCH> store_reversal(const FACJ& document, std::vector<MCH> lines)
{
    const std::string front = concat(GLO.CIAUSR, GLO.IDSEDE, format(today(), "d12"));
    const std::string voucher = frame::clock_key(
        front, key_width, [&](const std::string& key) { return is_key_taken(lines.back().COMPANIA, key); });

    if (const auto header = db::find<MCP>(GLO.CIAUSR, lines.back().MCPCNS))
        db::insert(reversed(*header, voucher, document));
    for (MCH& line : lines)
        line = reversed(line, voucher, document);
    number_lines(lines, front);
    store_lines(lines);
    return lines;
}

bool can_reverse(const FACJ& document, const std::vector<FAIJ>& items)
{
    return !is_annulled(document) && std::ranges::any_of(items, [&](const FAIJ& item) {
        return is_posted(item) && passes_filter(document, item, ThirdParty::tested);
    });
}

void run(VoucherReport& report, int consecutive)
{
    const frame::OperationLog log;
    const Reach reach;
    const CDJ desk = db::find_or_blank<CDJ>(GLO.CAJA);

    db::Transaction transaction;
    const auto document = lock_for_ledger(consecutive).document;
    const auto items = items_of(consecutive);
    if (!document || !reach.covers(*document) || !can_reverse(*document, items))
        return reach.say_nothing_found();

    std::vector<MCH> lines = posted_lines(consecutive);
    if (!lines.empty()) {
        draw_number(GLO.ANO);
        if (const std::string objection = objection_to_number(); !objection.empty()) {
            transaction.commit();
            ui::message(objection, "Anulación", ui::Icon::warning);
            return report.pages().fail();
        }
        lines = store_reversal(*document, std::move(lines));
    }
    mark_annulled(*document);
    annul_cash_vouchers(items);
    if (!return_stock_and_commit(transaction, desk, *document, items))
        return report.pages().fail();

    report.begin_checking();
    report.print(*document, lines);
}

} // namespace
} // namespace zolta::posting

void zolta::RPTCONTABLEFACJANULA(int document)
{
    posting::VoucherReport::run({"Zolta:RptContableFacjAnula", "Anulación Facturas de Caja con Reversión Contable"},
                                [=](posting::VoucherReport& report) { posting::run(report, document); });
}
