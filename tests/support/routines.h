#pragma once

#include <optional>

#include "platform/dicta.h"
#include "support/user.h"

namespace zolta::support {

struct Heading {
    std::string party;
    std::string type = "FV";
    std::string destination{}; // at a desk that asks for it
    bool is_expense = false;   // at a desk that leaves the class to the cashier
};

struct Item {
    std::string code;
    double quantity = 1;
    std::optional<double> price{}; // otherwise the one proposed
    bool is_concept = false;
};

inline Item cash_concept(std::string code, std::optional<double> price = {})
{
    return {std::move(code), 1, price, true};
}

/// A refund is a payment in a credit form, and a discount one in a form that takes a percentage.
struct Payment {
    std::string form;
    std::optional<double> value{}; // or the percentage; otherwise all that is left to pay
    std::string payer{};           // otherwise the document's third party
};

struct Sale {
    Heading heading;
    std::vector<Item> items;
    std::vector<Payment> payments;
};

/// The daily routines of a cashier and of an accountant, done at the real windows of whatever company is loaded.
///
/// The clerk agrees to every question, and reads every message, log and report that comes his way. A routine gives
/// false when the program would not let him finish it: he has then left its windows, and may try again. He never looks
/// into the database. Documents go by their consecutive, CNSFACJ.
class Clerk {
public:
    explicit Clerk(User& user) : user_{user} {}

    Texts told;       // the messages and the lines of the logs, but not the questions
    Printout printed; // the last report

    // ---- The shift ----

    /// True also for a desk that is yet to be opened.
    bool selects_desk(const std::string& desk);
    /// With the base that is proposed, unless another is given.
    bool opens_desk(std::optional<double> base = {});
    bool counts_cash();
    bool closes_desk();

    // ---- The counter, whose main screen he leaves open from one of these to the next ----

    bool goes_to_counter();
    /// Gives the new document, or 0.
    int starts(const Heading& heading);
    bool adds(int document, const Item& item);
    bool adds(int document, const Payment& payment);
    /// Deletes the first item of that code.
    bool removes_item(int document, const std::string& code);
    bool completes(int document);
    bool merges(int target, const std::vector<int>& sources);
    bool splits(int document);

    /// Starts the document and adds its lines. Gives the document, or 0 when a step failed.
    int writes(const Sale& sale);
    /// The same, and completes it.
    int sells(const Sale& sale);

    // ---- The office ----

    bool tips(const FACJ& document, const std::string& tip_concept, double value);
    /// One that is posted is reversed in today's period, under `voucher_type`.
    bool annuls(const FACJ& document, const std::string& voucher_type = "ANU");
    /// Bills all the deferred payments. False also when there are none.
    bool generates();
    /// Takes all the commitments out again, which is offered only while no payment is deferred.
    bool extracts();
    /// Gives all of a third party's closed documents of today to another.
    bool moves_documents(const std::string& party, const std::string& new_party);
    /// Posts into today's period. False also when nothing is waiting.
    bool posts();
    bool posts_by_entries();

    // ---- A routine in two halves ----

    struct Button {
        std::string window, name;
    };
    /// Does `routine` until he is about to press `button`, and tells whether he got there.
    bool gets_ready(const std::function<void(Clerk&)>& routine, const Button& button);
    /// False when it is not at hand, or disabled.
    bool presses(const Button& button);

    /// Closes whatever is open.
    void leaves();

private:
    struct Stopped {};
    struct Ready {};

    /// Does `steps` in the window of `procedure`, and leaves it.
    bool in_window(const std::function<void()>& procedure, const std::function<void()>& steps);
    /// Does `steps` at the main screen, with `document` highlighted unless it is 0. They must end at the main screen.
    bool at_counter(int document, const std::function<void()>& steps);

    void heeds();
    /// Each of these heeds what follows, and stops the routine when the window has gone or will not allow it.
    void clicks(const std::string& button);
    void types(const std::string& entry, const Value& value);
    void chooses(const std::string& control, const std::string& option);
    void highlights(const std::string& list, const std::string& heading, const Value& cell);
    void expects(const std::string& title);
    void insists_on(bool condition);
    void needs(const std::string& control);

    void fills_in(const Item& item);
    void takes_todays_period();
    bool balances(void (*procedure)());
    /// Presses a button that ends in a report, and stops the routine when none comes.
    void prints_with(const std::string& button);

    User& user_;
    std::optional<Button> awaited_;
};

} // namespace zolta::support
