#pragma once

#include "lines/dimensions.h"
#include "lines/line_form.h"

namespace zolta::lines {

/// The form of an item line: an article or a cash concept.
class ItemForm : public LineForm<FAIJ> {
public:
    explicit ItemForm(std::string procedure = "Zolta:FrmFAIJ", Picture price_picture = "n17.2");

protected:
    // What the form of a tip does in its own way.
    FAIJ new_row() override;
    std::string why_locked(const FAIJ& item) const override;
    bool write() override;
    virtual bool may_choose_kind() const;
    /// Whether a line that needs a voucher keeps the voucher's price and currency.
    virtual bool voucher_fixes_price() const { return changing(); }
    /// After a code was accepted.
    virtual void take_price();
    /// Whether the line may be saved with its code. If not, the user is sent to mend it.
    virtual bool check_code();
    /// Whether the counter adds a payment of a loan form for the line.
    virtual bool brings_a_loan() const;

    static bool has_left_stock(const FAIJ& item) { return is_article(item) && !item.NROINVENT.empty(); }
    static std::string applied_payments_lock(const FAIJ& item);

private:
    // Opening and saving: item_form.cpp
    bool prepare() override;
    ui::Window layout() override;
    ui::Control general_tab();
    bool set_up() override;
    void opened() override;
    bool may_delete(const FAIJ& item) override;
    bool validate() override;
    std::optional<FAIJ> lock_line() const override;

    // The kind, the code and what follows from them: item_code.cpp
    void take_kind();
    void label_code();
    void take_fixed_list();
    void read_master();
    bool has_master() const { return !article_.ARTICULO.empty() || !concept_.CPTCDJ.empty(); }
    bool choose_code();
    void take_code();
    void take_list_price();
    void arrange_for_code();
    void warn_of_shortage();

    // The tab of the dimensions: item_dimensions.cpp
    ui::Control dimensions_tab();
    void ask_for_dimensions();
    bool choose_value(const Dimension& dimension);
    void describe(const Dimension& dimension);

    // The voucher: item_voucher.cpp
    ui::Control voucher_row();
    bool needs_voucher() const;
    void link_voucher();
    void take_typed_voucher();
    std::optional<FACJ> holder_of(std::string_view voucher) const;
    void report_no_voucher();
    void report_held_voucher(const CIG& voucher, const FACJ& holder);
    void annul_vouchers_but(std::string_view kept);
    bool may_cancel();

    const Picture price_picture_;
    bool may_type_price_ = false;

    ART article_; // the master rows of the code; the other kind's is blank
    CPJ concept_;
    std::optional<double> available_;
    bool tax_was_proposed_ = false;

    NeededDimensions needed_;
    std::map<const Dimension*, Text<35>> descriptions_;

    std::vector<CIG> generated_; // by this form's button, which alone it may annul
    Text<40> voucher_key_;       // the last that the line held and that was found
    double voucher_amount_ = 0;
};

} // namespace zolta::lines
