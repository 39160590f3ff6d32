// TRENO, the suite's ledger and configuration services.
//
// Everything here writes in its caller's transaction, and throws `db::Error` when the database refuses.
#pragma once

#include "platform/dicta.h"

namespace zolta::treno {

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

/// A whole amount in Spanish words and capitals, without its currency: "VEINTIÚN MIL QUINIENTOS".
std::string O_LETRAS(std::int64_t amount);

// ---- The general ledger ----

/// Whether the user may work only on the documents that he registered.
bool OEXISTUSR(std::string_view user);

/// Whether GLO.USUARIO may work on an item with the dimensions in HVK.SELFSV. A blank dimension bars nobody.
bool O_VERSELFSV(bool = false, bool = false);

/// Fills GLO.QCUED with what a posting policy makes of an amount of the table `source`, and returns how many lines
/// that is. Shares that add up to the same percentage add up to the same cents.
int OVERCUMA(std::string_view source, std::string_view policy, double amount);

/// Draws a voucher number that the type has not had in `period`: a year, or a year and a month. Blank without a period.
std::string OGENCBT(std::string_view voucher_type, std::string_view period, std::string_view = "0");

/// Writes `line`, of the item and document in the FAIJ and FACJ buffers, to the voucher of that type and number, and
/// updates the account's balance. A voucher that does not exist is begun; its header is left in the MCP buffer.
/// Returns 0, or having written nothing 1 for an empty type or number and 2 for a period that is not open.
int OASIENTOSCON(std::string_view source, std::string_view voucher_type, std::string_view number, Date date,
                 std::string_view year, std::string_view month, int counter, const dicta::PostingLine& line);

} // namespace zolta::treno

namespace zolta::trenor {

/// Adds the voucher line in the MCH buffer to its account's balance for its period (SAC). The arguments are not read.
void CONTROLCUENTAS(int operation, const dicta::StockLine& PCTO);

} // namespace zolta::trenor
