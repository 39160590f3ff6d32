// What one third party was invoiced, as commitments and as cash documents, and the lines of each.

#include <cmath>

#include "frame/codes.h"
#include "frame/module.h"
#include "invoicing/criteria_screen.h"
#include "runtime/print/groups.h"
#include "zolta/zolta.h"

namespace zolta::invoicing {
namespace {

// These values travel with an invoice to WINSLCITEMS, where lines_of compares them to choose the
// table to read.
constexpr auto from_documents = "FACJ", from_commitments = "FCT";

// An invoice from either source in one shape. `key` holds CNSFCT or CNSFACJ as text, so it
// identifies an invoice only together with `origin`, which views one of the constants above and
// needs no copy.
struct Invoice {
    std::string_view origin;
    Text<40> key;
    Text<20> number;
    Date date, due;
    double value = 0, paid = 0;

    double balance() const { return value - paid; }
    const char* origin_name() const { return origin == from_documents ? "Caja" : "Cuentas x Cobrar"; }
};

constexpr auto all = "T", paid_up = "P", pending = "E";

// Compares the two columns by the chosen state. With a value of 100, paid 100 counts as paid up
// and paid 40 as pending, while paid 120 fits neither and appears only under "Todas". `value` and
// `paid` are written into the SQL as they stand, so they must be column names from the code and
// not user input.
db::Sql and_state(const Text<1>& wanted, std::string_view value, std::string_view paid)
{
    return {wanted == all ? "" : concat("AND ", value, wanted == paid_up ? " = " : " > ", paid)};
}

std::vector<Invoice> invoices_of(std::string_view third_party, const Text<1>& wanted)
{
    std::vector<Invoice> invoices;
    // Only the working company's commitments of class C without a state are read. Both queries
    // must select their columns in the order of the type list, since the rows are bound by
    // position.
    for (const auto& [key, number, date, due, value, paid] : db::rows<Text<40>, Text<20>, Date, Date, double, double>(
             db::Sql{"SELECT CNSFCT, N_FACTURA, F_FACTURA, F_VENCE, VR_TOTAL, ACUM_PAG FROM FCT"
                     " WHERE IDTERCERO = ? AND COMPANIA = ? AND CLASE = 'C' AND ESTADO = ''",
                     third_party, GLO.CIAUSR} +
             and_state(wanted, "VR_TOTAL", "ACUM_PAG") + db::Sql{"ORDER BY CNSFCT"}))
        invoices.push_back({from_commitments, key, number, date, due, value, paid});

    // What a merged or split document charged is now on other documents.
    for (const auto& [key, number, date, value, paid] : db::rows<int, Text<20>, Date, double, double>(
             db::Sql{"SELECT CNSFACJ, FACTURA, F_EMISION, TOTAL_FRA, VALOR_PAGADO FROM FACJ"
                     " WHERE IDTERCERO = ? AND ANULADO = '' AND ESTADO NOT IN (?, ?)",
                     third_party, document_state::merged, document_state::split} +
             and_state(wanted, "TOTAL_FRA", "VALOR_PAGADO") + db::Sql{"ORDER BY CNSFACJ"}))
        invoices.push_back({from_documents, concat(key), number, date, {}, value, paid});

    // Mixes the two sources into one list. The sort is stable, so for the same number and date
    // commitments stay ahead of cash documents, and each source keeps the key order of its query.
    std::ranges::stable_sort(invoices, {}, [](const Invoice& each) { return std::tie(each.number, each.date); });
    return invoices;
}

// The user picks a third party and a state, and filter() reads the invoices anew. find() and
// show_items() work on the rows already listed, so a changed third party or state has no effect on
// them until the next filter.
class InvoiceQuery : public CriteriaScreen {
public:
    InvoiceQuery()
        : CriteriaScreen{"Zolta:WinSlcFCTyFACJ",
                         {"?LOC:TERCERO", "?CallLookup", "?Close", "?Button3", "?LOC:FACTURA", "?Button4"}}
    {}

private:
    ui::Window layout() override
    {
        invoices_.select_button("?Button4");
        const auto total = [](const Decimal& amount, const char* name) {
            return ui::Display{"", amount, "n-18.2"}.named(name).strong();
        };
        return {
            "Consulta de Facturación por Tercero",
            ui::Column{
                ui::Group{
                    "", ui::Form{party_entry("?LOC:TERCERO", "Tercero :", party_, "?CallLookup"),
                                 ui::Row{ui::DropList{"?LOC:FILTRAR",
                                                      "Consultar :",
                                                      wanted_,
                                                      {{"Todas", all}, {"Pagadas", paid_up}, {"Pendientes", pending}}},
                                         ui::Button{"?Button3", "Filtrar", [this] { filter(); }}.as_default()}}},
                ui::Tabs{ui::Tab{
                    "Por Factura",
                    ui::Column{
                        ui::Entry{"?LOC:FACTURA", "Factura :", sought_, "s16"}.on_accept([this] { find(); }),
                        invoices_.control(12),
                        ui::Row{ui::Spacer{}, ui::Grid{ui::Row{ui::Label{""}, ui::Label{"Valor"}, ui::Label{"Pagado"},
                                                               ui::Label{"Saldo"}},
                                                       ui::Row{ui::Label{""}, total(totals_.value, "?LOC:TOTAL_VALOR"),
                                                               total(totals_.paid, "?LOC:TOTAL_PAGADO"),
                                                               total(totals_.balance, "?LOC:TOTAL_SALDO")}}}}}},
                ui::Row{ui::Spacer{}, ui::Button{"?Button4", "Ver Items", [this] { show_items(); }},
                        ui::CloseButton{"?Close", "Salir"}}}};
    }

