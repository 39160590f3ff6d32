// The selection of an article, with its prices and its stock.

#include "frame/module.h"
#include "frame/screen.h"
#include "frame/variables.h"
#include "lines/articles.h"
#include "zolta/zolta.h"

namespace zolta::lines {
namespace {

/// A tab: an order of the list, and the entry that finds a place in it.
struct Order {
    const char *tab, *columns, *entry, *prompt, *picture, *tip;
};

// The position of a row is its tab number, which order_ holds. The orders that do not start with
// ARTICULO end in it, so that articles with the same leading value keep a fixed sequence.
constexpr Order orders[] = {
    {"Por Descripción", "DESCRIPCION, ARTICULO", "?ART:DESCRIPCION", "&Descripción:", "s60",
     "Descripción del Articulo"},
    {"Por Artículo", "ARTICULO", "?ART:ARTICULO", "&Artículo:", "s16", "Código del Articulo"},
    {"Por Presentacion", "PRESENTACION, ARTICULO", "?ART:PRESENTACION", "Presentacion :", "s80",
     "Descripción del Articulo"},
    {"Por Descripcion Alterna", "DESCALTERNA, ARTICULO", "?ART:DESCALTERNA", "Descripcion Alterna :", "s80",
     "Identificacion Alterna"},
    {"Por Identificacion Alterna", "IDALTERNA, ARTICULO", "?ART:IDALTERNA", "Identificacion Alterna :", "s20",
     "Identificacion Alterna"},
};

const char* kind_of(const ART& article)
{
    // Any TIPO other than U and C, an empty one included, is shown as Indefinido.
    return article.TIPO == "U" ? "Unico" : article.TIPO == "C" ? "Compuesto" : "Indefinido";
}

// A price without a LIP row gives a blank cell, not an error.
Text<1> dependency_of(const RLP& price) { return db::find_or_blank<LIP>(price.CNSLIP).TIPO_DEPENDENCIA; }

/// The articles that belong to an inventory process of the desk's administrative structure.
db::Sql in_structure_of(const CDJ& desk)
{
    // Asked article by article: given EXISTS, PostgreSQL may read the whole of PORA for one page.
    return {"1 = (SELECT 1 FROM PORA JOIN PORE ON PORE.COMPANIA = PORA.COMPANIA AND PORE.BODEGA = PORA.BODEGA "
            "AND PORE.PROCESO = PORA.PROCESO WHERE PORA.COMPANIA = ART.COMPANIA AND PORA.BODEGA = ART.BODEGA "
            "AND PORA.ARTICULO = ART.ARTICULO AND PORE.UBICACION = ? AND PORE.AREA = ? AND PORE.CCOSTO = ? "
            "AND PORE.DPTO = ? AND PORE.SECCION = ? AND PORE.SUCURSAL = ? LIMIT 1)",
            desk.UBICACION,
            desk.AREA,
            desk.CCOSTO,
            desk.DPTO,
            desk.SECCION,
            desk.SUCURSAL};
}

// Treats a refused statement that mentions PORE, as the condition from in_structure_of does, apart
// from other failures: the statement goes to the clipboard and is shown with its code. The cast
// gives null for an exception that is no database error, so that is tested before the statement is
// looked at.
void report_failure(const std::exception& error)
{
    const auto* refusal = dynamic_cast<const db::Error*>(&error);
    if (!refusal || refusal->statement.find("PORE") == std::string::npos)
        return frame::errors().report(error);
    ui::copy_to_clipboard(refusal->statement);
    ui::stop(refusal->statement);
    ui::stop(concat(refusal->code, " PORE ", refusal->what(), " ", refusal->statement));
}

// Construction copies the caller's desk, fixed price list and typed text out of the record
// buffers. prepare then sets the filter and order of the article list, and opened puts the
// highlight where the typed text points. From there on follow refills the prices and balances for
// the article that is current.
class ArticleSelection : public frame::Screen {
public:
    ArticleSelection()
        : Screen{"Zolta:SlcARTRLP",
                 {"?Select:2", "?Close", "?ART:DESCRIPCION", "?ART:ARTICULO", "?ART:PRESENTACION", "?ART:DESCALTERNA",
                  "?ART:IDALTERNA", "?Help"}}
    {}

private:
    bool prepare() override
    {
        db::Sql listed{"COMPANIA = ? AND BODEGA = ?", GLO.CIAUSR, GLO.BODEGA};
        // The structure condition is added only when the setting reads 1; with any other number
        // the list holds all articles of the warehouse.
        if (frame::desk_number("Cdj:VerEstruc", "Validar Estruct Admin de Articulos", 1) == 1)
            listed += db::Sql{"AND"} + in_structure_of(desk_);
        articles_.where(listed);
        articles_.order_by(orders[order_].columns);
        articles_.on_select([this] { follow(); });
        return true;
    }

