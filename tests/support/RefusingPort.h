#pragma once

// A loopback port that is bound but never listens: every connection to it is refused, so a
// request sent there cannot have reached any service.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace zel::test {

class RefusingPort {
public:
    RefusingPort() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port_ = ntohs(address.sin_port);
        }
    }
    ~RefusingPort() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    // 0 when no port could be bound.
    unsigned short Port() const { return port_; }
    // The base URL of a service key on this port.
    std::wstring BaseUrl(const std::wstring& key) const {
        return L"http://127.0.0.1:" + std::to_wstring(port_) + L"/" + key;
    }

private:
    int fd_;
    unsigned short port_ = 0;
};

}  // namespace zel::test
