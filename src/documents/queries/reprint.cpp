// "ReImpresion Recibos de Caja": the documents of a range of numbers and dates, printed again.
#include "documents/papers.h"
#include "documents/queries/document_query.h"
#include "frame/codes.h"
#include "frame/controls.h"
#include "frame/module.h"
#include "zolta/zolta.h"

namespace zolta::documents {
namespace {

void warn(const std::string& text) { ui::message(text, "Revise", ui::Icon::warning); }

/// An income document that has no tape is passed over.
void reprint_on_paper(const db::Sql& selection)
{
    db::for_each<FACJ>(selection, "FACTURA", [](const FACJ& document) {
        // The format is asked for each document, so one run may mix papers. The test that follows
        // holds back only income documents: one of another class is printed in whatever format it
        // has.
        const std::string format = print_format_of(document);
        if (is_tape(format) || !alike(document.CLASE_FAC, document_class::income))
            print_on_paper(document, format);
    });
}

// Asks for a range of dates and a range of numbers, then prints what lies in both. The dates live
// in GLO because the selection window opened from the number entries reads its range there.
// Printing goes through the templates or document by document, on the same condition.
class Reprint : public frame::Screen {
public:
    Reprint() : Screen{"Zolta:WinImpFACJ", {"?GLO:F_I", "?GLO:F_F", "?LOC:DESDE", "?LOC:HASTA", "?OK", "?Close"}} {}

private:
    bool prepare() override
    {
        // Starts without dates, so a range left in GLO by another window is neither shown nor
        // used.
        GLO.F_I = GLO.F_F = {};
        return true;
    }

    // The dates are shared with other windows, so they are cleared again on leaving; otherwise the
    // next reader of GLO would inherit this range.
    void closed() override { GLO.F_I = GLO.F_F = {}; }

    ui::Window layout() override
    {
        // Fills the end of the range only while it is empty. Typing "120" as the first number is
        // thus enough to print that one document, and an end already typed is kept.
        const auto copy_first_number = [this] {
            if (last_.empty())
                last_ = first_;
        };
        const auto heading = [](const char* text) { return ui::Row{ui::Label{text}.strong(), ui::Spacer{}}; };
        const ui::Grid range{
            ui::Row{ui::Label{""}, heading("Desde :"), heading("Hasta :")},
            ui::Row{ui::Label{"Fechas :"},
                    frame::range_start({"?GLO:F_I", "", GLO.F_I, "?Calendar"}, GLO.F_F, "C").width(16),
                    frame::date_entry("?GLO:F_F", "", GLO.F_F, "?Calendar:2", "C").width(16)},
            ui::Row{ui::Label{"Facturas :"},
                    number_entry("?LOC:DESDE", first_, "?CallLookup", "?GLO:F_I").on_accept(copy_first_number),
                    number_entry("?LOC:HASTA", last_, "?CallLookup:2", "?GLO:F_F")}};
        return {"ReImpresion Recibos de Caja",
                ui::Column{ui::Tabs{ui::Tab{"Facturas/Recibos", range}},
                           ui::Row{ui::Spacer{}, ui::Button{"?OK", "Aceptar", [this] { print(); }}.as_default(),
                                   ui::CloseButton{"?Close", "Salir"}}}};
    }

    /// An unknown number opens the selection whatever the dates; the button wants them first, and else goes to `date`.
    ui::Control number_entry(std::string name, Text<16>& number, std::string button, std::string date)
    {
        // An empty number counts as known, so the user can pass through the entry without being
        // sent to the selection. `number` is held by reference: it is first_ or last_, members
        // that outlive the controls.
        const auto is_known = [&number] { return number.empty() || db::exists("FACJ WHERE FACTURA = ?", number); };
        // The lambdas copy is_known and `date`, which are local to this call, and refer to
        // `number` itself so that a choice is written back to the entry.
        return ui::Entry{std::move(name), "", number, "s16"}
            .accept_if([=, this, &number] { return is_known() || pick(number); })
            .lookup(std::move(button), [=, this, &number] { return has_dates(date) && pick(number); });
    }