    ui::Window layout() override
    {
        // The entries of all tabs share sought_, and accepting one runs the same seek, whichever
        // tab it sits on.
        ui::Controls tabs;
        for (const Order& order : orders)
            tabs.push_back(ui::Tab{
                order.tab, ui::Entry{order.entry, order.prompt, sought_, order.picture}.tip(order.tip).on_accept(
                               [this] { seek(); })});
        return {"Precios Por  Articulo",
                ui::Column{ui::Tabs{tabs}.current(order_).on_accept([this] { reorder(); }),
                           articles_.control(10).tip("Articulos").stretch(2),
                           ui::Row{ui::Group{"Precios", prices_.control(4)}.stretch(2),
                                   ui::Group{"Saldos Por Articulo", balances_.control(4)}.stretch(3)},
                           ui::Row{ui::Display{"Bodega :", GLO.BODEGA, "s2"}.strong(), ui::Spacer{},
                                   select_button("?Select:2", "&Seleccionar", articles_).visible_when([this] {
                                       // The button is there only when the caller asked for a
                                       // selection.
                                       return request() == dicta::Request::select;
                                   }),
                                   ui::CloseButton{"?Close", "Salir"}, help_button("Ayuda")}}};
    }

    bool set_up() override
    {
        // The callbacks of this screen, follow among them, catch nothing themselves; failures that
        // reach the window are told by report_failure.
        window().on_failure(report_failure);
        return true;
    }

    /// What the caller had typed is an article's code, or else the start of a description.
    void opened() override
    {
        control("?Browse:1").focus();
        if (typed_.empty() || articles_.empty())
            return;
        // An exact code wins. Otherwise the text is sought in the list's current order, which at
        // this point is still the first one, by description.
        if (const auto article = db::find<ART>(GLO.CIAUSR, GLO.BODEGA, typed_))
            articles_.highlight(*article);
        else
            articles_.seek_typed(typed_);
    }

    void reorder()
    {
        // The entries share this text, so what was typed for one order would otherwise still stand
        // in the entry of the next. The new columns come from order_, which must hold the chosen
        // tab by now.
        sought_.clear();
        articles_.order_by(orders[order_].columns);
    }

    void seek()
    {
        articles_.seek_typed(sought_);
        control("?Browse:1").focus();
    }

    void follow()
    {
        // Both lists are emptied before anything is read, so that no figures of the previous
        // article remain when there is no current one or a query below throws.
        prices_.assign({});
        balances_.assign({});
        const ART* article = articles_.current();
        if (!article)
            return;
        auto prices = db::select<RLP>("WHERE CODIGO_ITEM = ? ORDER BY CNSRLP", article->ARTICULO);
        // Without a fixed list is_in_list accepts every price, and nothing is removed. With one,
        // only the prices of that list remain, compared by number.
        std::erase_if(prices, [this](const RLP& price) { return !is_in_list(price, fixed_list_); });
        prices_.assign(std::move(prices));
        balances_.assign(db::select<SAI>("WHERE COMPANIA = ? AND BODEGA = ? AND ARTICULO = ? ORDER BY ANO, MES",
                                         article->COMPANIA, article->BODEGA, article->ARTICULO));
        balances_.go_to_end(db::Pages::Direction::forward); // the latest period is the one that matters
    }

    // The desk must stay declared above fixed_list_: members are initialized in order of
    // declaration, and the list is worked out from this copy.
    const CDJ desk_ = dicta::buffer<CDJ>();
    const std::optional<int> fixed_list_ = fixed_price_list(desk_, dicta::buffer<FACJ>());
    // A copy, so that later changes to the ART buffer do not alter what the caller had typed.
    const Text<16> typed_ = dicta::buffer<ART>().ARTICULO;
    // Index into orders, so it has to stay within that table.
    int order_ = 0;
    std::string sought_;

    ui::Browse<ART> articles_{"?Browse:1",
                              {{"Descripción", &ART::DESCRIPCION, "s60"},
                               {"Artículo", &ART::ARTICULO, "s16"},
                               {"Presentacion", &ART::PRESENTACION, "s40"},
                               {"ALTERNAS\nDescripcion", &ART::DESCALTERNA, "s80"},
                               {"ALTERNAS\nIdentificacion", &ART::IDALTERNA, "s20"},
                               {"Grupo", &ART::GRUPO, "s2"},
                               {"SubGrupo", &ART::SUBGRUPO, "s4"},
                               {"Estante", &ART::ESTANTE, "s2"},
                               {"Iva", &ART::IVA, "s16"},
                               {"Tipo", kind_of, "s10"},
                               {"Fecha de Ultima Transaccion", &ART::F_ULTTRANS, "d6."}}};
    // Filled by follow alone, like the balances below, and therefore empty until an article is
    // current.
    ui::List<RLP> prices_{"?Prices",
                          {{"Lista", &RLP::LISTA_PRECIOS, "s30"},
                           {"Precio", &RLP::PRECIO, "n15.2"},
                           {"Moneda", &RLP::MONEDA_PATRON, "s3"},
                           {"TIPO PED", dependency_of, "s1"}}};
    ui::List<SAI> balances_{"?Balances",
                            {{"Año", &SAI::ANO, "n04"},
                             {"Mes", &SAI::MES, "n02"},
                             {"Cantidad Inicial", &SAI::Q_INICIAL, "n-12.2"},
                             {"Existencia Periodo", &SAI::EXIST, "n-12.2"},
                             {"Costo_Inicial", &SAI::COSTO_I, "n-14.2"},
                             {"Costo Período", &SAI::COSTO, "n-14.2"}}};
};

} // namespace
} // namespace zolta::lines

// The CDJ, FACJ and ART buffers have to be filled before the call, since the constructor reads all
// three.
void zolta::SLCARTRLP() { lines::ArticleSelection{}.run(); }
