/*
 * Chooses the port on the first call and returns the same number afterwards. Outside Windows it
 * binds a TCP socket without calling listen; on Windows, or when a socket call fails, it gives the
 * fixed fallback.
 */
#include "ClosedLoopbackPort.h"

#if !defined(_WIN32)
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace zel::network {
namespace {

constexpr unsigned short kFallbackPort = 9;

#if defined(_WIN32)
unsigned short ReservePort() {
    return kFallbackPort;
}
#else
unsigned short ReservePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return kFallbackPort;
    }
    // The port stays zero, which lets the system pick a free one; getsockname then reads back its
    // number.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return kFallbackPort;
    }
    // The descriptor stays open on purpose: closing it would free the port for someone else.
    return ntohs(address.sin_port);
}
#endif

}  // namespace

unsigned short ClosedLoopbackPort() {
    // A static local is initialised once even when threads race, so only one descriptor is held.
    static const unsigned short port = ReservePort();
    return port;
}

}  // namespace zel::network
