// TRENO, the suite's ledger and configuration services.
//
// Everything here writes in its caller's transaction, and throws `db::Error` when the database refuses.
#pragma once

#include "platform/dicta.h"

namespace treno {

void INIT(dicta::ERRORCLASS* errors, dicta::INICLASS* settings);
void KILL();

// ---- Configuration and numbers ----

/// `value` as an SQL literal, quotes included.
std::string FNSQLFMT(std::string_view value);

/// A system variable, named in any case, or `fallback` when it has no row. `type` is "Numerica" or "Alfanumerica".
std::string LEERVSV(std::string_view name, bool flag, std::string_view description, std::string_view type,
                    std::string_view fallback);

/// The variable of one entity, such as a desk (use "Cajas") or a third party ("Tercero"). A missing one is recorded
/// with `fallback`, and with its definition if that is missing too.
std::string LEERVGSD(std::string_view use, std::string_view name, std::string_view entity, std::string_view description,
                     std::string_view type, std::string_view fallback, bool flag = false);

/// Operation "1" draws the next number of the series `prefix` of the working company and site; "2", for a document
/// that leaves the series, draws none and gives the current one. Blank when there is no such series.
std::string OGENGCSS(std::string_view prefix, std::string_view operation = "1", std::string_view = {});

/// Draws the next consecutive of the module GLO.MODULO into the CNS buffer, which is left blank when it has none.
void OGENCNS();

/// The identity that this thread's last insert into `table` was given; 0 before any.
int O_TRAE_IDENT(std::string_view table, bool = true, bool = false);

// ---- Stock ----

/// The quantity of an article in a warehouse and period, whose row is left in the SAI buffer. A period without a row
/// stands as the latest earlier one left it, or at nothing. A blank warehouse is the working one.
double VEREXIST(std::string_view warehouse, std::string_view article, std::string_view year, std::string_view month,
                const dicta::StockLine& = {});

/// Posts the line in the MVM buffer to the stock of a period, and so of every later one: operation 1 when the line is
/// added, 3 when it is reversed. What is left blank is GLO.BODEGA, GLO.ANO and GLO.MES.
void SALDOARTAB(std::uint8_t operation, const dicta::StockLine& = {}, std::string_view warehouse = {},
                std::string_view year = {}, std::string_view month = {});

/// Adds to GLO.QPOCI the components of an article of the working warehouse, and theirs in turn, with their quantities
/// for as many units as its recipe is written for.
void OBSCTREEART(std::string_view article);

// ---- Vouchers ----

/// Annuls a cash voucher with its lines, which are then neither pending nor authorised, and takes back from each
/// commitment what the voucher paid of it. An empty, unknown or annulled key changes nothing. `document`: not read.
void O_ANULACIG(std::string_view voucher, std::string_view document);

// ---- Dimensions ----

/// The name of a dimension, given in any case, when it is in use; otherwise blank. Its definition is left in the DTR
/// buffer, which is blank when there is none.
std::string VERDTR(std::string_view dimension, bool = false);

/// Fills GLO.QTX with up to `most` elements of the list in parentheses, as in "(D,G,Su)", and gives what follows it.
std::string O_BUSCAGR(std::string_view list, int most);

// ---- Words ----

// ---- The general ledger ----

} // namespace treno
