#pragma once

#include "frame/screen.h"

namespace zolta::posting {

/// A window in which the user chooses where in the ledger something goes: the period GLO.ANO and GLO.MES, the
/// accounting date GLO.F_I and the voucher type own::GLO.COMPROBANTE.
class PeriodScreen : public frame::Screen {
public:
    using Screen::Screen;

protected:
    /// "?GLO:ANO" and "?GLO:MES", with the button that `choose` serves. A month that is no period opens the selection.
    ui::Control period_entries(std::string prompt, std::string button, ui::Condition choose);

    /// Each opens its selection, and tells whether the user chose.
    bool choose_period();
    bool choose_voucher_type();

    /// Runs once a period is taken, and the accounting date is its last day.
    virtual void period_taken() = 0;

    /// Reads the company's closing date into GLO.FCIERRE. When there is none the user gets `complaint`, and the end of
    /// the chosen year stands in.
    void read_closing_date(const std::string& complaint);
    void follow_year();

    /// Whether the period is open to the accounting date; if not, the user is told why.
    bool check_period(const std::string& past_closing_date);

private:
    bool take_period();

    Date closing_date_;
};

} // namespace zolta::posting
