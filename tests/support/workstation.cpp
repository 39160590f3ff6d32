/*
 * Builds a complete workstation around a test (temporary folder, environment, empty database,
 * signed-in user) and takes it down afterwards. The constructor sets the environment first, then
 * opens the database, then signs in, because later steps use what earlier ones set. The helpers
 * that refuse statements, count trips or lose connections work through a callback given to
 * db::on_statement, which sees a statement's text before it goes out. Losing the answer to a
 * commit also needs a background task, which release_commit joins before it lets the server go on.
 */
#include "support/workstation.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>

#include <arpa/inet.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "frame/module_state.h"
#include "runtime/db/database.h"
#include "runtime/os/files.h"
#include "suite/dicta/tables.h"

namespace zolta::support {
namespace {

namespace fs = std::filesystem;

constexpr auto application = "CAJA";

std::string make_folder()
{
    // mkdtemp writes the chosen name over the six X's, so it needs a buffer that can be changed.
    std::string name = fs::temp_directory_path() / "zolta-XXXXXX";
    return mkdtemp(name.data());
}

void write_script(const fs::path& path, const std::string& line)
{
    fs::create_directories(path.parent_path());
    os::write_file(path, "#!/bin/sh\n" + line + "\n");
    fs::permissions(path, fs::perms::owner_all);
}

/// Gives the server's complaint, if it has one.
std::string tell_server(const std::string& statement)
{
    PGconn* server = PQconnectdb(std::getenv("ZOLTA_TEST_SERVER"));
    PQclear(PQexec(server, statement.c_str()));
    // The message belongs to the connection, so it is copied before PQfinish frees it. After a
    // statement that succeeds it is empty, which callers take as success.
    const std::string complaint = PQerrorMessage(server);
    PQfinish(server);
    return complaint;
}

void clear_thread()
{
    for (const db::Table* table : dicta::tables())
        for (const db::Column& column : table->columns())
            table->field(column, dicta::buffer(*table)).set({});
    dicta::request() = {};
    dicta::response() = {};
}

void sign_in()
{
    sign_in_as_ana();
    db::Transaction transaction;
    db::insert(SUS{application, "ANA", "CAJ"});
    db::insert(SPR{application, "CAJ", "*", true, true, true, true, true});
    transaction.commit();
}

template <db::Record T>
void put(const T& row)
{
    // Removing first lets a test set the same row twice, or replace one made at sign-in, without a
    // duplicate key.
    db::remove(row);
    db::insert(row);
}

} // namespace

void sign_in_as_ana()
{
    GLO = {};
    HVK = {};
    own::reset();
    HVK.COMPANIA = GLO.CIAUSR = "01";
    GLO.EMPRESA = "Club de Prueba";
    GLO.NIT = "900123456";
    GLO.IDSEDE = "01";
    // The slash at the end matters: install_library appends the library's name directly to this
    // path.
    GLO.PATHDLL = os::user_file("lib/");
    HVK.APLICACION = application;
    HVK.CNFOPCION = "1.0";
    HVK.USUARIO = GLO.USUARIO = "ANA";
    HVK.GRUPO = GLO.GRUPO = "CAJ";
}

Workstation::Workstation() : folder{make_folder()}, path_before_{std::getenv("PATH")}
{
    setenv("XDG_DATA_HOME", folder.c_str(), true);
    setenv("PATH", (folder + "/bin:" + path_before_).c_str(), true);
    // This xdg-mime succeeds but prints nothing. It hides the machine's own, because the folder's
    // bin comes first in PATH.
    write_script(folder + "/bin/xdg-mime", "true");
    set_clock(Moment{the_day, TimeOfDay::from(10, 30)});

    database = folder + "/test.db";
    if (on_postgresql()) {
        // A schema is as good as a database of its own, and much quicker to make.
        static int tests = 0;
        // The process number keeps test programs that run side by side apart, and the counter the
        // tests within one: the third test of process 4711 gets test_4711_3.
        schema_ = concat("test_", getpid(), "_", ++tests);
        const std::string server = std::getenv("ZOLTA_TEST_SERVER");
        // The options parameter makes every connection opened with this address use the schema.
        // %3D is an equals sign encoded for a URI; the parameter is joined with & if the address
        // already has a question mark.
        database = concat(server, server.find('?') == server.npos ? "?" : "&", "options=-csearch_path%3D", schema_);
        if (const std::string complaint = tell_server("CREATE SCHEMA " + schema_); !complaint.empty())
            throw std::runtime_error{complaint}; // one that is there already is not ours to use, nor to drop
    }
    dicta::open_database(database);
    sign_in();
    clear_thread();
    user.opens(clear_thread);
}

Workstation::~Workstation()
{
    // The callback goes first, or it would still act on statements sent during the teardown.
    refuse_nothing();
    if (committing_server_ != 0)
        release_commit();
    EXPECT_THAT(user.leaves(), testing::IsEmpty()) << "a message that the test did not expect";
    // Connections are closed before the schema is dropped, since a transaction left open on one
    // could hold locks that DROP SCHEMA would wait for.
    db::close();
    user.opens(db::close);
    if (on_postgresql()) {
        EXPECT_EQ(tell_server("SET client_min_messages = error; DROP SCHEMA " + schema_ + " CASCADE"), "");
    }
    set_clock({});
    setenv("PATH", path_before_.c_str(), true);
    fs::remove_all(folder);
}

bool Workstation::on_postgresql() { return std::getenv("ZOLTA_TEST_SERVER") != nullptr; }

std::string Workstation::file(std::string_view name) const { return os::user_file(name); }

Texts Workstation::lines_of(const std::string& path) const
{
    std::ifstream text{path};
    EXPECT_TRUE(text) << "there is no file " << path;
    Texts lines;
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

std::string Workstation::shell(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    // The character is kept as an int so that a byte of 255 is not mistaken for EOF.
    for (int character = 0; (character = std::fgetc(pipe)) != EOF;)
        output += static_cast<char>(character);
    EXPECT_EQ(pclose(pipe), 0) << command << "\n" << output;
    return output;
}

void Workstation::install_library(const std::string& name, const std::string& as) const
{
    fs::create_directories(GLO.PATHDLL);
    fs::create_symlink(ZOLTA_TEST_LIBRARIES "/" + name + ".so", GLO.PATHDLL + as);
}

void Workstation::install_viewer() const
{
    write_script(folder + "/bin/xdg-mime", "echo viewer.desktop");
    write_script(folder + "/bin/xdg-open", "echo \"$1\" >> " + file("opened"));
}

void Workstation::set_rights(std::string_view procedure, Rights rights) const
{
    put(SPR{application, "CAJ", upper(procedure), rights.run, rights.add, rights.change, rights.remove, rights.view});
}

void Workstation::set_control_rule(std::string_view procedure, std::string_view control, std::string_view rule) const
{
    // The last value is what follows the rule's first character: "D" for "2D", nothing for "1". An
    // empty rule makes substr throw std::out_of_range.
    put(SCC{application, upper(procedure), upper(control), "CAJ", rule, rule.substr(1)});
}

void Workstation::set_system_variable(std::string_view name, const Value& value) const
{
    put(VSV{.IDVARIABLE = name, .DATO = value.text()});
}

void Workstation::set_desk_variable(std::string_view name, const Value& value, std::string_view desk) const
{
    put(VGSD{.USO = "Cajas", .IDENTIFICADOR = desk, .IDVARIABLE = name, .DATO = value.text()});
}

void Workstation::refuse(std::string part, int spared) const
{
    // The count is shared because the callback must be copyable and an atomic is not. With
    // `spared` 2, matching statements find 2 and 1 and pass; the third finds 0 and is refused, as
    // are those after it.
    db::on_statement([part, left = std::make_shared<std::atomic<int>>(spared)](const db::Sql& statement) {
        if (statement.text.find(part) != std::string::npos && (*left)-- <= 0)
            throw db::Error{"90", "refused by the test", statement.text};
    });
}

void Workstation::refuse_nothing() const { db::on_statement({}); }

Workstation::TripsHeld Workstation::count_trips_holding(std::string table) const
{
    // The caller gets this pointer at once, still empty; the callback fills it in when the commit
    // comes.
    auto held = std::make_shared<std::optional<long>>();
    db::on_statement([=, locked = std::optional<db::Traffic>{}](const db::Sql& statement) mutable {
        const std::string& text = statement.text;
        const bool locks = text.find(" FOR UPDATE") != text.npos && text.find(" FROM " + table) != text.npos;
        if (!locked && locks)
            locked = db::traffic();
        if (locked && !*held && text == "COMMIT")
            *held = (db::traffic() - *locked).trips + 1;
    });
    return held;
}

void Workstation::lose_connection_at(std::string start, int nth)
{
    // The backend's number has to be asked on the very connection that is to be lost, and before
    // the callback is in place, so that this query is not counted.
    const int server = on_postgresql() ? user.gets([] { return db::value<int>("SELECT pg_backend_pid()"); }) : 0;
    db::on_statement([=, seen = std::make_shared<std::atomic<int>>(0)](const db::Sql& statement) {
        // Only statements that match raise the count. With `nth` 2 the first passes, the second
        // loses the connection, and later ones pass this test again.
        if (!statement.text.starts_with(start) || ++*seen != nth)
            return;
        if (!on_postgresql())
            throw db::Error{"13", "database or disk is full", statement.text, false, db::Error::Spoils::transaction};
        // Waiting for the result makes sure the backend has been told to end, with up to five
        // seconds for it to go, before the statement is sent.
        std::async(std::launch::async, [=] {
            db::execute("SELECT pg_terminate_backend(CAST(? AS INTEGER), 5000)", server);
        }).get();
    });
}

namespace {

/// The first value of a query's first row, asked on a connection of its own.
std::string ask_server(PGconn* server, const std::string& query)
{
    const std::unique_ptr<PGresult, void (*)(PGresult*)> result{PQexec(server, query.c_str()), PQclear};
    return PQntuples(result.get()) > 0 ? PQgetvalue(result.get(), 0, 0) : "";
}

/// Waits until `condition`, a query that counts, counts one; whether it did within ten seconds.
bool wait_for_server(const std::string& condition)
{
    PGconn* server = PQconnectdb(std::getenv("ZOLTA_TEST_SERVER"));
    bool met = false;
    // The condition is placed after FROM, so it may be a table with a WHERE or a subquery. A query
    // that fails gives an empty string and counts as not met; 2000 tries 5 ms apart make the ten
    // seconds.
    for (int tries = 0; tries < 2000 && !(met = ask_server(server, "SELECT COUNT(*) FROM " + condition) == "1");
         ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds{5});
    PQfinish(server);
    return met;
}

/// Closes this process's end of the connection that leaves from `port`, as a network that goes would.
void cut_off(int port)
{
    for (int socket = 0; socket < 4096; ++socket) {
        sockaddr_storage address{};
        socklen_t size = sizeof address;
        // Numbers that are not open, or are not sockets, fail here and are passed over.
        if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            continue;
        const int local = address.ss_family == AF_INET    ? ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port)
                          : address.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port)
                                                          : -1;
        // The socket is shut down, not closed: the descriptor stays with the connection that owns
        // it, and a read blocked on it returns.
        if (local == port)
            shutdown(socket, SHUT_RDWR);
    }
}

} // namespace

