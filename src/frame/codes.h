// The codes that the cash tables store, by name, and what they say of a row.
#pragma once

#include "platform/dicta.h"

namespace zolta {

/// FACJ.ESTADO
namespace document_state {
inline constexpr auto open = "";
inline constexpr auto complete = "1"; // waiting for the final closing
inline constexpr auto closed = "2";
inline constexpr auto merged = "R";
inline constexpr auto split = "D";
} // namespace document_state

/// FACJ.ANULADO
inline constexpr auto annulled_mark = "A";

/// FACJ.CLASE_FAC
namespace document_class {
inline constexpr auto income = "C";
inline constexpr auto expense = "P";
inline constexpr auto invoice = "F";
} // namespace document_class

/// FAIJ.TIPO_P
namespace item_kind {
inline constexpr auto article = "A";
inline constexpr auto cash_concept = "C";
} // namespace item_kind

/// FAIJ.IND_PROPINA, and CPJ.TPCONCEPTO of a tip concept
inline constexpr auto tip_mark = "P";

/// FAF.ESTADO
namespace payment_state {
inline constexpr auto pending = "";
inline constexpr auto settled = "1";
inline constexpr auto deferred = "D"; // its commitment is yet to be generated
} // namespace payment_state

/// FPF.TIPO_FP, in any letter case
namespace payment_kind {
inline constexpr auto commitment = "Co";
inline constexpr auto loan = "Pr";
inline constexpr auto cheque = "Ch";
inline constexpr auto none = "No";
} // namespace payment_kind

/// FPF.IND_SALDO, in any letter case: the sums of the day balance that a form's payments count in
namespace balance_class {
inline constexpr auto cash = "B";
inline constexpr auto available_funds = "T";
inline constexpr auto both = "A";
} // namespace balance_class

/// NTZ of a form of payment, a concept or a line
namespace nature {
inline constexpr auto debit = "DB";
inline constexpr auto credit = "CR";
inline constexpr auto none = "NO"; // a tax that the price already includes
} // namespace nature

/// SCJ.ESTADO
namespace opening_state {
inline constexpr auto open = "A";
inline constexpr auto closed = "C";
} // namespace opening_state

/// CDJ.IND_BALANCEO: when stock leaves
namespace discharge {
inline constexpr auto by_item = "1";
inline constexpr auto at_completion = "2";
inline constexpr auto at_closing = "3";
} // namespace discharge

/// The shift of every operation at a desk that does not work by shifts.
inline constexpr auto no_shift = "NN";

inline bool is_annulled(const FACJ& document) { return document.ANULADO == annulled_mark; }
inline bool is_posted(const FAIJ& item) { return !item.MCPCNS.empty(); }
inline bool is_tax(const FAIJ& item) { return item.TASA > 0; }
inline bool is_discount(const FAF& payment) { return payment.PORCTJ > 0; }

/// How a payment counts wherever a document's payments are added up: in its paid value, the lists' total, its receipt
/// and the balance. 1 for a form of nature "DB", -1 for "CR", in any letter case, and 0 for any other or for none.
inline int sign_of(const FPF& form)
{
    return alike(form.NTZ, nature::debit) ? 1 : alike(form.NTZ, nature::credit) ? -1 : 0;
}

/// A switch that is stored as a text is read as a number, blank being 0.
inline bool is_on(std::string_view setting) { return to_number(setting) != 0; }

} // namespace zolta