    void filter()
    {
        // Starts empty, so when the query fails the list and the totals are cleared and do not go
        // on showing the previous third party's figures.
        std::vector<Invoice> invoices;
        frame::attempt([&] { invoices = invoices_of(party_.code, wanted_); });
        // The sums must be taken before the vector is moved into the list below, which leaves it
        // without its rows to add up.
        totals_ = {print::sum(invoices, &Invoice::value), print::sum(invoices, &Invoice::paid),
                   print::sum(invoices, &Invoice::balance)};
        invoices_.assign(std::move(invoices));
    }

    /// A number that begins with what was typed wins over one that only contains it.
    void find()
    {
        const std::string typed = upper(sought_);
        // The looser search goes first so that the stricter one below can override it. Typing "12"
        // with A12 and 120 listed marks A12 and then moves to 120; with A12 alone the mark stays
        // there. Both sides are put in upper case, so case does not matter. Empty text matches
        // every row and marks the first.
        invoices_.highlight_first(
            [&](const Invoice& each) { return upper(each.number).find(typed) != std::string::npos; });
        invoices_.highlight_first([&](const Invoice& each) { return upper(each.number).starts_with(typed); });
    }

    void show_items()
    {
        // current() gives null when no row is marked, as with an empty list, and then the user is
        // asked to mark one.
        if (const Invoice* invoice = invoices_.current())
            zolta::WINSLCITEMS(invoice->key, invoice->origin);
        else
            ui::message("Marque la Factura para la Cual Desea Ver Items", "Ver Items", ui::Icon::information);
    }

    Party party_;
    // Starts with no condition on the state, so the first filter lists paid and pending invoices
    // alike.
    Text<1> wanted_ = all;
    Text<16> sought_;
    struct {
        Decimal value, paid, balance;
    } totals_;
    ui::List<Invoice> invoices_{"?List",
                                {{"Factura", &Invoice::number, "s20"},
                                 {"Fechas\nFactura", &Invoice::date, "d6."},
                                 {"Fechas\nVencimiento", &Invoice::due, "d6."},
                                 {"Valor", &Invoice::value, "n17.2"},
                                 {"Pagado", &Invoice::paid, "n18.2"},
                                 {"Saldo", &Invoice::balance, "n18.2"},
                                 {"Origen", &Invoice::origin_name, "s20"}}};
};

// One line of either kind of invoice, filled by the line_of overload for its row type.
struct InvoiceLine {
    int number = 0;
    Text<20> code;
    Text<50> description;
    double quantity = 0, price = 0;
    Text<2> nature;

