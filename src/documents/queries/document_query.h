#pragma once

#include "frame/document_lists.h"
#include "frame/screen.h"

namespace zolta::documents {

/// A window that looks through the documents of every desk, with the payments and the items of the highlighted one.
class DocumentQuery : public frame::Screen {
protected:
    struct Columns {
        ui::ListColumns<FACJ> documents;
        ui::ListColumns<frame::ListedPayment> payments;
        ui::ListColumns<FAIJ> items = frame::item_columns();
    };

    DocumentQuery(std::string procedure, std::vector<std::string> ruled, const Columns& columns);

    /// The name to leave in GLO:NOMBREPAC for the highlighted document.
    virtual Text<25> highlighted_name() const = 0;

    /// The centre, the highlighted document's desk, the administrator and the opening date, over `third_party`.
    ui::Control heading(ui::Control third_party);

    /// A tab with one entry, after which the user is back in the list.
    ui::Control search_tab(std::string title, const ui::Entry& entry, ui::Action search);

    ui::Control help();

    void order_by(std::string columns);

    /// Moves the highlight to the nearest document that meets `condition`, which may be the highlighted one. The list
    /// keeps all its documents.
    void highlight_nearest(const db::Sql& condition, FACJ from);

    frame::DocumentLists lists_;
    int tab_ = 0;

private:
    void opened() override { control("?Browse:1").focus(); }

    std::string order_;
    Text<30> desk_name_;
};

/// The documents whose `date`, an SQL expression, lies from `first` to `last`. An empty end sets no bound.
db::Sql within(std::string_view date, const Value& first, const Value& last);

} // namespace zolta::documents
