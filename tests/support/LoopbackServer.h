#pragma once

// The HTTP server under the scripted service: cpp-httplib's server, serving each connection
// itself so that it knows every open connection. That gives what the library has no call for:
// closing the connection of the request being handled without an answer, and ending idle
// keep-alive connections at stop so that stopping never waits for a client.

#include <httplib.h>

#include <cstddef>
#include <mutex>
#include <set>

namespace zel::test {

class LoopbackServer : public httplib::Server {
public:
    // The library listens with a backlog of 5: a burst of test clients would overflow it and
    // wait for a SYN retransmission (a second or more). Call after binding.
    bool WidenBacklog();

    // From a handler: shuts the connection of the request being handled, so that nothing of an
    // answer reaches the client. False outside a handler.
    static bool DropCurrentConnection();

    // Shuts every open connection and every one accepted from now on. Call after stop().
    void CloseAllConnections();

    // Connections accepted since the start, so a test can tell reused connections from new ones.
    std::size_t AcceptedConnections() const;

private:
    bool process_and_close_socket(socket_t sock) override;
    bool Register(socket_t sock);
    void Unregister(socket_t sock);

    mutable std::mutex mutex_;
    std::set<socket_t> open_;
    std::size_t accepted_ = 0;
    bool closing_ = false;
};

}  // namespace zel::test
