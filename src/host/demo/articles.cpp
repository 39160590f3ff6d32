// The warehouse: the menu, the drinks, the shop's goods and the ingredients, with their prices, recipes and stock.
#include <algorithm>
#include <string>
#include <string_view>

#include "host/demo/subjects.h"
#include "platform/dicta.h"
#include "runtime/db/db.h"
#include "runtime/values/picture.h"

namespace zolta::host::demo {
namespace {

/// Articles that are taxed, posted and moved alike. The family's code is also that of its inventory process.
struct Family {
    // Goes into GRUPO of the article and into PROCESO of the rule, process and article rows, so
    // these agree only while all of them read it from here.
    const char* code;
    const char* tax;
    const char* policy;
};

// This family and the next differ in nothing but the code. The code is what separates their
// processes: RECETAS gets a transaction of its own in `insert_processes`, PLATOS does not.
constexpr Family dishes{"PLATOS", consumption_tax, "ALIMENTOS"};
constexpr Family made_to_order{"RECETAS", consumption_tax, "ALIMENTOS"};
constexpr Family cocktails{"COCTELES", consumption_tax, "BEBIDAS"};
constexpr Family drinks{"BEBIDAS", consumption_tax, "BEBIDAS"};
constexpr Family goods{"TIENDA", value_added_tax, "TIENDA"};
constexpr Family ingredients{"INSUMOS", "", "ALIMENTOS"};

struct Article {
    const char* code;
    // A reference, so the family has to be an object with static storage, like the constants
    // above; a constexpr array could not refer to a temporary.
    const Family& family;
    const char* description;
    const char* presentation;
    const char* unit;
    double price; // before tax; 0 for what is not sold
    double cost;
    double stock;
    // True for B05 alone, whose batches `insert_articles` adds by hand at its end. Another article
    // with this flag would need ARTL rows there too.
    bool by_batches = false;
    // The last positional value, so a row that sets it must also write `by_batches`, as T03 does
    // with false, true.
    bool needs_department = false;
};

// The order counts: an article's position becomes its CNSART and its IDALTERNA. P01 is 1, B01 is 9
// and T03 is 18, so a row put in the middle renumbers all that follow it, while one added at the
// end changes no other.
constexpr Article articles[] = {
    {"P01", made_to_order, "Bandeja paisa", "Plato", "UND", 42000, 15500, 200},
    {"P02", dishes, "Ajiaco santafereño", "Plato", "UND", 36000, 12000, 200},
    {"P03", dishes, "Lomo al trapo", "Plato", "UND", 58000, 24000, 120},
    {"P04", dishes, "Trucha al ajillo", "Plato", "UND", 44000, 17000, 120},
    {"P05", dishes, "Ensalada de la casa", "Plato", "UND", 24000, 7000, 200},
    {"P06", dishes, "Empanadas", "Canasta de seis", "UND", 18000, 5500, 300},
    {"P07", dishes, "Postre de natas", "Porción", "UND", 14000, 4000, 150},
    {"P08", dishes, "Brevas con arequipe", "Porción", "UND", 12000, 3500, 150},
    {"B01", drinks, "Agua con gas", "Botella 300 ml", "UND", 5000, 1500, 480},
    {"B02", drinks, "Jugo de lulo", "Vaso", "UND", 9000, 2500, 300},
    {"B03", drinks, "Café de la finca", "Taza", "UND", 4500, 900, 900},
    {"B04", drinks, "Cerveza artesanal", "Botella 330 ml", "UND", 12000, 5000, 360},
    {"B05", drinks, "Vino tinto reserva", "Botella 750 ml", "UND", 120000, 58000, 24, true},
    {"B06", drinks, "Aguardiente", "Media botella", "UND", 65000, 27000, 6},
    {"B07", cocktails, "Mojito", "Copa", "UND", 28000, 7500, 200},
    {"T01", goods, "Gorra del club", "Talla única", "UND", 45000, 19000, 40},
    {"T02", goods, "Toalla bordada", "70 x 140 cm", "UND", 60000, 26000, 25},
    {"T03", goods, "Pelotas de tenis", "Tubo de tres", "UND", 32000, 18000, 60, false, true},
    {"I01", ingredients, "Fríjol cargamanto", "A granel", "KG", 0, 14000, 50},
    {"I02", ingredients, "Arroz blanco", "A granel", "KG", 0, 4500, 100},
    {"I03", ingredients, "Chicharrón", "A granel", "KG", 0, 26000, 40},
    {"I04", ingredients, "Huevo", "Cubeta de treinta", "UND", 0, 600, 360},
    {"I05", ingredients, "Ron blanco", "Botella 1 l", "LT", 0, 62000, 18},
    {"I06", ingredients, "Limón", "A granel", "KG", 0, 5000, 30},
    {"I07", ingredients, "Hierbabuena", "Atado", "UND", 0, 2000, 40},
};

struct Ingredient {
    // A string_view, so that comparing it with an article's code compares the characters and not
    // two pointers.
    std::string_view composite;
    const char* component;
    // Counted in the unit given beside it, which in each row below is also the unit of the
    // component's own article.
    double quantity; // for one unit of the composite
    const char* unit;
};

// A row here is enough to make its article a composite. The costs of the articles are not summed
// from these rows: P01's ingredients come to 2100 + 450 + 5200 + 600 = 8350, while its own cost is
// entered as 15500.
constexpr Ingredient recipes[] = {
    {"P01", "I01", 0.15, "KG"}, {"P01", "I02", 0.1, "KG"},  {"P01", "I03", 0.2, "KG"},   {"P01", "I04", 1, "UND"},
    {"B07", "I05", 0.06, "LT"}, {"B07", "I06", 0.05, "KG"}, {"B07", "I07", 0.25, "UND"},
};

void insert_warehouse()
{
    // The warehouse, price list and two transactions are named by the rows that the rest of the
    // file inserts, and by the desks, so they come first.
    db::insert(BDG{.BODEGA = warehouse, .DESCRIPCION = "Almacén general", .TIPO_COSTO = "P"});
    db::insert(LIP{.CNSLIP = price_list, .DESCRIPCION = "Precios para socios", .TIPO_DEPENDENCIA = "Venta"});
    db::insert(TRA{
        .COMPANIA = company, .TRANS = stock_in, .DESCRIPCION = "Entrada por compra", .PRIORIDAD = "1", .DB_CR = "DB"});
    db::insert(TRA{.COMPANIA = company,
                   .TRANS = stock_out,
                   .DESCRIPCION = "Salida por venta",
                   .PRIORIDAD = "2",
                   .DB_CR = "CR",
                   .CTL_EXIST = "1"});
}

void insert_rule(const Family& family, const Place& place)
{
    // The priority is "1" in every rule. When a family has two places, as the drinks have, its
    // rows differ only in location and cost centre.
    db::insert(PORE{.COMPANIA = company,
                    .BODEGA = warehouse,
                    .PROCESO = family.code,
                    .PRIORIDAD = "1",
                    .UBICACION = place.location,
                    .CCOSTO = place.cost_centre});
}

// A process with a transaction moves its articles once for each of its rules, so it has a single place.
void insert_process_with_transaction(const Family& family, const Place& place)
{
    insert_rule(family, place);
    db::insert(
        PORP{.COMPANIA = company, .BODEGA = warehouse, .PROCESO = family.code, .PRIORIDAD = "1", .TRANS = stock_out});
}

// Without a transaction, the articles move under the desk's own and the item form watches their stock.
void insert_processes()
{
    // Each of these families is passed once. A second call for another place would add a second
    // rule, moving the articles twice, and would insert the same PORP row again.
    insert_process_with_transaction(made_to_order, restaurant);
    insert_process_with_transaction(cocktails, bar);
    insert_process_with_transaction(ingredients, kitchen);
    insert_rule(dishes, restaurant);
    // Two rules are possible here because this process has no PORP row: one places the drinks in
    // the restaurant, the other in the bar.
    insert_rule(drinks, restaurant);
    insert_rule(drinks, bar);
    insert_rule(goods, shop);
}

void insert_recipe(const char* composite)
{
    // The recipe is for a CANTIDAD of 1, which is why the ingredients' quantities can be stored as
    // they stand in the table, without scaling.
    db::insert(POCO{.COMPANIA = company, .BODEGA = warehouse, .ARTICULO = composite, .TIPO = "I", .CANTIDAD = 1});
    for (const Ingredient& ingredient : recipes) {
        // Compares texts, since one side is a string_view. For B07 it passes over the four rows of
        // P01 and inserts the three that follow.
        if (ingredient.composite != composite)
            continue;
        db::insert(POCI{.COMPANIA = company,
                        .BODEGA = warehouse,
                        .ARTICULO = composite,
                        .TIPO = "I",
                        .ARTICULOP = ingredient.component,
                        .CANTIDAD = ingredient.quantity,
                        .UNIDAD = ingredient.unit});
    }
}

void insert_price(const Article& article)
{
    // The list is stored twice, as text in LISTA_PRECIOS and as a number in CNSLIP. Both come from
    // `price_list`, so they cannot drift apart.
    db::insert(RLP{.COMPANIA = company,
                   .BODEGA = warehouse,
                   .CODIGO_USO = "Articulo",
                   .CODIGO_ITEM = article.code,
                   .LISTA_PRECIOS = std::to_string(price_list),
                   .CNSLIP = price_list,
                   .PRECIO = article.price,
                   .MONEDA_PATRON = pesos});
}

void insert_stock(const Article& article)
{
    // One row, for the month in which the data is inserted. The opening and the present quantity
    // are equal, as are the two costs, so the month starts with no movement: B05 has 24 in both
    // and 58000 in both.
    db::insert(SAI{.COMPANIA = company,
                   .BODEGA = warehouse,
                   .ANO = format(today().year(), "n04"),
                   .MES = format(today().month(), "n02"),
                   .ARTICULO = article.code,
                   .Q_INICIAL = article.stock,
                   .EXIST = article.stock,
                   .COSTO_I = article.cost,
                   .COSTO = article.cost});
}

void insert_article(const Article& article, int number)
{
    // Derived from the recipes and not stored with the article, so the type and the recipe rows
    // cannot disagree. P01 and B07 come out as composites, "C"; the others are "U".
    const bool composite = std::ranges::count(recipes, article.code, &Ingredient::composite) > 0;
    db::insert(ART{.CNSART = number,
                   .COMPANIA = company,
                   .BODEGA = warehouse,
                   .ARTICULO = article.code,
                   .DESCRIPCION = article.description,
                   .PRESENTACION = article.presentation,
                   .IDALTERNA = format(number, "n04"),
                   .GRUPO = article.family.code,
                   .UND = article.unit,
                   .IVA = article.family.tax,
                   .TIPO = composite ? "C" : "U",
                   .INDESTRUC = article.needs_department ? "1" : "0",
                   .INDLOTE = article.by_batches,
                   .POLCONTABLE = article.family.policy});
    // Ties the article to its family's process, the one for which `insert_processes` has already
    // written the rules.
    db::insert(
        PORA{.COMPANIA = company, .BODEGA = warehouse, .PROCESO = article.family.code, .ARTICULO = article.code});
    insert_stock(article);
    // An ingredient has price 0 and gets no RLP row at all, rather than a row with a price of
    // zero.
    if (article.price > 0)
        insert_price(article);
    // The recipe comes after the composite's own row. Its components may still be missing at this
    // point: P01 is the first article and its ingredients are numbers 19 to 22.
    if (composite)
        insert_recipe(article.code);
}

} // namespace

void insert_articles()
{
    insert_warehouse();
    insert_processes();
    int number = 0;
    // Incremented before the call, so the numbers start at 1.
    for (const Article& article : articles)
        insert_article(article, ++number);
    // The batches name their article by its code, a literal that has to follow B05 in the table if
    // that ever changes.
    db::insert(ARTL{.LOTENROINTERNO = "VT2019", .ARTICULO = "B05", .DESCRIPCION = "Cosecha 2019"});
    db::insert(ARTL{.LOTENROINTERNO = "VT2021", .ARTICULO = "B05", .DESCRIPCION = "Cosecha 2021"});
}

} // namespace zolta::host::demo
