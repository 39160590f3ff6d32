/*
 * Runs a report over documents and shows their ledger vouchers, both on printed pages and as
 * export lines of one fixed column order. The static run builds the form and the heading, makes
 * the report and hands it to the caller's body, which calls attempt, observe and print document by
 * document. Failures in the work given to attempt become observations and set a flag that run
 * turns into a cancelled response. Names of accounts and parties are kept in maps for the length
 * of the run, and know_parties is best called before print so that parties need no query each.
 */
#include "posting/voucher_report.h"

#include <algorithm>
#include <utility>

#include "frame/codes.h"
#include "frame/module.h"
#include "frame/page_heading.h"
#include "posting/vouchers.h"
#include "runtime/ui/message.h"
#include "runtime/values/remembered.h"

namespace zolta::posting {
namespace {

using print::text;

// The heading's height also decides where it starts: report_form puts it that far above the body,
// so a body at 2188 has its heading at 782.
constexpr double heading_height = 1406, row = 140;

/// A dimension's place in the two rows of a voucher line.
struct DimensionColumn {
    const char* title;
    Text<20> MCH::*value;
    double x, y;
};

// The columns of the first row must stay before those of the second: line_band takes its height
// from the last column that it shows.
constexpr DimensionColumn dimension_columns[] = {
    {"Tercero", &MCH::IDTERCERO, 4300, 0},
    {"Ccosto", &MCH::CCOSTO, 5200, 0},
    {"Depto", &MCH::DPTO, 6100, 0},
    {"Sucursal", &MCH::SUCURSAL, 7000, 0},
    {"Ubicación", &MCH::UBICACION, 1000, row},
    {"Area", &MCH::AREA, 2100, row},
    {"Seccion", &MCH::SECCION, 3200, row},
    {"Grupo", &MCH::GRUPO, 4300, row},
    {"SubGrupo", &MCH::SUBGRUPO, 5200, row},
    {"Producto", &MCH::PRODUCTO, 6100, row},
    {"Proyecto", &MCH::PROYECTO, 7000, row},
};

// The amount ends at 2850 + 1050 = 3900, just before the nature that line_band puts at 3980.
print::Item amount(double y, const Value& value) { return text(2850, y, value, "n-18.2").right(1050); }

print::Band heading(const VoucherReport::Style& style)
{
    constexpr double period = 690, documents = 890, lines = 1060;
    print::Band band = frame::page_heading(style.title, style.procedure, page_width);
    band.height = heading_height;
    band.add({text(0, period, "Período").bold(), text(550, period, GLO.ANO), text(880, period, GLO.MES),
              print::box(-40, documents - 40, page_width + 80, 510).filled(0xE8E8E8),
              text(600, documents, "Factura").bold(), text(1650, documents, "Fecha ").bold(),
              text(2400, documents, "Tercero").bold(), text(6100, documents, "Comprobante").bold(),
              text(7000, documents, "Documento").bold(), text(150, lines, "Cuenta").bold(),
              text(1000, lines, "Observaciones").bold(), text(2850, lines, "Valor").right(1050).bold()});
    // The titles take their places from the table that line_band uses too, so a column moved there
    // moves with its title.
    for (const DimensionColumn& column : dimension_columns)
        band.add({text(column.x, lines + column.y, column.title).bold()});
    return band;
}

print::Band observation_band(std::string_view observation) { return {170, {text(1000, 30, observation)}}; }

print::Band document_band(const FACJ& document, const MCH& voucher, std::string_view party_name)
{
    const auto party = code_and_name(document.IDTERCERO, party_name);
    return {260,
            {text(0, 80, document.CNSFACJ).bold(), text(600, 80, document.FACTURA).bold(),
             text(1650, 80, document.F_EMISION, "d6.").bold(), text(2400, 80, party).bold(),
             text(6100, 80, voucher.COMPROBANTE).bold(), text(7000, 80, voucher.DOCUMENTO).bold()}};
}

/// It takes a second row only when it has a dimension to show there.
print::Band line_band(const MCH& line, std::string_view account_name)
{
    print::Band band{
        row, {text(150, 0, line.CUENTA), text(1000, 0, account_name), amount(0, line.VALOR), text(3980, 0, line.TIPO)}};
    for (const DimensionColumn& column : dimension_columns) {
        if ((line.*column.value).empty())
            continue;
        band.add({text(column.x, column.y, line.*column.value)});
        // A line with only CCOSTO stays at 0 + 140 = 140 high; one that also has AREA grows to 140
        // + 140 = 280.
        band.height = column.y + row;
    }
    return band;
}

print::Band totals_band(Decimal debits, Decimal credits)
{
    return {240,
            {text(1900, 30, "Total Debitos :").bold(), amount(30, debits).bold(),
             text(4300, 30, "Total Creditos :").bold(), text(5200, 30, credits, "n-18.2").right(1050).bold(),
             print::rule(0, 220, page_width)}};
}

// A failure of the step's own in one of the two stamping statements is shown as a short message
// that starts with the statement's opening words. Other errors go to the frame's error report. The
// prefixes must match how the stamps are written, up to the space after the table.
void tell_of(const db::Error& error)
{
    for (const std::string_view stamping : {"UPDATE FAIJ ", "UPDATE NDCH "})
        if (error.is_the_steps_own() && error.statement.starts_with(stamping))
            return ui::stop(concat(stamping, error.what()));
    frame::errors().report(error);
}

} // namespace

frame::ReportForm report_form(std::string procedure, Geometry geometry, double heading_height)
{
    const print::Area body{344, geometry.top, page_width, geometry.height};
    return {std::move(procedure),
            frame::progress_texts::spanish,
            concat("#REPORT,AT(", body.x, ",", body.y, ",", body.width, ",", body.height,
                   "),PAPER(PAPER:USER,8500,11000)#DETAIL,AT(,,,", geometry.line_height, ")"),
            {.font = {.size = 7.5}, .header_at = {body.x, body.y - heading_height}, .body = body}};
}

Text<80> code_and_name(std::string_view code, std::string_view name) { return concat(code, "  ", name); }

void VoucherReport::run(const Style& style, const std::function<void(VoucherReport&)>& body)
{
    // The report lives only inside the lambda, so its flag is copied out before it goes. When no
    // period is chosen the body is not run and the flag stays false.
    bool refused_any = false;
    frame::ReportForm form = report_form(style.procedure, style.geometry, heading_height);
    form.writes = style.writes;
    frame::run_report(form, [&](frame::Report& pages) {
        if (!chosen_period())
            return;
        pages.header(heading(style));
        VoucherReport report{style, pages};
        body(report);
        refused_any = report.refused_any_;
    });
    if (refused_any)
        dicta::response() = dicta::Response::cancelled;
}

void VoucherReport::begin_checking() { pages_.conclude_with(observation_band(frame::Report::all_clear)); }

void VoucherReport::observe(std::string_view problem)
{
    // The cut text goes to both the page and the export, so neither shows more than the style's
    // width.
    const std::string_view observation = left(problem, style_.observation_width);
    pages_.found_inconsistency();
    pages_.print(observation_band(observation));
    // A blank voucher line fills the other columns, which keeps an observation's export line in
    // step with those of vouchers.
    export_line(observation, {}, {}, {}, {});
}

void VoucherReport::refused(std::string_view number, std::string_view reason)
{
    refused_any_ = true;
    observe(concat("Factura ", number, " no Contabilizada : ", reason));
}

/// A document whose commit went unanswered may be posted or not; posting again finishes it, as the run takes only the
/// items that are not posted.
void VoucherReport::left_unknown(int document, const db::Error& error)
{
    refused_any_ = true;
    observe(concat("Factura de Consecutivo ", document, " sin confirmar : ", db::what_was_lost(error),
                   "; contabilice de nuevo"));
}

// Only a failure with the same text as the one just before it is kept from the user: failures A,
// A, B, A give three messages, while each of the four is still listed in the report. A success in
// between does not reset this. Exceptions other than db::Error pass through to the caller.
bool VoucherReport::attempt(int document, const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const db::Error& error) {
        // What fails for one document may fail for thousands: the report lists them, and one message is enough.
        if (std::exchange(last_failure_, error.what()) != error.what())
            tell_of(error);
        // An error that spoils no more than the innermost level leaves the run usable, and its own
        // text is the reason shown. With a wider one the caller must stop, and the reason tells
        // what was lost.
        const bool goes_on = error.spoils == db::Error::Spoils::innermost;
        // A document that may have been kept must not be called unposted, so it gets a wording of
        // its own.
        if (error.left == db::Error::Left::maybe_kept)
            left_unknown(document, error);
        else
            refused(concat("de Consecutivo ", document), goes_on ? error.what() : db::what_was_lost(error));
        return goes_on;
    }
}

