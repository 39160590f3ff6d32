#include "posting/voucher_maker.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "frame/codes.h"
#include "frame/module_state.h"
#include "frame/variables.h"
#include "posting/voucher_lines.h"
#include "posting/vouchers.h"
#include "runtime/db/transaction.h"
#include "runtime/ui/message.h"
#include "runtime/values/picture.h"
#include "runtime/values/remembered.h"

namespace zolta::posting {
namespace {

/// A line still without its voucher and its dimensions.
MCH entry_of(const FACJ& document, const Text<16>& voucher_type, const ItemEntries& source,
             const dicta::PostingLine& line)
{
    return {.COMPANIA = GLO.CIAUSR,
            .ANO = GLO.ANO,
            .MES = GLO.MES,
            .COMPROBANTE = voucher_type,
            .FECHACTABLE = document.F_EMISION,
            .CUENTA = line.CUENTA,
            .DETALLE = source.description,
            .VALOR = line.VALOR,
            .CANTIDAD = 1,
            .TIPO = line.NTZ,
            .MONEDA = source.item.MONEDA,
            .REFERENCIA1 = document.FACTURA,
            .USUARIO = GLO.USUARIO,
            .FECHA_MDF = today(),
            .FECHA_MDF_TIME = now(),
            .PROGRAMA = "Zolta:RptContableFAIJ",
            .TABLA = cash_source,
            .CNSTABLA = concat(document.CNSFACJ),
            .DIA = format(document.F_EMISION.day(), "n02"),
            .IDMANUAL = "0"};
}

/// The document's consecutive; for the items that it posts later, followed by "-2", "-3" ... Whether the first is taken
/// has just been asked.
std::string free_key(const FACJ& document, bool is_first_taken)
{
    std::string key = concat(document.CNSFACJ);
    for (int voucher = 2; is_first_taken; ++voucher) {
        key = concat(document.CNSFACJ, "-", voucher);
        is_first_taken = is_key_taken(GLO.CIAUSR, key);
    }
    return key;
}

std::string line_key_front()
{
    const Date day = today();
    return concat(GLO.CIAUSR, "#", GLO.IDSEDE, "###", day.year(), "#", format(day.month(), "n02"), "#",
                  format(day.day(), "n02"), "#");
}

/// The items that a voucher posts, and their notes' lines, carry its key. When it posts every item, they need not be
/// named: the document's lock keeps its items as they were read.
std::array<db::Sql, 2> stamps(const FACJ& document, const std::vector<ItemEntries>& handled, std::string_view voucher,
                              bool posts_every_item = false)
{
    const int key = document.CNSFACJ;
    std::array<db::Sql, 2> stamps{db::Sql{"UPDATE FAIJ SET MCPCNS = ? WHERE CNSFACJ = ?", voucher, key},
                                  db::Sql{"UPDATE NDCH SET MCPCNS = ? WHERE NDCCNS = ?", voucher, concat(key)}};
    if (posts_every_item)
        return stamps;

    db::Sql numbers{"IN (NULL"};
    for (const ItemEntries& each : handled)
        numbers += db::Sql{", ?", each.item.ITEM_F};
    numbers += db::Sql{")"};
    stamps[0] += db::Sql{"AND ITEM_F"} + numbers;
    stamps[1] += db::Sql{"AND ITEM"} + numbers;
    return stamps;
}

/// Under the number just drawn, with line keys from `clock` on: the voucher, the stamps of what it posts and its
/// accounts' balances go to the database together, with the commit.
void store_voucher(const FACJ& document, const DocumentEntries& entries, const Voucher& voucher,
                   std::vector<MCH>& lines, bool is_first_key_taken, int& clock)
{
    const MCP header{.COMPANIA = GLO.CIAUSR,
                     .MCPCNS = free_key(document, is_first_key_taken),
                     .COMPROBANTE = voucher.type,
                     .DOCUMENTO = voucher.number,
                     .ANO = GLO.ANO,
                     .MES = GLO.MES,
                     .FECHACTABLE = document.F_EMISION,
                     .REFERENCIA1 = document.FACTURA,
                     .USUARIO = GLO.USUARIO,
                     .FECHA_MDF = today(),
                     .FECHA_MDF_TIME = now(),
                     .PROCEDENCIA = "CAJA",
                     .DETALLE = "AUTOMATICO DE CAJA",
                     .GRUPOUS = GLO.GRUPO};
    for (MCH& line : lines) {
        line.MCPCNS = header.MCPCNS;
        line.DOCUMENTO = header.DOCUMENTO;
    }
    number_lines(lines, line_key_front(), clock);

    db::execute_held(db::joined(db::insertions_of<MCP>({&header, 1}), db::insertions_of<MCH>(lines),
                                stamps(document, entries.handled, header.MCPCNS, entries.is_whole)));
    dicta::buffer<MCP>() = header;
    add_to_balances(lines);
}

/// The document locked with its period, its items, and the voucher drawn with them when one was.
struct Read {
    LedgerLock lock;
    std::vector<FAIJ> items;
    std::optional<Voucher> drawn{};
    std::optional<NumberCheck> check{};
};

Read locked(int document)
{
    auto [lock, items] = lock_for_ledger_with_items(document);
    return {std::move(lock), std::move(items)};
}

Read drawn_ahead(LockedAndDrawn read, const Voucher& expected)
{
    return {{std::move(read.document)}, std::move(read.items), Voucher{expected.type, read.drawn}, read.check};
}

} // namespace

LockAhead::~LockAhead() { db::drop_ahead(); }

void LockAhead::expect_after(const Voucher& drawn, bool per_month)
{
    int number = 0;
    const std::string_view digits = drawn.number.str();
    const auto [end, failed] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (failed != std::errc{} || end != digits.data() + digits.size() || number <= 0)
        return expected_.reset();
    expected_ = Expectation{{drawn.type, concat(number + 1)}, per_month};
}

void LockAhead::commit_locking(db::Transaction& transaction, std::optional<int> next)
{
    if (!next || !expected_)
        return transaction.commit();
    Locked ahead{.document = *next, .read = {}};
    ahead.refusal = transaction.commit_and_begin(
        [&] { ahead.read = lock_and_draw(*next, expected_->voucher, GLO.ANOCNT, expected_->per_month); });
    locked_ = std::move(ahead);
}

void LockAhead::prepare_for(int document)
{
    if (locked_ && locked_->document != document)
        db::drop_ahead(); // locked for a document that is not the one at hand
    if (locked_ && locked_->document == document && locked_->refusal)
        std::rethrow_exception(std::move(*std::exchange(locked_, std::nullopt)).refusal);
}

LockedAndDrawn LockAhead::read(int document, bool taken_over)
{
    LockedAndDrawn read = taken_over && locked_
                              ? std::move(locked_->read)
                              : lock_and_draw(document, expected_->voucher, GLO.ANOCNT, expected_->per_month);
    locked_.reset();
    return read;
}

VoucherMaker::VoucherMaker() : debugging_{frame::system_number("OverCuma", "Debug Contabilizacion", "0") != 0}
{
    for (const CUI& required : db::select<CUI>("JOIN TRC ON TRC.COMPANIA = CUI.COMPANIA AND TRC.INDICE = CUI.INDICE "
                                               "WHERE CUI.COMPANIA = ? ORDER BY CUI.INDICE",
                                               GLO.CIAUSR))
        required_dimensions_[required.CUENTA] += upper(required.INDICE);
    // The items that wait name few third parties, again and again: all of them are known by one statement.
    for (auto& [party, identification] : db::rows<std::string, std::string>(
             "SELECT DISTINCT FAIJ.IDTERCERO, COALESCE(PRO.NIT, FAIJ.IDTERCERO) FROM FAIJ "
             "LEFT JOIN PRO ON PRO.IDTERCERO = FAIJ.IDTERCERO WHERE FAIJ.MCPCNS = '' AND FAIJ.IDTERCERO > ''"))
        identifications_.emplace(party, identification);
}

Outcome VoucherMaker::draft(int document)
{
    const auto header = db::find<FACJ>(document);
    const auto items = items_of(document);
    if (!header || std::ranges::all_of(items, is_posted))
        return {};
    return outcome_of(*header, policies_.apply(*header, items, ThirdParty::ignored), voucher_type_for(*header));
}

Outcome VoucherMaker::post(int document, std::optional<int> next)
{
    // A document that turns out not to take the voucher expected is undone, and posted again without one.
    if (const auto expected = ahead_.expected())
        if (std::optional<Outcome> outcome = post(document, expected, next))
            return std::move(*outcome);
    return *post(document, std::nullopt, next);
}

std::optional<Outcome> VoucherMaker::post(int document, const std::optional<LockAhead::Expectation>& expected,
                                          std::optional<int> next)
{
    if (expected)
        ahead_.prepare_for(document);
    db::Transaction transaction{db::begun_ahead};
    const Read read =
        expected ? drawn_ahead(ahead_.read(document, transaction.took_over()), expected->voucher) : locked(document);
    const auto& [header, is_period_closed] = read.lock;
    if (!header && expected)
        return std::nullopt; // the usual way tells why
    if (header && is_period_closed)
        return Outcome{.document = *header, .objection = "Periodo Ya Cerrado", .ends_run = true};
    if (!header || std::ranges::all_of(read.items, is_posted))
        return Outcome{};

    const DocumentEntries entries = policies_.apply(*header, read.items, ThirdParty::ignored);
    const Text<16> type = voucher_type_for(*header);
    Outcome outcome = outcome_of(*header, entries, type);
    if (!outcome.objection.empty())
        return outcome; // and a number drawn goes back with the rest
    if (expected && (outcome.lines.empty() || type != expected->voucher.type))
        return std::nullopt;
    if (outcome.lines.empty()) {
        if (const std::string earlier = voucher_among(read.items); !earlier.empty())
            db::execute_together(stamps(*header, entries.handled, earlier));
        transaction.commit();
        return outcome;
    }
    const bool per_month = expected
                               ? expected->per_month
                               : remembered(numbered_per_month_, type, [&] { return is_numbered_per_month(type); });
    const Voucher voucher{type, read.drawn ? read.drawn->number : next_number(type, GLO.ANOCNT, per_month)};
    store(*header, entries, voucher, read.check ? *read.check : check_number_and_key(voucher, concat(header->CNSFACJ)),
          outcome);
    ahead_.expect_after(voucher, per_month);
    ahead_.commit_locking(transaction, next);
    return outcome;
}

void VoucherMaker::store(const FACJ& document, const DocumentEntries& entries, const Voucher& voucher,
                         const NumberCheck& check, Outcome& outcome)
{
    own::GLO.NRODOCTO = voucher.number; // which the posting window shows when the run ends
    outcome.objection = check.objection;
    if (outcome.objection.empty())
        store_voucher(document, entries, voucher, outcome.lines, check.key_is_taken, line_clock_);
    outcome.step = "Actualizando Saldo Cuenta " + outcome.lines.back().CUENTA;
}

/// The voucher type of the document's own type, which the posting window shows when the run ends.
Text<16> VoucherMaker::voucher_type_for(const FACJ& document)
{
    own::GLO.COMPROBANTE = remembered(voucher_types_, document.TIPO_FAC, [&] { return voucher_type_of(document); });
    return own::GLO.COMPROBANTE;
}

Outcome VoucherMaker::outcome_of(const FACJ& document, const DocumentEntries& entries, const Text<16>& voucher_type)
{
    Outcome outcome{.document = document, .problems = entries.problems};
    // The ledger goes by a document's first two characters of company; the entries of any other stay apart.
    const bool adds_up = GLO.CIAUSR == left(document.COMPANIA, 2);

    for (const ItemEntries& source : entries.handled) {
        outcome.step = source.description;
        for (const dicta::PostingLine& line : source.lines) {
            MCH entry = entry_of(document, voucher_type, source, line);
            const std::string_view required = dimensions_of(entry.CUENTA);
            take_dimensions(entry, source.item, required);
            entry.IDTERCERO = identification_of(entry.IDTERCERO);
            if (debugging_ && !required.empty())
                ui::stop(" LOC:IDTERCERO " + entry.IDTERCERO);
            adds_up ? add_up(outcome.lines, std::move(entry)) : outcome.lines.push_back(std::move(entry));
        }
    }
    // An opening base has no type, and goes to the voucher without one.
    if (!outcome.lines.empty() && voucher_type.empty() && !document.TIPO_FAC.empty())
        outcome.objection = concat("Tipo de Factura ", document.TIPO_FAC, " sin Comprobante");
    return outcome;
}

/// The ledger knows a third party by its identification, not by its code.
Text<20> VoucherMaker::identification_of(const Text<20>& party)
{
    return remembered(identifications_, party, [&]() -> Text<20> {
        const auto known = party.empty() ? std::nullopt : db::find<PRO>(party);
        return known ? Text<20>{known->NIT} : party;
    });
}

std::string_view VoucherMaker::dimensions_of(const Text<30>& account) const
{
    const auto required = required_dimensions_.find(account);
    return required == required_dimensions_.end() ? std::string_view{} : required->second;
}

} // namespace zolta::posting
