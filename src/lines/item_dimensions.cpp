// The item form: the tab "Referencias", which asks for the dimensions that the item's code needs.

#include "lines/item_form.h"
#include "platform/muran0.h"

namespace zolta::lines {

ui::Control ItemForm::dimensions_tab()
{
    ui::Controls rows;
    // The callbacks run long after this loop has ended. Capturing by reference works because
    // `each` and `value` name an element of `dimensions` and a field of `row_`, not locals of the
    // loop; a copy made here would dangle.
    for (const Dimension& each : dimensions) {
        Text<20>& value = row_.*each.value;
        rows.push_back(ui::Row{
            ui::Entry{each.entry, each.prompt, value, "s20"}
                .tip(each.tip)
                .lookup(
                    each.button, [&] { return choose_value(each); }, [&] { return each.describe(value).has_value(); })
                .on_accept([&] { describe(each); })
                .enabled_when([&] { return descriptions_.contains(&each); }),
            ui::Display{"", [&] { return descriptions_.contains(&each) ? descriptions_.at(&each) : ""; }, "s35"}.named(
                concat("?LOC:DSC", replaced(each.entry, "?FAIJ:", "")))});
    }
    return ui::Tab{"Referencias", ui::Form{rows}}.visible_when([this] { return !needed_.empty(); });
}

/// A value stays on the line even when its dimension is no longer asked for.
void ItemForm::ask_for_dimensions()
{
    // An entry is enabled by having its key in this map, so emptying it first disables the
    // dimensions of the previous code.
    descriptions_.clear();
    needed_.clear();
    needed_ = is_article(row_) ? dimensions_of(article_) : dimensions_of(concept_);
    for (const Dimension* dimension : needed_) {
        if (!dimension)
            continue;
        // The concept's defaults overwrite the line's values on insertion only; a stored line
        // keeps its own.
        if (inserting() && concept_.INDICEDEFAULT == "1")
            row_.*dimension->value = concept_.*dimension->by_default;
        control(dimension->entry).required().enable();
        describe(*dimension);
    }
}

void ItemForm::describe(const Dimension& dimension)
{
    // A value without a description is stored as an empty text, because the presence of the key is
    // what enables the entry.
    descriptions_[&dimension] = dimension.describe(row_.*dimension.value).value_or("");
}

bool ItemForm::choose_value(const Dimension& dimension)
{
    Text<20>& value = row_.*dimension.value;
    const auto take = [&](const auto& chosen) {
        // When nothing is chosen, the value stays as it was and the lookup reports false.
        if (chosen)
            value = chosen->CODIGO;
        return chosen.has_value();
    };
    GLO.INDICE = dimension.name;
    return dimension.is_per_company() ? take(choose(muran0::BRWDTX, DTX{GLO.CIAUSR, dimension.name, value}))
                                      : take(choose(muran0::BRWDTS, DTS{dimension.name, value}));
}

} // namespace zolta::lines