void VoucherReport::print(const FACJ& document, const std::vector<MCH>& lines)
{
    // The title takes the voucher's type and number from the first line, so there must be one.
    if (lines.empty())
        return;
    const print::Band title = document_band(document, lines.front(), name_of_party(document.IDTERCERO));
    // Room is asked for the title and four rows, 260 + 4 * 140 = 820, so that a title does not
    // stand alone at the foot of a page. That holds two lines of two rows each.
    pages_.keep_together(title.height + 4 * row);
    pages_.print(title);

    // The totals run along with the lines, and each export line carries them as they stand after
    // it. A debit of 100 followed by credits of 40 and 60 exports 100 and 0, then 100 and 40, then
    // 100 and 100. A line whose nature is not debit counts as a credit.
    Decimal debits, credits;
    for (const MCH& line : lines) {
        (line.TIPO == nature::debit ? debits : credits) += line.VALOR;
        const Text<60>& account_name = name_of(line.CUENTA);
        pages_.print(line_band(line, account_name));
        export_line({}, line, account_name, debits, credits);
    }
    pages_.print(totals_band(debits, credits));
}

void VoucherReport::export_line(std::string_view observation, const MCH& line, std::string_view account_name,
                                Decimal debits, Decimal credits)
{
    using frame::export_amount, frame::export_whole;
    // The order here is that of the exported columns, which differs from the printed one; whoever
    // reads the export depends on it.
    std::vector<Value> values{observation,    line.CUENTA,    export_amount(line.VALOR),
                              line.SUCURSAL,  line.UBICACION, line.CCOSTO,
                              line.IDTERCERO, line.DPTO,      line.TIPO,
                              account_name,   line.PROYECTO,  line.PRODUCTO,
                              line.SUBGRUPO,  line.GRUPO,     line.SECCION,
                              line.AREA};
    constexpr int debits_tag = 63, credits_tag = 65;
    // With totals a line has 20 values, without them 16. They come last, so the columns before
    // them keep their places either way.
    if (style_.exports_totals)
        values.insert(values.end(), {export_whole(debits_tag), export_amount(debits), export_whole(credits_tag),
                                     export_amount(credits)});
    pages_.export_line(values);
}

