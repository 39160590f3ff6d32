// What a host reads of what the procedures leave: the calling thread's codes and record buffers, the shared variables,
// and the module's lists.
#include <algorithm>
#include <functional>
#include <map>

#include "frame/module_state.h"
#include "ledger/stock_routes.h"
#include "zolta/zolta.h"

namespace zolta::ledger {
namespace {

// response() and request() convert between these enumerations by number alone. The build stops
// here if the compared enumerators no longer have the same number.
static_assert(static_cast<int>(dicta::Response::cancelled) == static_cast<int>(zolta::Response::cancelled));
static_assert(static_cast<int>(dicta::Request::view) == static_cast<int>(zolta::Request::view));

// Only the table names are wanted from tables.def, so the macros for columns and keys expand to
// nothing. TABLE(FACJ) becomes {"FACJ", &FACJ::table}.
#define TABLE(name) {#name, &name::table},
#define COLUMN(name, Type)
#define IDENTITY(name)
#define IDENTITY_AS(name, sql_name)
#define PRIMARY_KEY(...)
#define UNIQUE_KEY(...)
#define KEY(...)
#define PARTIAL_KEY(...)
#define END_TABLE

// Holds functions rather than descriptions, so a table is described only when a host asks for one
// of its columns.
const std::map<std::string_view, const db::Table& (*)()> tables{
#include "platform/dicta/tables.def"
};

// SUITE and OWN give the same "GLO:" prefix to members of two different structures. A name listed
// through both would leave just one entry in the map, and the other variable could not be reached.
#define SUITE(name) {"GLO:" #name, GLO.name},
#define OWN(name) {"GLO:" #name, own::GLO.name},
#define SYSTEM(name) {"HVK:" #name, HVK.name},

/// The shared variables that a procedure may leave something in, by the names that the suite gives them.
const std::map<std::string_view, Variable>& variables()
{
    // Built on the first call and reused afterwards. The value is therefore taken with get() at
    // each request, not stored here.
    static const std::map<std::string_view, Variable> named{
        SUITE(CIAUSR) SUITE(EMPRESA) SUITE(NIT) SUITE(IDSEDE) SUITE(USUARIO) SUITE(GRUPO) SUITE(PATHDLL)
            SUITE(FORMATFECHA) SUITE(DRIVERPEGAR) SUITE(CAJA) SUITE(NOMCAJA) SUITE(NOMCCJ) SUITE(CDJMAYOR) SUITE(MONEDA)
                SUITE(TURNO) SUITE(FEC_APERT) SUITE(USJADM) SUITE(BOTON) SUITE(ERROR) SUITE(BODEGA) SUITE(TIPO_COSTO)
                    SUITE(ANO) SUITE(MES) SUITE(ANOCNT) SUITE(FCIERRE) SUITE(F_I) SUITE(F_F) SUITE(TREG) SUITE(FECHA)
                        SUITE(HORA) SUITE(PRCIMP) SUITE(PREFIJOCNS) SUITE(MODULO) SUITE(INDICE) SUITE(CLASE_NOM) SUITE(
                            STRING) SUITE(STRING99) SUITE(FILTRADO) SUITE(ORDEN)

                            OWN(NOM_USUARIO) OWN(CMF) OWN(HO_INI) OWN(HO_FIN) OWN(MONT_MIN) OWN(MONT_MAX) OWN(VLR_EFEC)
                                OWN(VLR_DISPON) OWN(VLR_AJUS_FOFI) OWN(TIMER) OWN(TIPODEIVA) OWN(ARTSTRUC)
                                    OWN(USUARIOCDJ) OWN(TURNOCDJ) OWN(FAPERTURACDJ) OWN(TPCONSOL) OWN(GENADI)
                                        OWN(TRANSACCIONADI) OWN(OBSERVACION) OWN(NOMBREPAC) OWN(COMPROBANTE)
                                            OWN(MARCARECIBO) OWN(TPCBT) OWN(NRODOCTO) OWN(YAGENERADO) OWN(DESDE)
                                                OWN(HASTA) OWN(TPITEMS)

                                                    SYSTEM(USUARIO) SYSTEM(GRUPO) SYSTEM(COMPANIA) SYSTEM(APLICACION)
                                                        SYSTEM(CNFOPCION) SYSTEM(SGAMODULO) SYSTEM(PROCESO)
                                                            SYSTEM(A_ADI) SYSTEM(A_MOD) SYSTEM(A_BOR) SYSTEM(A_VERONLY)
                                                                SYSTEM(DESTINO) SYSTEM(NCOPIAS) SYSTEM(TMPFILE)
                                                                    SYSTEM(GENPRINT) SYSTEM(SAVPRINTER) SYSTEM(LOGO)
                                                                        SYSTEM(SLCFONT) SYSTEM(TYPEFACE)
                                                                            SYSTEM(FONTSIZE) SYSTEM(FONTCOLOR)
                                                                                SYSTEM(FONTSTYLE) SYSTEM(LANDSCAPE)};
    return named;
}

#undef SUITE
#undef OWN
#undef SYSTEM

/// A list whose entries a host may read, a field at a time.
struct List {
    // Both are functions, so that a list is seen as it stands when the host asks. `field` does not
    // check `entry`, which has to be below size(); zolta::field sees to that.
    std::function<std::size_t()> size;
    std::function<std::optional<Value>(std::size_t entry, std::string_view field)> field;
};

// Gives nothing for a name that is not a dimension. The entry is taken by value, so the map is
// built over a copy that lives until the value has been taken out.
std::optional<Value> dimension(StockDimensions entry, std::string_view field)
{
    const std::map<std::string_view, Variable> named{
        {"UBICACION", entry.UBICACION}, {"CCOSTO", entry.CCOSTO},     {"AREA", entry.AREA},
        {"DPTO", entry.DPTO},           {"GRUPO", entry.GRUPO},       {"SUBGRUPO", entry.SUBGRUPO},
        {"SECCION", entry.SECCION},     {"SUCURSAL", entry.SUCURSAL}, {"PROYECTO", entry.PROYECTO}};
    const auto found = named.find(field);
    return found == named.end() ? std::nullopt : std::optional{found->second.get()};
}

// Steps from the beginning, so it also serves containers that cannot be indexed. The entry must
// exist: stepping past the end is undefined.
template <class Entries>
auto nth(const Entries& entries, std::size_t entry)
{
    return std::next(entries.begin(), static_cast<std::ptrdiff_t>(entry));
}

// The keys are the group names that zolta::field and zolta::entries accept, so a new list needs
// only an entry here to be readable through both.
const std::map<std::string_view, List> lists{
    {"QPORP",
     {[] { return QPORP.size(); },
      [](std::size_t entry, std::string_view field) {
          const StockRoute& route = *nth(QPORP, entry);
          // TRANS belongs to the route itself; any other name is looked for among its dimensions.
          return field == "TRANS" ? std::optional{Value{route.TRANS}} : dimension(route.dimensions, field);
      }}},
    {"QPORE",
     {[] { return QPORE.size(); },
      [](std::size_t entry, std::string_view field) { return dimension(*nth(QPORE, entry), field); }}},
    {"QFP",
     {[] { return own::QFP.size(); },
      [](std::size_t entry, std::string_view field) -> std::optional<Value> {
          // A copy, as in dimension(), so the list itself is not exposed to the map of variables.
          own::PaymentTotal total = own::QFP[entry];
          const std::map<std::string_view, Variable> named{{"PAGO", total.PAGO},
                                                           {"DESCRIPCION", total.DESCRIPCION},
                                                           {"VLR_DB", total.VLR_DB},
                                                           {"VRL_CR", total.VRL_CR}};
          const auto found = named.find(field);
          return found == named.end() ? std::nullopt : std::optional{found->second.get()};
      }}},
};

// Reads what the last procedure left in the table's buffer, without going to the database. An
// unknown table and an unknown column both give nothing.
std::optional<Value> column_of_buffer(std::string_view table_name, std::string_view column)
{
    const auto table = tables.find(table_name);
    if (table == tables.end())
        return std::nullopt;
    const db::Table& described = table->second();
    const auto& columns = described.columns();
    // The name must match exactly, including its case.
    const auto found = std::ranges::find(columns, column, &db::Column::name);
    if (found == columns.end())
        return std::nullopt;
    return described.field(*found, dicta::buffer(described)).get();
}

} // namespace
} // namespace zolta::ledger

