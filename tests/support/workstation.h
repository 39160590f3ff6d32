#pragma once

#include <chrono>
#include <future>
#include <memory>
#include <optional>

#include <gmock/gmock.h>

#include "platform/dicta.h"
#include "support/user.h"

namespace zolta::support {

/// Signs this thread in as the workstations of the tests do, as "ANA" of the group "CAJ" for the company and site "01",
/// without writing anything: their rights are the database's.
void sign_in_as_ana();

/// A workstation on an empty database of its own: SQLite, or PostgreSQL when ZOLTA_TEST_SERVER names a server.
/// It is 10 March 2026 at 10:30; the user "ANA" of the group "CAJ" has every right and works for the company and site
/// "01". The desktop has no program for any file. A message that the test has left unread fails it.
class Workstation : public testing::Test {
protected:
    Workstation();
    ~Workstation() override;

    static inline const Date the_day = Date::from(2026, 3, 10);

    static bool on_postgresql();

    /// A file in the user's own folder, which goes with the test. Reports are written to `file("reporte")`.
    std::string file(std::string_view name) const;
    Texts lines_of(const std::string& path) const;

    /// The output of a shell command, which must succeed.
    static std::string shell(const std::string& command);

    /// Puts the test library built from tests/libraries/`name`.cpp into GLO.PATHDLL under the name `as`.
    void install_library(const std::string& name, const std::string& as) const;

    /// Gives the desktop a program for every file; it notes their names in `file("opened")`.
    void install_viewer() const;

    struct Rights {
        bool run = true, add = false, change = false, remove = false, view = false;
    };
    void set_rights(std::string_view procedure, Rights rights) const;

    /// `rule` as in "1D" (disabled), "1" (hidden) or "2D" (disabled in a change).
    void set_control_rule(std::string_view procedure, std::string_view control, std::string_view rule) const;

    void set_system_variable(std::string_view name, const Value& value) const;
    void set_desk_variable(std::string_view name, const Value& value, std::string_view desk = "01") const;

    /// From now on the database refuses, with "refused by the test", each statement whose text holds `part`, after
    /// letting `spared` of them pass.
    void refuse(std::string part, int spared = 0) const;
    void refuse_nothing() const;

    /// The round trips from a lock to the commit after it, both included, once both have been sent.
    using TripsHeld = std::shared_ptr<const std::optional<long>>;
    /// From now on counts them from the first statement that locks rows of `table`, or of any table: on PostgreSQL,
    /// how long another workstation that wants those rows waits.
    TripsHeld count_trips_holding(std::string table = {}) const;

    /// From now on, the `nth` statement that begins with `start` finds the connection of the GUI thread lost: on
    /// PostgreSQL another connection ends it, as a server's restart would; on SQLite the engine gives the transaction
    /// up, as after a full disk. `lost_words` are what the user is then told first.
    void lose_connection_at(std::string start, int nth);
    static std::string lost_words();

    /// How the answer to a commit is lost: the server ends the connection, or the workstation is cut off from a
    /// server that stays up.
    enum class Loss { ended, cut_off };
    /// From now on, the next commit of the GUI thread, or of the test's own with `tests_own`, is made by the PostgreSQL
    /// server of scripts/with-postgresql, which then waits for a standby that never comes; meanwhile the connection is
    /// lost. Cut off, the workstation cannot tell that commit from one in progress until `release_commit`.
    void lose_answer_to_commit(Loss loss, bool tests_own = false);
    /// Lets a commit that waits for the standby through, and waits for its connection to end.
    void release_commit();

    /// Whether the procedure that the user last opened answered completed.
    bool completed() { return user.gets(dicta::completed); }

    /// The row as the database now holds it.
    template <db::Record T>
    static T stored(const T& row)
    {
        db::Sql key{"WHERE " + db::listed(T::table().primary_key(), " = ?", " AND ")};
        for (const db::Column& column : T::table().primary_key())
            key.values.push_back(T::table().field(column, &row).get());
        return db::first<T>(key).value();
    }

    User user;
    std::string folder;   // temporary
    std::string database; // its address

private:
    std::string schema_;
    std::string path_before_;
    std::future<void> losing_;  // the answer to a commit
    int committing_server_ = 0; // the backend whose commit waits for a standby
};

} // namespace zolta::support