// Each account is looked up once per report. A blank name given after the database was lost is
// remembered like a real one.
const Text<60>& VoucherReport::name_of(const Text<30>& account)
{
    return remembered(account_names_, account, [&] {
        return unless_lost([&] { return db::find_or_blank<CUE>(GLO.CIAUSR, account).NOMCUENTA; });
    });
}

// The list is taken by value because it is sorted and thinned out here. Calling again is cheap,
// since parties already known are dropped before anything is asked.
void VoucherReport::know_parties(std::vector<Text<20>> parties)
{
    std::ranges::sort(parties);
    // Unique removes only neighbours that are equal, hence the sort before it.
    const auto [end, _] = std::ranges::unique(parties);
    parties.erase(end, parties.end());
    std::erase_if(parties, [&](const Text<20>& party) { return party_names_.contains(party); });

    // The parties are asked for in portions: 1200 of them take three statements, for 500, 500 and
    // 200.
    constexpr std::size_t page = 500;
    for (std::size_t first = 0; first < parties.size(); first += page) {
        const auto some = std::span{parties}.subspan(first, std::min(page, parties.size() - first));
        for (auto& [party, name] : unless_lost([&] {
                 return db::rows<Text<20>, Text<200>>(db::Sql{"SELECT IDTERCERO, RAZONSOCIAL FROM PRO WHERE"} +
                                                      db::among("IDTERCERO", some, page));
             }))
            party_names_.emplace(party, name);
        // Parties that the statement did not return get a blank entry, which keeps name_of_party
        // from asking for them again one by one. Names already entered are left alone by
        // try_emplace.
        for (const Text<20>& party : some)
            party_names_.try_emplace(party); // one that is not there has no name
    }
}

const Text<200>& VoucherReport::name_of_party(const Text<20>& party)
{
    return remembered(party_names_, party,
                      [&] { return unless_lost([&] { return db::find_or_blank<PRO>(party).RAZONSOCIAL; }); });
}

} // namespace zolta::posting
