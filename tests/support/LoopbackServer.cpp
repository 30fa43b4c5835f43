/*
 * Serves each accepted connection in its own keep-alive loop and records its socket in a set
 * guarded by a mutex. A connection is registered, read through a buffered stream, handed to the
 * library request by request, then unregistered and closed by the thread that served it. Other
 * threads only shut sockets down, which wakes that thread and leaves the close to it. A
 * thread-local socket lets a handler reach its own connection.
 */
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace zel::test {
namespace {

constexpr int kListenBacklog = 256;
constexpr std::size_t kReadBuffer = 4096;

// Set while this thread serves a connection. The handler runs on the same thread inside
// process_request, so it finds its own socket here without a lock.
thread_local socket_t tCurrentSocket = INVALID_SOCKET;

// 5 s and 250000 us give 5250. Anything below a millisecond is dropped, so 0 s and 999 us give 0,
// and poll then returns at once.
int ToMilliseconds(time_t seconds, time_t microseconds) {
    return static_cast<int>(seconds * 1000 + microseconds / 1000);
}

bool WaitFor(socket_t sock, short events, int milliseconds) {
    pollfd entry{sock, events, 0};
    int rc = 0;
    do {
        rc = poll(&entry, 1, milliseconds);
    } while (rc < 0 && errno == EINTR);
    // poll also reports hangups and errors that were not asked for, so true means that the next
    // call on the socket will not block, not that it will succeed.
    return rc > 0;
}

void Address(const sockaddr_storage& address, std::string& ip, int& port) {
    if (address.ss_family != AF_INET) {
        return;
    }
    const auto& in = reinterpret_cast<const sockaddr_in&>(address);
    std::array<char, INET_ADDRSTRLEN> text{};
    inet_ntop(AF_INET, &in.sin_addr, text.data(), text.size());
    ip = text.data();
    port = ntohs(in.sin_port);
}

// One connection's byte stream, with timeouts and a read buffer: the server reads request
// lines a byte at a time.
class ConnectionStream : public httplib::Stream {
public:
    ConnectionStream(socket_t sock, int readTimeoutMs, int writeTimeoutMs)
        : sock_(sock), readTimeoutMs_(readTimeoutMs), writeTimeoutMs_(writeTimeoutMs) {}

    bool HasBuffered() const { return begin_ < end_; }

    bool is_readable() const override {
        return HasBuffered() || WaitFor(sock_, POLLIN, readTimeoutMs_);
    }

    bool is_writable() const override { return WaitFor(sock_, POLLOUT, writeTimeoutMs_); }

    ssize_t read(char* ptr, size_t size) override {
        if (!HasBuffered()) {
            if (!is_readable()) {
                return -1;
            }
            // With the buffer empty, a large read goes straight to the caller and saves a copy. A
            // smaller one fills the buffer: if 300 bytes are waiting and one is asked for, the
            // next 299 need no system call.
            if (size >= buffer_.size()) {
                return recv(sock_, ptr, size, 0);
            }
            const ssize_t got = recv(sock_, buffer_.data(), buffer_.size(), 0);
            // 0 means the peer closed and a negative value is an error; both are passed on with
            // the buffer still empty.
            if (got <= 0) {
                return got;
            }
            begin_ = 0;
            end_ = static_cast<std::size_t>(got);
        }
        const std::size_t count = std::min(size, end_ - begin_);
        std::memcpy(ptr, buffer_.data() + begin_, count);
        begin_ += count;
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable()) {
            return -1;
        }
        return send(sock_, ptr, size, MSG_NOSIGNAL);  // a closed peer must not raise SIGPIPE
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t size = sizeof(address);
        if (getpeername(sock_, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
            Address(address, ip, port);
        }
    }

    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t size = sizeof(address);
        if (getsockname(sock_, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
            Address(address, ip, port);
        }
    }

    socket_t socket() const override { return sock_; }

private:
    socket_t sock_;
    int readTimeoutMs_;
    int writeTimeoutMs_;
    // Bytes in [begin_, end_) were received but not yet handed out. The buffer is refilled only
    // when that range is empty, so no byte is overwritten unread.
    std::array<char, kReadBuffer> buffer_{};
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};

}  // namespace

bool LoopbackServer::WidenBacklog() {
    // On Linux a second listen on a listening socket just changes its backlog.
    return ::listen(svr_sock_, kListenBacklog) == 0;
}

bool LoopbackServer::DropCurrentConnection() {
    return tCurrentSocket != INVALID_SOCKET && ::shutdown(tCurrentSocket, SHUT_RDWR) == 0;
}

void LoopbackServer::CloseAllConnections() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the lock that Register takes, so a connection is either in open_ already and shut
    // below, or comes later and is refused.
    closing_ = true;
    for (const socket_t sock : open_) {
        ::shutdown(sock, SHUT_RDWR);
    }
}

std::size_t LoopbackServer::AcceptedConnections() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return accepted_;
}

bool LoopbackServer::Register(socket_t sock) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A refused socket still goes through Unregister, where the erase finds nothing and the close
    // still happens.
    if (closing_) {
        return false;
    }
    open_.insert(sock);
    ++accepted_;
    return true;
}

// Under the lock, so a concurrent CloseAllConnections never shuts a descriptor being closed.
void LoopbackServer::Unregister(socket_t sock) {
    std::lock_guard<std::mutex> lock(mutex_);
    open_.erase(sock);
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
}

// The keep-alive loop of the library's own connection handling, on a stream of ours.
bool LoopbackServer::process_and_close_socket(socket_t sock) {
    bool ok = false;
    if (Register(sock)) {
        tCurrentSocket = sock;
        ConnectionStream stream(sock, ToMilliseconds(read_timeout_sec_, read_timeout_usec_),
                                ToMilliseconds(write_timeout_sec_, write_timeout_usec_));
        const int keepAliveMs = ToMilliseconds(keep_alive_timeout_sec_, 0);
        for (std::size_t left = keep_alive_max_count_; left > 0; --left) {
            // The buffer is asked before poll: a pipelined request may have been read whole along
            // with the previous one, and poll would then wait for bytes that never come.
            if (svr_sock_ == INVALID_SOCKET ||
                !(stream.HasBuffered() || WaitFor(sock, POLLIN, keepAliveMs))) {
                break;
            }
            bool closed = false;
            // On the last allowed request, left == 1 tells the library to close the connection
            // after the answer.
            ok = process_request(stream, left == 1, closed, nullptr);
            if (!ok || closed) {
                break;
            }
        }
        // Cleared before the close: the thread may go on to other work, and the kernel may give
        // the same descriptor number to another connection.
        tCurrentSocket = INVALID_SOCKET;
    }
    Unregister(sock);
    return ok;
}

}  // namespace zel::test
