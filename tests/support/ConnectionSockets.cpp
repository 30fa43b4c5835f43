/*
 * Finds TCP connections of the process by walking its open descriptors in /proc/self/fd and asking
 * the kernel for the address at each end. Both public calls share that walk: one stops at the
 * first match, the other goes on to the end and counts. They shut sockets down rather than close
 * them, so a descriptor number stays with the code that owns it.
 */
#include "ConnectionSockets.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <optional>

namespace zel::test {
namespace {

struct Ends {
    int localPort;
    int peerPort;
    in_addr_t peerAddress;
};

std::optional<Ends> ConnectedEnds(int fd) {
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode)) {
        return std::nullopt;
    }
    sockaddr_in local{};
    sockaddr_in peer{};
    socklen_t localSize = sizeof(local);
    socklen_t peerSize = sizeof(peer);
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0 ||
        local.sin_family != AF_INET ||
        getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) {
        return std::nullopt;  // not IPv4, or not connected (a listening socket)
    }
    return Ends{ntohs(local.sin_port), ntohs(peer.sin_port), peer.sin_addr.s_addr};
}

// Calls `visit` with every open descriptor of the process; stops when it returns true.
void ForEachDescriptor(const std::function<bool(int)>& visit) {
    DIR* dir = opendir("/proc/self/fd");
    if (dir == nullptr) {
        return;
    }
    // The directory stream has a descriptor of its own, which shows up in the listing; it is left
    // out so that visit never gets it.
    const int own = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        const int fd = std::atoi(entry->d_name);
        if (fd != own && visit(fd)) {
            break;
        }
    }
    closedir(dir);
}

}  // namespace

bool ShutdownConnection(int localPort, int peerPort) {
    bool found = false;
    ForEachDescriptor([&](int fd) {
        const auto ends = ConnectedEnds(fd);
        // Ports were converted to host order, but peerAddress is still in network order, hence
        // htonl on the constant.
        if (!ends || ends->localPort != localPort || ends->peerPort != peerPort ||
            ends->peerAddress != htonl(INADDR_LOOPBACK)) {
            return false;
        }
        found = shutdown(fd, SHUT_RDWR) == 0;
        return true;
    });
    return found;
}

int ShutdownConnectionsOnPort(int localPort) {
    int count = 0;
    ForEachDescriptor([&](int fd) {
        const auto ends = ConnectedEnds(fd);
        if (ends && ends->localPort == localPort && shutdown(fd, SHUT_RDWR) == 0) {
            ++count;
        }
        // Goes on after a match, since many connections can share one server-side port.
        return false;
    });
    return count;
}

}  // namespace zel::test
