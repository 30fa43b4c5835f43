// Memory of JSON answers past and within the answer bound: the peak growth of the process while
// one id-list read runs (the kernel's high-water mark, set back before each read), with its wall
// time. The answers come from a loopback server in this process that writes one prepared body
// from memory, so the server adds nothing to the peak. Rounds alternate between the cases; each
// figure is the median of the rounds with the spread (lowest to highest).
//
//   AnswerBoundBench [--runs N]

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ProcessMeasures.h"
#include "TempFolder.h"
#include "TransferBenchSupport.h"
#include "ZelNetwork/Control.h"
#include "ZelNetwork/ResponseBody.h"
#include "webservice/NetworkProject.h"

namespace {

using zel::bench::Spread;

constexpr std::size_t kChunk = 1 << 20;
constexpr double kMiB = 1 << 20;
// The body kept up to the bound; without a declared length its buffer grows as it arrives, and
// its last growth holds the old half beside the new whole.
constexpr double kPeakTargetOverBound = 2.0;

// {"data":[{"cfgId":1},...]} of about `mib` MiB.
std::string IdList(std::size_t mib) {
    const std::string entry = R"({"cfgId":1},)";
    std::string body = R"({"data":[)";
    body.reserve(mib << 20);
    while (body.size() + entry.size() + 16 < (mib << 20)) {
        body += entry;
    }
    return body + R"({"cfgId":1}]})";
}

bool WriteAll(int socket, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t sent = ::send(socket, data, size, MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

// Answers every request with the current body, declared or chunked, then closes.
class BodyServer {
public:
    BodyServer() {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_socket, 8) != 0 ||
            ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("no loopback socket");
        }
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~BodyServer() {
        m_stopping = true;
        ::shutdown(m_socket, SHUT_RDWR);
        ::close(m_socket);
        m_thread.join();
    }

    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(m_port); }

    // Set between reads only.
    void Answer(const std::string* body, bool chunked) {
        m_body = body;
        m_chunked = chunked;
    }

private:
    void Serve() {
        while (!m_stopping) {
            const int client = ::accept(m_socket, nullptr, nullptr);
            if (client < 0) {
                continue;
            }
            ReadHead(client);
            Send(client);
            ::close(client);
        }
    }

    static void ReadHead(int client) {
        std::string head;
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos) {
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) {
                return;
            }
            head.append(buffer, static_cast<std::size_t>(got));
        }
    }

    void Send(int client) const {
        const std::string& body = *m_body;
        std::string head =
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n";
        head += m_chunked ? "Transfer-Encoding: chunked\r\n\r\n"
                          : "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
        if (!WriteAll(client, head.data(), head.size())) {
            return;
        }
        for (std::size_t at = 0; at < body.size(); at += kChunk) {
            const std::size_t size = std::min(kChunk, body.size() - at);
            char size_line[32];
            const int line = std::snprintf(size_line, sizeof size_line, "%zx\r\n", size);
            if ((m_chunked && !WriteAll(client, size_line, static_cast<std::size_t>(line))) ||
                !WriteAll(client, body.data() + at, size) ||
                (m_chunked && !WriteAll(client, "\r\n", 2))) {
                return;  // the client stopped reading
            }
        }
        if (m_chunked) {
            WriteAll(client, "0\r\n\r\n", 5);
        }
    }

    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
    const std::string* m_body = nullptr;
    bool m_chunked = false;
};

struct Case {
    const char* name;
    const std::string* body;
    bool chunked;
    bool refused;  // expected past the bound
    std::vector<double> peaks;
    std::vector<double> seconds;
};

// One read: its peak growth in MiB and its wall time; throws when the outcome is not expected.
void Measure(BodyServer& server, Case& c) {
    server.Answer(c.body, c.chunked);
    zel::bench::ResetPeak();
    const long before = zel::bench::StatusKiB("VmRSS");
    const auto start = std::chrono::steady_clock::now();
    bool refused = false;
    {
        std::vector<std::wstring> ids;
        zel::ErrorCode err;
        try {
            zel::ZelWebService::GetBuildingItemIdsByDatasetId(err, ids, L"p1", L"d1");
        } catch (const zel::ZelWebService::AnswerTooLarge&) {
            refused = true;
        }
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const long peak = zel::bench::StatusKiB("VmHWM");
    if (refused != c.refused) {
        throw std::runtime_error(std::string(c.name) + ": unexpected outcome");
    }
    c.peaks.push_back((peak - before) / 1024.0);
    c.seconds.push_back(took.count());
}

}  // namespace

int main(int argc, char** argv) {
    const int runs =
        argc > 2 && std::string(argv[1]) == "--runs" ? std::max(1, std::atoi(argv[2])) : 5;
    try {
        zel::test::TempFolder work("zel-answer-bound-bench");
        BodyServer server;
        zel::bench::PointLibraryAt(server.Origin(), work.Path() / "root");
        const double bound = zel::ZelNetworkControl::kDefaultAnswerSizeLimit / kMiB;
        const std::string past = IdList(256);
        const std::string within = IdList(40);
        std::vector<Case> cases = {
            {"256 MiB list, length declared", &past, false, true, {}, {}},
            {"256 MiB list, chunked", &past, true, true, {}, {}},
            {"40 MiB list, chunked (read)", &within, true, false, {}, {}},
        };
        for (int round = 0; round < runs; ++round) {
            for (auto& c : cases) {
                Measure(server, c);
            }
        }
        std::printf(
            "id lists on 127.0.0.1, answer bound %.0f MiB, median of %d interleaved rounds "
            "(spread)\n",
            bound, runs);
        for (const auto& c : cases) {
            const auto peak = Spread(c.peaks);
            const auto seconds = Spread(c.seconds);
            std::printf("%-32s peak +%7.1f MiB (%.1f..%.1f) %7.3f s (%.3f..%.3f)", c.name,
                        peak.median, peak.low, peak.high, seconds.median, seconds.low,
                        seconds.high);
            if (c.refused) {
                std::printf("  target <= %.0f MiB\n", kPeakTargetOverBound * bound);
            } else {
                std::printf("  (%.1fx the body)\n", peak.median * kMiB / c.body->size());
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "AnswerBoundBench: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
