// Posting through the ledger library's entry service, which writes a line for every entry and keeps its own vouchers.
#include <algorithm>

#include "frame/codes.h"
#include "frame/module_state.h"
#include "platform/treno.h"
#include "posting/policies.h"
#include "posting/voucher_report.h"
#include "posting/vouchers.h"
#include "zolta/zolta.h"

namespace zolta::posting {
namespace {

// Posts the waiting documents one by one, each in a transaction of its own. post() writes and sums
// up the result in a Posted, and tell() prints from it once that transaction has ended.
class EntryPosting {
public:
    explicit EntryPosting(VoucherReport& report) : report_{report} {}

    void run()
    {
        const Reach reach;
        const std::vector<int> waiting = waiting_documents(DocumentTypes::posted_by_cash, reach.condition());
        if (waiting.empty())
            return reach.say_nothing_found();
        report_.begin_checking();

        for (std::size_t done = 0; done < waiting.size(); ++done) {
            report_.pages().advance(done, waiting.size());
            // Made anew for each document: if post() throws, nothing is assigned, and tell() finds
            // neither problems nor vouchers to print.
            Posted posted;
            const bool goes_on = report_.attempt(waiting[done], [&] { posted = post(waiting[done]); });
            tell(posted);
            if (!goes_on)
                break;
        }
    }

private:
    struct Posted {
        FACJ document;
        std::vector<std::string> problems{};
        std::vector<std::string> vouchers{};
    };

    /// Entries, stamps and the voucher's number stand or fall together.
    Posted post(int consecutive)
    {
        db::Transaction transaction;
        const auto document = lock_for_ledger(consecutive).document;
        // Read again under the lock, as the list in run() may be out of date by the time this
        // document's turn comes.
        const auto items = items_of(consecutive);
        // all_of is also true of an empty list, so a document without items is passed over like
        // one that was posted in the meantime.
        if (!document || std::ranges::all_of(items, is_posted))
            return {};

        // With automatic numbering each document draws its own number. Otherwise own::GLO.NRODOCTO
        // is left alone, and the documents of the run gather under the same number.
        if (alike(own::GLO.TPCBT, automatic_numbering)) {
            use_voucher_type_of(*document);
            draw_number(GLO.ANOCNT);
        }

        const DocumentEntries entries = policies_.apply(*document, items, ThirdParty::tested);
        Posted posted{*document, entries.problems};
        for (const ItemEntries& each : entries.handled) {
            if (!each.lines.empty() && !post_item(each, posted)) {
                report_.refused(document->FACTURA, "Revise Comprobante y Periodo");
                // Leaves without a commit, so a refusal at the third item also undoes the entries
                // and stamps of the first two. The result names no voucher, and so none is
                // printed.
                return {*document, entries.problems};
            }
        }
        // The last voucher written now comes first; failing that, one that an item already had
        // when the document was read.
        stamp_items_without_entries(entries, posted.vouchers.empty() ? voucher_among(items) : posted.vouchers.back());
        transaction.commit();
        return posted;
    }

    /// False when the ledger refuses an entry.
    bool post_item(const ItemEntries& entries, Posted& posted)
    {
        // The ledger service takes the document and item from these buffers, so they are filled
        // before the item's first line.
        dicta::buffer<FACJ>() = posted.document;
        dicta::buffer<FAIJ>() = entries.item;
        GLO.F_I = posted.document.F_EMISION;
        for (const dicta::PostingLine& line : entries.lines)
            if (treno::OASIENTOSCON(cash_source, own::GLO.COMPROBANTE, own::GLO.NRODOCTO, GLO.F_I, GLO.ANO, GLO.MES,
                                    ++entries_, line) != 0)
                return false;

        // The service leaves the voucher's header in this buffer. An item without lines must not
        // get this far, because the key found here would then be an earlier voucher's.
        const std::string voucher = dicta::buffer<MCP>().MCPCNS;
        stamp(entries.item, voucher);
        // Keeps each key once, in order of first use: V1, V1, V2 becomes V1, V2. A repeated key
        // would print the same lines twice.
        if (std::ranges::count(posted.vouchers, voucher) == 0)
            posted.vouchers.push_back(voucher);
        return true;
    }

    /// They go with a voucher of their own document, and wait while it has none.
    static void stamp_items_without_entries(const DocumentEntries& entries, std::string_view voucher)
    {
        for (const ItemEntries& each : entries.handled)
            if (each.lines.empty() && !voucher.empty())
                stamp(each.item, voucher);
    }

    /// Of a document with problems only those are printed.
    void tell(const Posted& posted)
    {
        for (const std::string& problem : posted.problems)
            report_.observe(problem);
        if (posted.problems.empty())
            for (const std::string& voucher : posted.vouchers)
                report_.print(posted.document, lines_from(posted.document, voucher));
    }

    /// A voucher numbered by hand gathers many documents.
    static std::vector<MCH> lines_from(const FACJ& document, std::string_view voucher)
    {
        // The query goes by document alone, so lines of another company or of the document's other
        // vouchers are dropped here.
        std::vector<MCH> lines = posted_lines(document.CNSFACJ);
        std::erase_if(lines, [&](const MCH& line) { return line.COMPANIA != GLO.CIAUSR || line.MCPCNS != voucher; });
        return lines;
    }

    VoucherReport& report_;
    Policies policies_;
    // Counts on through the whole run and is raised before use: a first document with three lines
    // takes 1 to 3, and the next starts at 4.
    int entries_ = 0;
};

} // namespace
} // namespace zolta::posting

void zolta::RPTCONTABLEFACJ()
{
    posting::VoucherReport::run({"Zolta:RptContableFACJ", "Contabilización de Caja"},
                                [](posting::VoucherReport& report) { posting::EntryPosting{report}.run(); });
}

// Takes effect on documents posted after the call, as post() reads the mode for each one.
void zolta::set_voucher_numbering(std::string_view mode) { own::GLO.TPCBT = mode; }
