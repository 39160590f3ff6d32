#pragma once

#include <algorithm>
#include <map>

#include "frame/screen.h"

namespace zolta::frame {

/// The part of an update form that does not depend on its table.
class UpdateScreen : public Screen {
public:
    using Screen::Screen;

protected:
    bool inserting() const { return request() == dicta::Request::insert; }
    bool changing() const { return request() == dicta::Request::change; }
    bool deleting() const { return request() == dicta::Request::remove; }
    bool viewing() const { return !inserting() && !changing() && !deleting(); }

    /// "&Aceptar" ("?OK"), "&Cancelar" ("?Cancel") and "A&yuda" ("?Help").
    ui::Control form_buttons();

    /// A form's usual window: the reason for a lock, if there is one, over the heading, the sheet and the buttons.
    ui::Window window_of(std::string title, ui::Control heading, ui::Control sheet, std::string status = {});

    /// The status that tells what the form was opened for.
    std::string action(std::string insertion, std::string change) const;

    /// What "&Aceptar" does.
    void accept();

    /// The form's own last word on an insert or a change, once the required fields are filled. It may talk to the user.
    virtual bool validate() { return true; }

    /// The write, inside a transaction that false or an exception rolls back. The form then stays open.
    virtual bool save() = 0;

    /// Whether the row to insert is one that an earlier insert of this form stored although its commit went
    /// unanswered: it then counts as saved, so that a row typed again after such a loss is stored once.
    virtual bool was_stored_before() = 0;
    /// Remembers the row whose insert went unanswered.
    virtual void doubt() = 0;

    void set_up_frame() override;
    virtual bool run_sequel() = 0;
    virtual void saved() = 0;
    virtual void recall(const Variable& field) = 0;

    /// Tells the user that somebody else has deleted the row, and gives false.
    static bool row_is_gone();

    /// Locks the form for what has happened since it opened, tells the user, and gives false.
    bool refuse(std::string reason);

    std::string lock_; // while it holds a reason the row can only be looked at
};

/// What the caller of a form does after the form's write and in its transaction, so that neither stands without the
/// other. It holds for the form of `T` that this thread opens next.
template <db::Record T>
class Sequel {
public:
    /// `follow` gets the row that was inserted, changed or deleted. False undoes the write and keeps the form open.
    explicit Sequel(std::function<bool(const T&)> follow) : follow{std::move(follow)} { waiting_ = this; }
    ~Sequel() { waiting_ = nullptr; }
    Sequel(const Sequel&) = delete;

    static const Sequel* take() { return std::exchange(waiting_, nullptr); }

    const std::function<bool(const T&)> follow;

private:
    static inline thread_local const Sequel* waiting_ = nullptr;
};

/// A form that inserts, changes, deletes or shows the row in a table's buffer, as the request says. Its entries are
/// bound to `row_`, which is left in the buffer once it has been saved. A deletion asks first; a deletion and a view
/// show the fields disabled. Ctrl+' repeats the focused field from the row that this form last saved.
template <db::Record T>
class UpdateForm : public UpdateScreen {
public:
    using UpdateScreen::UpdateScreen;

protected:
    /// The defaults of a row to insert.
    virtual T new_row() = 0;

    /// A form that writes more, or decides on a locked row, overrides this and calls it.
    bool save() override
    {
        if (inserting()) {
            const int identity = db::insert(row_);
            if (const db::Table& table = T::table(); table.has_identity())
                table.field(table.primary_key().front(), &row_).set(identity);
            return true;
        }
        return (deleting() ? db::remove(row_) : db::update_changes(stored_, row_)) || row_is_gone();
    }

    T row_;
    T stored_; // as the form found it

private:
    void prepare_frame() final { stored_ = row_ = inserting() ? new_row() : dicta::buffer<T>(); }

    bool run_sequel() final { return !sequel_ || sequel_->follow(row_); }

    bool was_stored_before() final
    {
        const auto doubted = doubts().extract(procedure_name());
        const db::Table& table = T::table();
        if (doubted.empty() || !table.has_identity())
            return false;
        const db::Column& identity = table.primary_key().front();
        const auto differing = db::detail::differences(table, &doubted.mapped(), &row_);
        const bool same =
            std::ranges::all_of(differing, [&](const db::Column& each) { return table.is_identity(each); });
        if (!same || !db::exists(table.name() + " WHERE " + identity.name + " = ?",
                                 table.field(identity, &doubted.mapped()).get()))
            return false;
        row_ = doubted.mapped();
        return true;
    }

    void doubt() final { doubts().insert_or_assign(procedure_name(), row_); }

    void saved() final
    {
        dicta::buffer<T>() = row_;
        if (!deleting())
            history()[procedure_name()] = row_;
    }

    void recall(const Variable& field) final
    {
        const auto last = history().find(procedure_name());
        for (const db::Column& column : T::table().columns())
            if (last != history().end() && T::table().field(column, &row_).address() == field.address())
                window().type_into_focused(T::table().field(column, &last->second).get());
    }

    /// Of each form, the row that it inserted last when the commit's answer was lost and not found out.
    static std::map<std::string, T>& doubts()
    {
        thread_local std::map<std::string, T> unanswered;
        return unanswered;
    }

    static std::map<std::string, T>& history()
    {
        thread_local std::map<std::string, T> last_saved;
        return last_saved;
    }

    const Sequel<T>* sequel_ = Sequel<T>::take();
};

} // namespace zolta::frame
