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

namespace posting {
namespace {

/// A line still without its voucher and its dimensions.
MCH entry_of(const FACJ& document, const ItemEntries& source, const dicta::PostingLine& line)
{
    return {.COMPANIA = GLO.CIAUSR,
            .ANO = GLO.ANO,
            .MES = GLO.MES,
            .COMPROBANTE = own::GLO.COMPROBANTE,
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
void store_voucher(const FACJ& document, const DocumentEntries& entries, std::vector<MCH>& lines,
                   bool is_first_key_taken, int& clock)
{
    const MCP header{.COMPANIA = GLO.CIAUSR,
                     .MCPCNS = free_key(document, is_first_key_taken),
                     .COMPROBANTE = own::GLO.COMPROBANTE,
                     .DOCUMENTO = own::GLO.NRODOCTO,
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

    db::execute_later(db::joined(db::insertions_of<MCP>({&header, 1}), db::insertions_of<MCH>(lines),
                                 stamps(document, entries.handled, header.MCPCNS, entries.is_whole)));
    dicta::buffer<MCP>() = header;
    add_to_balances(lines);
}

} // namespace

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

Outcome VoucherMaker::draft(int document) const
{
    const auto header = db::find<FACJ>(document);
    const auto items = items_of(document);
    if (!header || std::ranges::all_of(items, is_posted))
        return {};
    return outcome_of(*header, policies_.apply(*header, items, ThirdParty::ignored));
}

VoucherMaker::~VoucherMaker() { db::drop_ahead(); }

Outcome VoucherMaker::post(int document, std::optional<int> next) const
{
    if (expected_)
        if (std::optional<Outcome> outcome = post_drawn_ahead(document, *expected_, next))
            return std::move(*outcome);

    db::Transaction transaction;
    const auto [lock, items] = lock_for_ledger_with_items(document);
    const auto& [header, is_period_closed] = lock;
    if (header && is_period_closed)
        return {.document = *header, .objection = "Periodo Ya Cerrado", .ends_run = true};
    if (!header || std::ranges::all_of(items, is_posted))
        return {};

    const DocumentEntries entries = policies_.apply(*header, items, ThirdParty::ignored);
    Outcome outcome = outcome_of(*header, entries);
    if (!outcome.objection.empty())
        return outcome;
    if (outcome.lines.empty()) {
        if (const std::string earlier = voucher_among(items); !earlier.empty())
            db::execute_together(stamps(*header, entries.handled, earlier));
        transaction.commit();
        return outcome;
    }
    const bool per_month = remembered(numbered_per_month_, own::GLO.COMPROBANTE, is_numbered_per_month);
    draw_number(GLO.ANOCNT, per_month);
    store(*header, entries, check_number_and_key(concat(header->CNSFACJ)), outcome);
    expect_after_draw(per_month);
    commit_and_lock(transaction, next);
    return outcome;
}

std::optional<Outcome> VoucherMaker::post_drawn_ahead(int document, Expectation expected, std::optional<int> next) const
{
    const Text<16> type_before = own::GLO.COMPROBANTE;
    const auto number_before = own::GLO.NRODOCTO;
    const auto given_up = [&] {
        own::GLO.COMPROBANTE = type_before;
        own::GLO.NRODOCTO = number_before;
        return std::nullopt;
    };

    if (ahead_ && ahead_->document != document)
        db::drop_ahead(); // locked for a document that is not the one at hand
    if (ahead_ && ahead_->document == document && ahead_->refusal)
        std::rethrow_exception(std::move(*std::exchange(ahead_, std::nullopt)).refusal);
    db::Transaction transaction{db::begun_ahead};
    own::GLO.COMPROBANTE = expected.voucher_type;
    LockedAndDrawn read = transaction.took_over() && ahead_
                              ? std::move(ahead_->read)
                              : lock_and_draw(document, GLO.ANOCNT, expected.per_month, expected.number);
    ahead_.reset();
    own::GLO.NRODOCTO = read.drawn;
    if (!read.document) // the usual way tells why
        return given_up();
    const FACJ& header = *read.document;
    if (std::ranges::all_of(read.items, is_posted)) {
        given_up();
        return Outcome{};
    }

    const DocumentEntries entries = policies_.apply(header, read.items, ThirdParty::ignored);
    const auto drawn = own::GLO.NRODOCTO;
    own::GLO.NRODOCTO = number_before; // as it was while the document was read
    Outcome outcome = outcome_of(header, entries);
    if (!outcome.objection.empty())
        return outcome; // and the number goes back with the rest
    if (outcome.lines.empty() || own::GLO.COMPROBANTE != expected.voucher_type)
        return given_up();
    own::GLO.NRODOCTO = drawn;
    store(header, entries, read.check ? *read.check : check_number_and_key(concat(header.CNSFACJ)), outcome);
    expect_after_draw(expected.per_month);
    commit_and_lock(transaction, next);
    return outcome;
}

void VoucherMaker::commit_and_lock(db::Transaction& transaction, std::optional<int> next) const
{
    if (!next || !expected_)
        return transaction.commit();
    // What the caller is told of this document stays as it is.
    const Text<16> type = own::GLO.COMPROBANTE;
    const auto number = own::GLO.NRODOCTO;
    LockedAhead ahead{.document = *next, .read = {}};
    own::GLO.COMPROBANTE = expected_->voucher_type;
    ahead.refusal = transaction.commit_and_begin(
        [&] { ahead.read = lock_and_draw(*next, GLO.ANOCNT, expected_->per_month, expected_->number); });
    own::GLO.COMPROBANTE = type;
    own::GLO.NRODOCTO = number;
    ahead_ = std::move(ahead);
}

void VoucherMaker::store(const FACJ& document, const DocumentEntries& entries, const NumberCheck& check,
                         Outcome& outcome) const
{
    outcome.objection = check.objection;
    if (outcome.objection.empty())
        store_voucher(document, entries, outcome.lines, check.key_is_taken, line_clock_);
    outcome.step = "Actualizando Saldo Cuenta " + outcome.lines.back().CUENTA;
}

/// A series gives its numbers in turn, so the next document of the type is likely to draw the one after.
void VoucherMaker::expect_after_draw(bool per_month) const
{
    int drawn = 0;
    const std::string_view number = own::GLO.NRODOCTO.str();
    const auto [end, failed] = std::from_chars(number.data(), number.data() + number.size(), drawn);
    if (failed != std::errc{} || end != number.data() + number.size() || drawn <= 0)
        return expected_.reset();
    expected_ = Expectation{own::GLO.COMPROBANTE, per_month, concat(drawn + 1)};
}

Outcome VoucherMaker::outcome_of(const FACJ& document, const DocumentEntries& entries) const
{
    own::GLO.COMPROBANTE = remembered(voucher_types_, document.TIPO_FAC, [&] { return voucher_type_of(document); });
    Outcome outcome{.document = document, .problems = entries.problems};
    // The ledger goes by a document's first two characters of company; the entries of any other stay apart.
    const bool adds_up = GLO.CIAUSR == left(document.COMPANIA, 2);

    for (const ItemEntries& source : entries.handled) {
        outcome.step = source.description;
        for (const dicta::PostingLine& line : source.lines) {
            MCH entry = entry_of(document, source, line);
            const std::string_view required = dimensions_of(entry.CUENTA);
            take_dimensions(entry, source.item, required);
            entry.IDTERCERO = identification_of(entry.IDTERCERO);
            if (debugging_ && !required.empty())
                ui::stop(" LOC:IDTERCERO " + entry.IDTERCERO);
            adds_up ? add_up(outcome.lines, std::move(entry)) : outcome.lines.push_back(std::move(entry));
        }
    }
    // An opening base has no type, and goes to the voucher without one.
    if (!outcome.lines.empty() && own::GLO.COMPROBANTE.empty() && !document.TIPO_FAC.empty())
        outcome.objection = concat("Tipo de Factura ", document.TIPO_FAC, " sin Comprobante");
    return outcome;
}

/// The ledger knows a third party by its identification, not by its code.
Text<20> VoucherMaker::identification_of(const Text<20>& party) const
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

} // namespace posting
