/*
 * Carries bytes between the program under test and the PostgreSQL server, and can delay the
 * answers or refuse connections on the way. One thread accepts connections, and a link that
 * reaches the server gets two more, one a direction, so requests keep flowing while answers wait.
 * The mutex guards the deadlines, the ending flag and the closed count, and the condition variable
 * wakes whoever waits on them. The sockets of a running link are closed only in the destructor,
 * after its threads have ended.
 */
#include "support/relay.h"

#include <cstdlib>
#include <stdexcept>

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "runtime/values/values.h"

namespace zolta::support {
namespace {

std::string environment(const char* name, const char* otherwise)
{
    const char* value = std::getenv(name);
    return value && *value ? value : otherwise;
}

int connect_to_server()
{
    const std::string host = environment("PGHOST", "localhost"), port = environment("PGPORT", "5432");
    // A host that begins with a slash is the directory of a Unix socket: /tmp with port 5432 gives
    // /tmp/.s.PGSQL.5432.
    if (host.starts_with('/')) {
        sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
        const std::string path = host + "/.s.PGSQL." + port;
        // copy adds no terminator; the zeroed array and the byte held back supply it.
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        const int server = socket(AF_UNIX, SOCK_STREAM, 0);
        if (connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            return server;
        close(server);
        return -1;
    }
    addrinfo wanted{}, *found = nullptr;
    wanted.ai_family = AF_UNSPEC;
    wanted.ai_socktype = SOCK_STREAM;
    if (getaddrinfo(host.c_str(), port.c_str(), &wanted, &found) != 0)
        return -1;
    int server = -1;
    for (const addrinfo* each = found; each && server < 0; each = each->ai_next) {
        server = socket(each->ai_family, each->ai_socktype, each->ai_protocol);
        if (server >= 0 && connect(server, each->ai_addr, each->ai_addrlen) != 0) {
            close(server);
            server = -1;
        }
    }
    freeaddrinfo(found);
    return server;
}

bool write_all(int to, const char* bytes, ssize_t size)
{
    while (size > 0) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error, where SIGPIPE would by default end the whole test process.
        const ssize_t written = send(to, bytes, static_cast<std::size_t>(size), MSG_NOSIGNAL);
        if (written <= 0)
            return false;
        bytes += written;
        size -= written;
    }
    return true;
}

} // namespace

Relay::Relay()
{
    listening_ = socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the kernel pick a free one, which getsockname then reads back.
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
    socklen_t size = sizeof address;
    if (bind(listening_, reinterpret_cast<const sockaddr*>(&address), size) != 0 || listen(listening_, 16) != 0 ||
        getsockname(listening_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error{"the relay cannot listen on loopback"};
    port_ = ntohs(address.sin_port);
    accepting_ = std::jthread{[this] { accept_all(); }};
}

Relay::~Relay()
{
    {
        // Set under the lock, so that accept_all either sees it or has already stored its link.
        // Once that thread is joined the list no longer grows and is read without the lock.
        const std::scoped_lock lock{mutex_};
        ending_ = true;
    }
    changed_.notify_all();
    shutdown(listening_, SHUT_RDWR); // which wakes the accept
    accepting_.join();
    close(listening_);
    for (Link& link : links_)
        cut(link);
    for (Link& link : links_) {
        link.to_server.join();
        link.to_program.join();
        close(link.program);
        close(link.server);
    }
}

std::string Relay::in_front_of(const std::string& address) const
{
    const std::string scheme = "postgresql://";
    const bool has_host =
        address.size() > scheme.size() && address[scheme.size()] != '/' && address[scheme.size()] != '?';
    if (!address.starts_with(scheme) || has_host)
        throw std::logic_error{"the relay stands in front of an address without a host: " + address};
    // What follows the scheme is kept: with port 40000, /test becomes the loopback host, :40000
    // and then /test.
    return concat(scheme, "127.0.0.1:", port_, address.substr(scheme.size()));
}

void Relay::holds_answers(std::chrono::milliseconds at_most)
{
    const std::scoped_lock lock{mutex_};
    held_until_ = std::chrono::steady_clock::now() + at_most;
}

void Relay::lets_answers_go()
{
    {
        const std::scoped_lock lock{mutex_};
        held_until_ = {};
    }
    changed_.notify_all();
}

void Relay::refuses_connections(std::chrono::milliseconds during)
{
    const std::scoped_lock lock{mutex_};
    refused_until_ = std::chrono::steady_clock::now() + during;
}

bool Relay::sees_closed(int count)
{
    std::unique_lock lock{mutex_};
    // Waits for at least the count but then demands it exactly: with two closed, asking for one
    // gives false at once.
    return changed_.wait_for(lock, std::chrono::seconds{2}, [&] { return closed_ >= count; }) && closed_ == count;
}

void Relay::accept_all()
{
    for (;;) {
        const int program = accept(listening_, nullptr, nullptr);
        if (program < 0)
            return;
        const std::scoped_lock lock{mutex_};
        if (ending_) {
            close(program);
            return;
        }
        if (std::chrono::steady_clock::now() < refused_until_) {
            close(program);
            continue;
        }
        // The threads keep a reference to the link, which a list leaves valid as more are added.
        Link& link = links_.emplace_back();
        link.program = program;
        link.server = connect_to_server();
        if (link.server < 0) {
            cut(link);
            continue;
        }
        link.to_server = std::jthread{[this, &link] { pass(link.program, link.server, false); }};
        link.to_program = std::jthread{[this, &link] { pass(link.server, link.program, true); }};
    }
}

void Relay::pass(int from, int to, bool answers)
{
    char bytes[16384];
    for (;;) {
        const ssize_t size = read(from, bytes, sizeof bytes);
        if (size <= 0) {
            // Only the direction that reads from the program counts, so a link adds one at most.
            if (!answers && size == 0) {
                const std::scoped_lock lock{mutex_};
                ++closed_;
                changed_.notify_all();
            }
            break;
        }
        if (answers && !wait_while_holding())
            break;
        if (!write_all(to, bytes, size))
            break;
    }
    shutdown(from, SHUT_RDWR);
    shutdown(to, SHUT_RDWR);
}

bool Relay::wait_while_holding()
{
    std::unique_lock lock{mutex_};
    // A release sets the deadline back to the clock's epoch, which satisfies this at once. Ending
    // does too, but then the answer is dropped.
    changed_.wait_until(lock, held_until_, [&] { return ending_ || std::chrono::steady_clock::now() >= held_until_; });
    return !ending_;
}

void Relay::cut(Link& link)
{
    for (const int each : {link.program, link.server})
        if (each >= 0)
            shutdown(each, SHUT_RDWR);
}

} // namespace zolta::support
