#pragma once

// A bare HTTP exchange over one loopback connection: the request bytes go out exactly as given
// (no client normalises the target), and everything the server sends until it closes comes
// back. For tests of what a server sees and of connections closed without an answer.

#include <chrono>
#include <string>

namespace zel::test {

struct RawExchange {
    bool connected = false;
    std::string received;  // empty when the server closed without answering
    bool timedOut = false;
};

// Sends `request` to 127.0.0.1:port and reads until the server closes or `timeout` passes.
RawExchange SendRawRequest(int port, const std::string& request,
                           std::chrono::milliseconds timeout = std::chrono::seconds(10));

}  // namespace zel::test