    bool has_dates(std::string_view field)
    {
        // Missing dates are told apart from reversed ones, so that each gets its own message.
        // Equal dates pass, which allows a range of one day. On failure the result also stops the
        // caller's && before the selection opens.
        const bool is_missing = GLO.F_I.empty() || GLO.F_F.empty();
        if (!is_missing && GLO.F_I <= GLO.F_F)
            return true;
        warn(is_missing ? "Diligencie las Fechas" : "Fecha Inicial Mayor a la Fecha Final");
        control(field).focus();
        return false;
    }

    bool pick(Text<16>& number)
    {
        // The selection is primed with a record that carries only the number typed. If the user
        // leaves without choosing, the number stays as it was and the result is false, so the
        // entry isn't accepted.
        const auto chosen = choose(zolta::SLCFACJITEMS, FACJ{.FACTURA = number});
        if (chosen)
            number = chosen->FACTURA;
        return chosen.has_value();
    }

    void print()
    {
        // Checked before anything is printed, since reversed numbers would select no document.
        // Equal numbers are a valid range of one.
        if (first_ > last_)
            return warn(concat("Rango Inicial de Facturas ", first_, " Mayor al Final ", last_));

        GLO.STRING.clear();
        GLO.STRING99.clear();
        try {
            // Errors of the paper route end here, in frame::stop(). The template route handles
            // failures of its own two reads, so only what is thrown after them arrives.
            uses_templates() ? reprint_through_template(selection()) : reprint_on_paper(selection());
        } catch (const db::Error& error) {
            frame::stop(error, error.what());
        }
    }

    db::Sql selection() const
    {
        // The operator that joins text comes from GLO because it depends on the database. It has
        // to be spliced into the statement, as an operator can't be a parameter.
        const std::string_view joined = clip(GLO.DRIVERPEGAR);
        // The trailing AND has something to join whatever the dates are, since within() starts
        // with "1 = 1". The date is compared as joined text with the year first: 2024, 03 and 15
        // give "20240315", so the order of the text is the order of the dates.
        return db::Sql{"FACTURA >= ? AND FACTURA <= ? AND", first_, last_} +
               within(concat("ANO ", joined, " MES ", joined, " DIA"), format(GLO.F_I, "d12"), format(GLO.F_F, "d12"));
    }

    /// The range starts at the first document that has a form of payment, which names the template.
    void reprint_through_template(const db::Sql& selection)
    {
        // Both reads share this condition and differ in what they add. If documents 10, 11 and 12
        // are selected and only 11 and 12 have a form of payment, the template gets 11 to 12. The
        // last document needs no payment. CNSFACJ settles the order among equal numbers. A read
        // that finds nothing leaves its record blank.
        const db::Sql selected = db::Sql{"WHERE"} + selection;
        FACJ first, last;
        try {
            first = db::first<FACJ>(selected + db::Sql{"AND EXISTS (SELECT 1 FROM FAF JOIN FPF USING (FORMAPAGO) "
                                                       "WHERE FAF.CNSFACJ = FACJ.CNSFACJ) ORDER BY FACTURA, CNSFACJ"})
                        .value_or(first);
            last = db::first<FACJ>(selected + db::Sql{"ORDER BY FACTURA DESC, CNSFACJ DESC"}).value_or(last);
        } catch (const db::Error& error) {
            // A failed read ends the run with a warning, before the shared buffer is touched or a
            // template started.
            return frame::warn(error, error.what());
        }
        dicta::buffer<FACJ>() = last;
        templates_.run(print_format_of(first), first.CNSFACJ, last.CNSFACJ, "X");
    }

    Text<16> first_, last_;
    ReceiptTemplates templates_;
};

} // namespace
} // namespace zolta::documents

void zolta::WINIMPFACJ() { documents::Reprint{}.run(); }
