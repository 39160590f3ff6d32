// What the files of the demo's master data share.
#pragma once

namespace zolta::host::demo {

inline constexpr const char* company = "01";
inline constexpr const char* site = "01";
inline constexpr const char* warehouse = "01";
inline constexpr const char* pesos = "COP";

inline constexpr int price_list = 1;

/// The inventory transactions of every desk.
inline constexpr const char* stock_out = "SV";
inline constexpr const char* stock_in = "EC";

/// A place that sells or cooks. A desk offers the articles of the processes that have a rule for its place.
struct Place {
    const char* location;
    const char* cost_centre;
};

inline constexpr Place restaurant{"COMEDOR", "RESTAURANTE"};
inline constexpr Place bar{"TERRAZA", "BAR"};
inline constexpr Place shop{"VESTIBULO", "TIENDA"};
inline constexpr Place kitchen{"COCINA", "RESTAURANTE"};

/// The taxes: each is an imputation and a cash concept of the same code.
inline constexpr const char* consumption_tax = "INC8";
inline constexpr const char* value_added_tax = "IVA19";

void insert_desks();
void insert_concepts();
void insert_articles();
void insert_accounts();

} // namespace zolta::host::demo
