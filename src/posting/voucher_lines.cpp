#include "posting/voucher_lines.h"

#include <algorithm>

namespace zolta::posting {
namespace {

struct Dimension {
    std::string_view name;
    Text<20> FAIJ::*of_item;
    Text<20> MCH::*of_line;
};

constexpr Dimension dimensions[] = {
    {"UBICACION", &FAIJ::UBICACION, &MCH::UBICACION},
    {"TERCERO", &FAIJ::IDTERCERO, &MCH::IDTERCERO},
    {"CCOSTO", &FAIJ::CCOSTO, &MCH::CCOSTO},
    {"AREA", &FAIJ::AREA, &MCH::AREA},
    {"DEPTO", &FAIJ::DPTO, &MCH::DPTO},
    {"GRUPO", &FAIJ::GRUPO, &MCH::GRUPO},
    {"SUBGRUPO", &FAIJ::SUBGRUPO, &MCH::SUBGRUPO},
    {"PRODUCTO", &FAIJ::PRODUCTO, &MCH::PRODUCTO},
    {"SECCION", &FAIJ::SECCION, &MCH::SECCION},
    {"SUCURSAL", &FAIJ::SUCURSAL, &MCH::SUCURSAL},
    {"PROYECTO", &FAIJ::PROYECTO, &MCH::PROYECTO},
    {"NIVEL", &FAIJ::NIVEL, &MCH::NIVEL},
    {"DIVISION", &FAIJ::DIVISION, &MCH::DIVISION},
    {"SUBDIVISION", &FAIJ::SUBDIVISION, &MCH::SUBDIVISION},
};

bool belong_together(const MCH& one, const MCH& other)
{
    return one.CUENTA == other.CUENTA && std::ranges::all_of(dimensions, [&](const Dimension& dimension) {
               return one.*dimension.of_line == other.*dimension.of_line;
           });
}

} // namespace

void take_dimensions(MCH& line, const FAIJ& item, std::string_view required)
{
    for (const Dimension& dimension : dimensions)
        if (required.find(dimension.name) != std::string_view::npos)
            line.*dimension.of_line = item.*dimension.of_item;
}

void add_up(std::vector<MCH>& lines, MCH entry)
{
    const auto line = std::ranges::find_if(lines, [&](const MCH& each) { return belong_together(each, entry); });
    if (line == lines.end())
        return lines.push_back(std::move(entry));

    const bool same_nature = alike(line->TIPO, entry.TIPO);
    Decimal amount = Decimal{line->VALOR} + (same_nature ? entry.VALOR : -entry.VALOR);
    if (!same_nature && amount < 0) {
        amount = -amount;
        line->TIPO = entry.TIPO;
    }
    line->VALOR = amount.to_double();
}

} // namespace zolta::posting