    // The list shows the quantity without its fraction, but value() multiplies the full one: 2.75
    // units at 100 show as 2 with a value of 275.
    double whole_quantity() const { return std::trunc(quantity); }
    double value() const { return quantity * price; }
};

// A charge is an amount without a quantity. It gets quantity 1 and its total as the price, so that
// value() returns that total unchanged.
InvoiceLine line_of(const FCTI& charge)
{
    return {charge.N_CUOTA,  charge.IMPUTACION, db::find_or_blank<IPF>(GLO.CIAUSR, charge.IMPUTACION).DESCRIPCION, 1,
            charge.VR_TOTAL, charge.DB_CR};
}

InvoiceLine line_of(const FAIJ& item)
{
    // The line starts as a debit, which stands for articles. For any other kind, the cash concept
    // found under the same code supplies both description and nature.
    InvoiceLine line{item.ITEM_F, item.ARTICULO, {}, item.Q_FACTURA, item.PRECIO, nature::debit};
    if (item.TIPO_P == item_kind::article) {
        // The article is looked up by company, GLO.BODEGA and code. One that is not found leaves
        // the description blank, but the line is still listed with its amounts.
        line.description = db::find_or_blank<ART>(GLO.CIAUSR, GLO.BODEGA, item.ARTICULO).DESCRIPCION;
    } else {
        const CPJ cash_concept = db::find_or_blank<CPJ>(item.ARTICULO);
        line.description = cash_concept.DESCRIPCION;
        line.nature = cash_concept.NTZ;
    }
    return line;
}

// Reads the lines from the table that belongs to `origin`. An origin that equals neither constant
// gives an empty list and no error.
std::vector<InvoiceLine> lines_of(std::string_view key, std::string_view origin)
{
    std::vector<InvoiceLine> lines;
    if (origin == from_commitments)
        for (const FCTI& charge : db::select<FCTI>("WHERE CNSFCT = ? ORDER BY N_CUOTA", key))
            lines.push_back(line_of(charge));
    // The key of a cash document is a number that invoices_of turned into text, so it is turned
    // back here: "4711" is searched as 4711.
    if (origin == from_documents)
        for (const FAIJ& item : db::select<FAIJ>("WHERE CNSFACJ = ? ORDER BY ITEM_F", Value{key}.integer()))
            lines.push_back(line_of(item));
    return lines;
}

class InvoiceLines : public frame::Screen {
public:
    // Key and origin are copied into strings because the views may point into a row of the calling
    // window's list. The origin is clipped so that trailing blanks do not spoil the comparison in
    // lines_of.
    InvoiceLines(std::string_view key, std::string_view origin)
        : Screen{"Zolta:WinSlcItems", {"?Close"}}, key_{key}, origin_{clip(origin)}
    {}

private:
    ui::Window layout() override
    {
        return {"Consulta Items de Factura",
                ui::Column{ui::Tabs{ui::Tab{"Por Item", lines_.control()}},
                           ui::Row{ui::Spacer{}, ui::CloseButton{"?Close", "Salir"}.as_default()}}};
    }

    void opened() override
    {
        // The lines are read once, on opening. If that fails, the window stays open with an empty
        // list.
        frame::attempt([this] { lines_.assign(lines_of(key_, origin_)); });
    }

    std::string key_, origin_;
    ui::List<InvoiceLine> lines_{"?List",
                                 {{"Item", &InvoiceLine::number, "n-7"},
                                  {"Referencia", &InvoiceLine::code, "s20"},
                                  {"Descripción", &InvoiceLine::description, "s50"},
                                  {"Cantidad", &InvoiceLine::whole_quantity, "n-7"},
                                  {"Precio", &InvoiceLine::price, "n-18.2"},
                                  {"Valor", &InvoiceLine::value, "n-17.2"},
                                  {"Db_Cr", &InvoiceLine::nature, "s2"}}};
};

} // namespace
} // namespace zolta::invoicing

void zolta::WINSLCFCTYFACJ() { invoicing::InvoiceQuery{}.run(); }

void zolta::WINSLCITEMS(std::string_view key, std::string_view origin) { invoicing::InvoiceLines{key, origin}.run(); }