zolta::Response zolta::response() { return static_cast<Response>(dicta::response()); }

zolta::Request zolta::request() { return static_cast<Request>(dicta::request()); }

// Tries the lists, then the shared variables, then the record buffers. `entry` matters only for a
// list. An absent result means that the name or the entry is unknown, while a known but blank
// field still gives its text.
std::optional<std::string> zolta::field(std::string_view name, std::size_t entry)
{
    // The first colon or dot separates the two parts: "QFP:PAGO" gives the group "QFP" and the
    // part "PAGO". A name without either is refused.
    const auto colon = name.find_first_of(":.");
    if (colon == std::string_view::npos)
        return std::nullopt;
    const std::string_view group = name.substr(0, colon), part = name.substr(colon + 1);

    std::optional<Value> value;
    // Once the group is a list, the search ends there: an entry past its end gives nothing and is
    // not looked for elsewhere. With 3 entries, 0 to 2 are read.
    if (const auto list = ledger::lists.find(group); list != ledger::lists.end())
        value = entry < list->second.size() ? list->second.field(entry, part) : std::nullopt;
    else if (const auto variable = ledger::variables().find(concat(group, ":", part));
             variable != ledger::variables().end())
        value = variable->second.get();
    else
        value = ledger::column_of_buffer(group, part);
    return value ? std::optional{value->text()} : std::nullopt;
}

std::size_t zolta::entries(std::string_view list)
{
    const auto found = ledger::lists.find(list);
    // An unknown list counts 0, just as an empty one does, so a host's loop over the entries
    // simply does not run.
    return found == ledger::lists.end() ? 0 : found->second.size();
}
