/*
 * Sends prepared bytes over a fresh loopback socket and collects the reply until the peer closes,
 * an error occurs or time runs out. SendRawRequest runs connect, send and receive in that order,
 * and the Socket object closes the descriptor on every return path. Failures are reported through
 * RawExchange, not by exceptions.
 */
#include "RawHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace zel::test {
namespace {

class Socket {
public:
    Socket() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {}
    ~Socket() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    // A copy would close the same descriptor twice.
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

bool Connect(const Socket& socket, int port, std::chrono::milliseconds timeout) {
    // Splits milliseconds into the two timeval fields: 1500 ms gives 1 s and 500000 us.
    timeval limit{};
    limit.tv_sec = static_cast<time_t>(timeout.count() / 1000);
    limit.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
    setsockopt(socket.fd(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
    setsockopt(socket.fd(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return socket.fd() >= 0 &&
           connect(socket.fd(), reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
}

bool SendAll(const Socket& socket, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return; otherwise SIGPIPE could end the test process.
        const ssize_t n = send(socket.fd(), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

RawExchange SendRawRequest(int port, const std::string& request,
                           std::chrono::milliseconds timeout) {
    RawExchange exchange;
    Socket socket;
    exchange.connected = Connect(socket, port, timeout);
    if (!exchange.connected || !SendAll(socket, request)) {
        return exchange;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::array<char, 16 * 1024> buffer{};
    // The socket timeout limits one recv, while this deadline stops a server that keeps trickling
    // bytes.
    while (std::chrono::steady_clock::now() < deadline) {
        const ssize_t n = recv(socket.fd(), buffer.data(), buffer.size(), 0);
        if (n > 0) {
            exchange.received.append(buffer.data(), static_cast<std::size_t>(n));
            continue;
        }
        // 0 means the server closed, and errno is then meaningless, so it is read only when n is
        // negative. A reset connection also leaves timedOut false. Bytes already received are kept
        // either way.
        exchange.timedOut = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        return exchange;
    }
    exchange.timedOut = true;
    return exchange;
}

}  // namespace zel::test
