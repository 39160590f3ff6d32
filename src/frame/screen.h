#pragma once

#include "frame/procedure.h"
#include "platform/hvklib.h"
#include "runtime/ui/list.h"
#include "runtime/ui/message.h"

namespace zolta::frame {

/// The frame of every window of the module. A window is a class derived from it, and its procedure is one line:
///
///     void zolta::WINCUADRE() { CashCount{}.run(); }
///
/// The frame checks the user's access, applies his rights and the per-control rules, serves the help and security
/// keys, reports whatever a handler throws, and leaves the response code. A constructor only describes the window: the
/// database is first read in `prepare`.
class Screen {
public:
    /// `ruled` names the controls that are subject to per-control rules.
    Screen(std::string procedure, std::vector<std::string> ruled);
    virtual ~Screen() = default;

    /// Holds the caller until the window closes. It does not throw.
    void run();

protected:
    /// The window's own checks and reading, once access is granted. False keeps it from opening.
    virtual bool prepare() { return true; }

    virtual ui::Window layout() = 0;

    /// Set-up that needs the controls, before the per-control rules. False keeps the window from opening.
    virtual bool set_up() { return true; }

    /// The rules are applied and the lists are read; the user is about to get the window.
    virtual void opened() {}

    /// Runs last, whenever access was granted.
    virtual void closed() {}

    ui::Window& window() { return *window_; }
    ui::Control control(std::string_view name) const { return (*window_)[name]; }

    /// Closes the window, when the handler returns, with the response completed or cancelled.
    void complete() { window_->complete(); }
    void cancel() { window_->cancel(); }

    /// What the window was opened for; a write that the user has no right to has become a view.
    dicta::Request request() const { return request_; }
    const Rights& rights() const { return rights_; }
    const std::string& procedure_name() const { return name_; }

    /// Opens a form or a selection with `request`, as far as the user's rights on this window allow it, and tells
    /// whether it was completed. A window that was itself opened to view opens nothing.
    bool call(dicta::Request request, const std::function<void()>& procedure);

    /// Opens a selection that starts at `primed`, and gives the row chosen:
    ///
    ///     if (const auto party = choose(muran1::SLCPROCATG, PRO{.IDTERCERO = document_.IDTERCERO}))
    template <db::Record T>
    std::optional<T> choose(void (*selection)(), const T& primed)
    {
        const T before = std::exchange(dicta::buffer<T>(), primed);
        if (call(dicta::Request::select, selection))
            return dicta::buffer<T>();
        dicta::buffer<T>() = before;
        return std::nullopt;
    }

    /// An entry for the code of a master table whose key is that code alone, with its lookup button. A code that is not
    /// in the table opens the selection:
    ///
    ///     code_entry({"?FAIJ:MONEDA", "Moneda :", line_.MONEDA, "s3"}, "?CallLookup:2", muran1::BRWMND, &MND::MONEDA)
    template <db::Record T, class Code>
    ui::Control code_entry(const ui::Entry& entry, std::string button, void (*selection)(), Code T::*code)
    {
        const Variable typed = entry.variable();
        const auto pick = [=, this] {
            T primed;
            primed.*code = typed.get().text();
            const auto chosen = choose(selection, primed);
            if (chosen)
                typed.set((*chosen).*code);
            return chosen.has_value();
        };
        return entry.lookup(std::move(button), pick, [=] { return db::find<T>(typed.get()).has_value(); });
    }

    /// The button "?Help", which does what Alt+F11 does.
    ui::Control help_button(std::string text = "A&yuda");

    /// The button that ends a select browse with the highlighted row in its buffer. Enter and a double click press it.
    template <db::Record T>
    ui::Control select_button(std::string name, std::string text, ui::Browse<T>& list)
    {
        list.select_button(name);
        const auto select = [this, &list] {
            dicta::buffer<T>() = *list.current();
            complete();
        };
        return ui::Button{std::move(name), std::move(text), select}.as_default().enabled_when(
            [&list] { return !list.empty(); });
    }

    /// Applies the installation's per-field rules of `table` to these entries, from `set_up`. Unlike a per-control
    /// rule, what they do can be undone later. False when they refuse the form.
    bool apply_field_rules(const std::string& table, const std::vector<std::string>& fields);

    /// For a frame built on this one: each runs just before its namesake.
    virtual void prepare_frame() {}
    virtual void set_up_frame() {}

private:
    bool open(const Procedure& procedure);
    void define_security();

    std::string name_;
    std::vector<std::string> ruled_;
    std::vector<hvklib::RuledField> ruled_fields_;
    const Procedure* procedure_ = nullptr;
    dicta::Request request_ = dicta::Request::none;
    Rights rights_;
    std::optional<ui::Window> window_;
};

} // namespace zolta::frame