void Workstation::lose_answer_to_commit(Loss loss, bool tests_own)
{
    // The test server names a standby that never comes, which only a connection that asks for it waits for.
    const auto waits = [] {
        // The setting lasts for the session, so it must be made on the connection that will
        // commit.
        db::execute("SET synchronous_commit = on");
        return db::value<int>("SELECT pg_backend_pid()");
    };
    const int server = tests_own ? waits() : user.gets(waits);
    committing_server_ = server;
    db::on_statement([=, this, seen = false](const db::Sql& statement) mutable {
        if (statement.text != "COMMIT" || std::exchange(seen, true))
            return;
        // The loss has to happen while the commit blocks its own thread, so it runs on another.
        // The future is kept in a member because the destructor of one from std::async waits:
        // dropped here, it would hold the COMMIT back from ever being sent.
        losing_ = std::async(std::launch::async, [=] {
            const std::string backend = concat("pg_stat_activity WHERE pid = ", server);
            // A backend waiting on SyncRep has already committed locally, so what is lost from
            // here on is the answer and not the commit.
            if (!wait_for_server(backend + " AND wait_event = 'SyncRep'"))
                return ADD_FAILURE() << "the commit did not wait for the standby";
            if (loss == Loss::ended)
                return static_cast<void>(tell_server(concat("SELECT pg_terminate_backend(", server, ", 5000)")));
            PGconn* asking = PQconnectdb(std::getenv("ZOLTA_TEST_SERVER"));
            // The port the server sees for its client is the local port of the socket in this
            // process, which is how cut_off finds it.
            cut_off(std::stoi(ask_server(asking, "SELECT client_port FROM " + backend)));
            PQfinish(asking);
        });
    });
}

void Workstation::release_commit()
{
    // The loss must be complete before the wait is cancelled, or the answer could still arrive. No
    // task exists if no commit was sent.
    if (losing_.valid())
        losing_.get();
    // A commit that waits for a standby and is cancelled stays made.
    const std::string backend = concat("pg_stat_activity WHERE pid = ", committing_server_);
    // Choosing the backend through pg_stat_activity cancels nothing if it has already gone or is
    // not waiting.
    tell_server(concat("SELECT pg_cancel_backend(pid) FROM ", backend, " AND wait_event = 'SyncRep'"));
    // The subquery has no row while the backend lives and one row once it is gone, which is the
    // count of one that wait_for_server looks for.
    wait_for_server(concat("(SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM ", backend, ")) AS gone"));
    // Zero keeps the destructor from releasing the same commit again.
    committing_server_ = 0;
}

std::string Workstation::lost_words()
{
    return on_postgresql() ? "Se perdió la conexión con la base de datos" : "La base de datos canceló la transacción";
}

} // namespace zolta::support
