#include <map>
#include <tuple>
#include <utility>

#include "platform/treno.h"

namespace zolta::treno {
namespace {

using SeriesKey = std::tuple<std::string, std::string, std::string>; // company, prefix, site

/// The series that this thread's transaction has drawn from, with the last number given and the number stored.
/// The first draw locks the series' row until the transaction ends, so no one else can draw meanwhile: the numbers
/// after it are counted here and stored once, with the commit. Storing each one would leave PostgreSQL a version of
/// the row per number to walk through on every later draw of a long closing.
struct Held {
    int last = 0;
    int stored = 0;
};

thread_local std::map<SeriesKey, Held> held;

int draw_stored(const SeriesKey& key, int step)
{
    const auto& [company, prefix, site] = key;
    return db::value<int>("UPDATE GCSS SET CONSECUTIVO = CONSECUTIVO + ? "
                          "WHERE COMPANIA = ? AND PREFIJO = ? AND IDSEDE = ? RETURNING CONSECUTIVO",
                          step, company, prefix, site);
}

void store_with_commit(const SeriesKey& key)
{
    const auto found = held.find(key);
    if (found == held.end() || found->second.last == found->second.stored)
        return;
    const auto& [company, prefix, site] = key;
    const db::Sql stored{"UPDATE GCSS SET CONSECUTIVO = ? WHERE COMPANIA = ? AND PREFIJO = ? AND IDSEDE = ?",
                         found->second.last, company, prefix, site};
    db::execute_held({&stored, 1});
}

/// Inside a transaction: the number after the last one held, which work that is rolled back gives back.
int draw_held(const SeriesKey& key, int step)
{
    if (const auto found = held.find(key); found != held.end()) {
        if (step == 0)
            return found->second.last;
        const int before = std::exchange(found->second.last, found->second.last + step);
        db::on_rollback([key, before] {
            if (const auto again = held.find(key); again != held.end())
                again->second.last = before;
        });
        return found->second.last;
    }
    const int drawn = draw_stored(key, step);
    if (drawn == 0)
        return 0;
    held[key] = {drawn, drawn};
    db::on_rollback([key] { held.erase(key); }); // and with it the row's lock
    db::before_commit([key] { store_with_commit(key); });
    db::after_transaction([key] { held.erase(key); });
    return drawn;
}

} // namespace

std::string OGENGCSS(std::string_view prefix, std::string_view operation, std::string_view)
{
    // A number is never handed back: a later one may be in use by now.
    const int step = clip(operation) == "2" ? 0 : 1;
    const SeriesKey key{std::string{GLO.CIAUSR}, std::string{prefix}, std::string{GLO.IDSEDE}};
    const int number = db::in_transaction() ? draw_held(key, step) : draw_stored(key, step);
    return number == 0 ? std::string{} : concat(number);
}

void OGENCNS()
{
    CNS& drawn = dicta::buffer<CNS>() = {};
    drawn.CONSECUTIVO = db::value<int>(
        "UPDATE CNS SET CONSECUTIVO = CONSECUTIVO + 1 WHERE MODULO = ? RETURNING CONSECUTIVO", GLO.MODULO);
    if (drawn.CONSECUTIVO != 0)
        drawn.MODULO = GLO.MODULO;
}

int O_TRAE_IDENT(std::string_view table, bool, bool) { return db::last_identity(upper(clip(table))); }

} // namespace zolta::treno
