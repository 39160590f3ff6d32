#pragma once

#include "frame/codes.h"
#include "frame/update_form.h"
#include "lines/line_rules.h"
#include "platform/muran1.h"

namespace zolta::lines {

/// What the forms of an item and of a payment share. They work on a line of the document in the FACJ buffer, at the
/// desk in the CDJ buffer, and write only while that document is still as they found it.
template <db::Record Line>
class LineForm : public frame::UpdateForm<Line> {
public:
    using frame::UpdateForm<Line>::UpdateForm;

protected:
    /// The line as it is now stored, locked.
    virtual std::optional<Line> lock_line() const = 0;

    /// Why the line cannot be changed; empty when it can.
    virtual std::string why_locked(const Line& line) const = 0;

    /// Tells the user when it may not.
    virtual bool may_delete(const Line& line) = 0;

    bool prepare() override
    {
        if (this->changing())
            this->lock_ = why_locked(this->row_);
        return !this->deleting() || may_delete(this->row_);
    }

    /// The line's third party, looked up where the document's is. One that is neither found nor chosen is left blank.
    /// `chosen_for_typed` runs when a typed code was replaced by a choice.
    ui::Control third_party_entry(
        std::string name, std::string button, ui::Action chosen_for_typed = [] {})
    {
        const auto pick = [this] {
            if (has_party_table())
                choose_third_party();
            return true;
        };
        const auto check = [this, chosen_for_typed] {
            const auto& typed = this->row_.IDTERCERO;
            if (has_party_table() && !typed.empty() && !db::find<PRO>(typed) && choose_third_party())
                chosen_for_typed();
            return true;
        };
        return ui::Entry{std::move(name), "Tercero :", this->row_.IDTERCERO, "s20"}
            .tip("Tercero")
            .lookup(std::move(button), pick)
            .accept_if(check);
    }

    bool is_for_employer() const { return alike(document_.TABLA, "E"); }

    bool save() final { return lock_in_state(document_, document_.ESTADO) && line_is_as_found() && write(); }

    /// The write itself, with the document locked.
    virtual bool write() { return frame::UpdateForm<Line>::save(); }

    const FACJ document_ = dicta::buffer<FACJ>();
    const CDJ desk_ = dicta::buffer<CDJ>();

private:
    bool has_party_table() const { return is_for_employer() || alike(document_.TABLA, "T"); }

    bool choose_third_party()
    {
        if (!is_for_employer())
            GLO.STRING = alike(document_.CLASE_FAC, document_class::income) ? "Cliente" : "Proveedor";
        const auto party = this->choose(is_for_employer() ? muran1::SLCPROEPR : muran1::SLCPROCATG,
                                        PRO{.IDTERCERO = this->row_.IDTERCERO});
        this->row_.IDTERCERO = party.value_or(PRO{}).IDTERCERO;
        return party.has_value();
    }

    /// Another workstation may have numbered a payment, discharged the item or changed it while the form was open.
    bool line_is_as_found()
    {
        if (this->inserting())
            return true;
        const auto now = lock_line();
        if (!now)
            return this->row_is_gone();
        if (this->deleting() && !may_delete(*now))
            return false;
        if (const std::string reason = this->changing() ? why_locked(*now) : ""; !reason.empty())
            return this->refuse(reason);
        return !db::differs(*now, this->stored_) || this->refuse("Otra estación cambió este registro");
    }
};

/// Whether a desk's one-letter setting is one of `letters`, in either case.
inline bool is_one_of(std::string_view setting, std::string_view letters)
{
    return !setting.empty() && letters.find(upper(setting)) != letters.npos;
}

} // namespace zolta::lines
