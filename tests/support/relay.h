#pragma once

#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <string>
#include <thread>

namespace zolta::support {

/// A loopback TCP relay in front of the test's server, which can hold every answer back: what the program sends still
/// reaches the server, and nothing comes back until the relay lets it go, as when the network goes silent. The relay's
/// own kernel still acknowledges and answers keepalives, so the transport's timeouts never end such a wait.
class Relay {
public:
    /// In front of the server that PGHOST and PGPORT name.
    Relay();
    ~Relay();
    Relay(const Relay&) = delete;

    /// A postgresql:// address without a host, such as the tests' own, made to go through the relay.
    std::string in_front_of(const std::string& address) const;

    /// From now on answers wait, for at most `at_most`: a program that never stops waiting then fails its test
    /// instead of hanging it.
    void holds_answers(std::chrono::milliseconds at_most);
    void lets_answers_go();

    /// From now on, for `during`, each new connection is closed as soon as it is made, as by a server that restarts.
    void refuses_connections(std::chrono::milliseconds during);

    /// Whether the program has closed `count` of its connections, or does so within two seconds.
    bool sees_closed(int count);

private:
    struct Link {
        int program = -1, server = -1;
        std::jthread to_server, to_program;
    };

    void accept_all();
    void pass(int from, int to, bool answers);
    bool wait_while_holding();
    static void cut(Link& link);

    int listening_ = -1, port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool ending_ = false;
    std::chrono::steady_clock::time_point held_until_{}, refused_until_{};
    std::list<Link> links_;
    int closed_ = 0;
    std::jthread accepting_;
};

} // namespace zolta::support
