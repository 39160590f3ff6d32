#pragma once

#include "platform/dicta.h"
#include "runtime/ui/window.h"

namespace zolta::frame {

/// A user's rights on one procedure.
struct Rights {
    bool add = false, change = false, remove = false, view = false;

    bool any() const { return can_write() || view; }
    bool can_write() const { return add || change || remove; }

    /// `request`, or the view request when the right to it is missing.
    dicta::Request allow(dicta::Request request) const;
};

/// What a window and a report have in common. While it lives, errors are reported under its name.
class Procedure {
public:
    explicit Procedure(std::string name);
    ~Procedure();
    Procedure(const Procedure&) = delete;

    const std::string& name() const { return name_; }

    /// Names the procedure in HVK.PROCESO and asks for the user's access: his rights, or nothing when he has none.
    std::optional<Rights> check_access() const;

    /// Hides and disables, for good, what the user's group may not use among `controls`.
    void apply_control_rules(ui::Window& window, const std::vector<std::string>& controls, bool in_change) const;

    void show_help() const;

private:
    std::string name_;
    std::string outer_name_;
};

} // namespace zolta::frame
