#include "invoicing/extraction.h"

#include <set>

#include "frame/codes.h"
#include "frame/controls.h"

namespace zolta::invoicing {
namespace {

std::set<Text<40>> commitments_of(Date first, Date last, std::string_view additional_transaction)
{
    std::set<Text<40>> keys;
    // Only a credit is billed: any other payment carries the key of the commitment that it pays off.
    for (const auto& key :
         db::values<Text<40>>("SELECT CNSFCT FROM FAF WHERE CNSFCT > '' AND FEC_APERT BETWEEN ? AND ?"
                              " AND FORMAPAGO IN (SELECT FORMAPAGO FROM FPF WHERE UPPER(TIPO_FP) = ?)",
                              first, last, upper(payment_kind::commitment)))
        keys.insert(key);
    for (const auto& key : db::values<Text<40>>(
             "SELECT CNSFCT FROM FCT WHERE COMPANIA = ? AND CLASE = 'C' AND TRANSACCION = ? AND OBSERVACION = ?"
             " AND F_FACTURA BETWEEN ? AND ?",
             GLO.CIAUSR, additional_transaction, concat("OTROS Conceptos ", additional_transaction), first, last))
        keys.insert(key);
    return keys;
}

/// Whoever left a tip on another's document was billed it along with that one, and no payment names his commitment.
std::vector<Text<40>> tips_of_unbilled_documents(Date first, Date last)
{
    return db::values<Text<40>>(
        "SELECT DISTINCT FCT.CNSFCT FROM FAF JOIN FCT ON FCT.TABLA = 'FACJ' AND CNSTABLA = CAST(FAF.CNSFACJ AS TEXT)"
        " WHERE FAF.ESTADO = 'D' AND FAF.FEC_APERT BETWEEN ? AND ? AND NOT EXISTS"
        " (SELECT 1 FROM FAF OTHER WHERE OTHER.CNSFACJ = FAF.CNSFACJ AND OTHER.CNSFCT <> '') ORDER BY 1",
        first, last);
}

bool is_in_use(const FCT& commitment) { return commitment.ACUM_PAG != 0 || !commitment.ESTADO.empty(); }

/// Some desks delete their documents at the closing, and a payment without its document cannot be billed again.
bool has_outlived_a_document(const FCT& commitment)
{
    return db::exists("FAF WHERE CNSFCT > '' AND CNSFCT = ?"
                      " AND NOT EXISTS (SELECT 1 FROM FACJ WHERE FACJ.CNSFACJ = FAF.CNSFACJ)",
                      commitment.CNSFCT);
}

void take_out(const Text<40>& key)
{
    db::execute("DELETE FROM FCTI WHERE CNSFCT = ?", key);
    db::execute("DELETE FROM FCT WHERE CNSFCT = ?", key);
    db::execute("UPDATE FAF SET ESTADO = ?, CNSFCT = '' WHERE CNSFCT > '' AND CNSFCT = ?", payment_state::deferred,
                key);
}

} // namespace

std::vector<std::string> extract_commitments(Date first, Date last, std::string_view additional_transaction)
{
    db::Transaction transaction;
    std::vector<std::string> kept;
    const auto extract = [&](const Text<40>& key) {
        const auto commitment = db::lock<FCT>(key); // its payments are freed even when it has gone
        if (commitment && commitment->COMPANIA != GLO.CIAUSR)
            return;
        if (commitment && (is_in_use(*commitment) || has_outlived_a_document(*commitment)))
            kept.push_back(commitment->N_FACTURA);
        else
            take_out(key);
    };
    const auto keys = commitments_of(first, last, additional_transaction);
    for (std::size_t done = 0; const Text<40>& key : keys) {
        frame::show_progress(++done, keys.size());
        extract(key);
    }
    for (const Text<40>& key : tips_of_unbilled_documents(first, last))
        extract(key);
    transaction.commit();
    return kept;
}

} // namespace zolta::invoicing
