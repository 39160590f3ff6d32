#pragma once

#include <map>

#include "frame/report.h"

namespace zolta::posting {

/// What the page list says of a report's page: where its body begins, its height, and that of a line.
struct Geometry {
    double top, height, line_height;
};

/// The page of the posting and annulment reports, whose heading stands right above the body.
frame::ReportForm report_form(std::string procedure, Geometry geometry, double heading_height);

inline constexpr double page_width = 7875;

/// A third party's code and name as those reports show them.
Text<80> code_and_name(std::string_view code, std::string_view name);

/// The report of the runs that write ledger vouchers: their observations, and each voucher with its totals.
class VoucherReport {
public:
    struct Style {
        const char* procedure;
        const char* title;
        Geometry geometry{2188, 8375, 219};
        std::size_t observation_width = 80;
        bool exports_totals = true;
        bool writes = true; // vouchers; otherwise it only shows them
    };

    /// Runs `body` under the report frame, unless GLO.ANO and GLO.MES name no period.
    static void run(const Style& style, const std::function<void(VoucherReport&)>& body);

    /// From here on the report ends by saying whether it found inconsistencies.
    void begin_checking();

    void observe(std::string_view problem);

    /// Observes that a document was left as it was. The run goes on and is shown, but does not answer completed.
    void refused(std::string_view number, std::string_view reason);

    /// Does the work on one document. Should the database refuse it, the user is told and it counts as refused. Tells
    /// whether the run can go on: not once the database has lost its connection or the transaction.
    bool attempt(int document, const std::function<void()>& work);

    /// A voucher of a document; one that is not stored has no number.
    void print(const FACJ& document, const std::vector<MCH>& lines);

    /// Learns at once the names of the parties of the documents whose vouchers are to be printed, by the thousand.
    void know_parties(std::vector<Text<20>> parties);

    frame::Report& pages() { return pages_; }

private:
    VoucherReport(const Style& style, frame::Report& pages) : style_{style}, pages_{pages} {}

    void left_unknown(int document, const db::Error& error);
    void export_line(std::string_view observation, const MCH& line, std::string_view account_name, Decimal debits,
                     Decimal credits);
    const Text<60>& name_of(const Text<30>& account);
    const Text<200>& name_of_party(const Text<20>& party);

    /// Names only help to read the report: one that the database can no longer give, after a run that lost it, is
    /// left blank, as are all after it.
    template <class Read>
    auto unless_lost(Read read) -> decltype(read())
    {
        if (!names_lost_)
            try {
                return read();
            } catch (const db::Error& error) {
                if (error.spoils == db::Error::Spoils::innermost)
                    throw;
                names_lost_ = true;
            }
        return {};
    }

    const Style& style_;
    frame::Report& pages_;
    std::map<Text<30>, Text<60>> account_names_;
    std::map<Text<20>, Text<200>> party_names_;
    std::string last_failure_;
    bool refused_any_ = false;
    bool names_lost_ = false;
};

} // namespace zolta::posting
