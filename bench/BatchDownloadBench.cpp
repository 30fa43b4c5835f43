// Many small downloads: N files (100 of 32 KiB by default) from a loopback nginx into memory with
// ZelWebService::GetFileAsync, at most six in flight (a new one started as one ends, the client
// pool emptied before each round so every round opens its connections anew), beside ONE
// `curl --parallel --parallel-max 6` process over the same URLs, writing to /dev/null. curl is
// timed from the moment it opens its configuration to its exit, so its process start is not
// counted against it; the library from the first call to the last completion. A bare REST SDK
// client fetching the same way shows the floor of the HTTP stack the library is built on. The
// three take turns, the one to go first rotating; the figure is the median of the rounds' ratios
// (library time / curl time) with their spread (lowest to highest). Each row also gives the CPU
// time and the context switches a round cost, which stay meaningful on a busy machine.
//
//   BatchDownloadBench [--files N] [--size-kib N] [--runs N]

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <iostream>
#include <iterator>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <cpprest/http_client.h>

#include <condition_variable>

#include "Bedrock/Callback.h"
#include "Bedrock/Utils.h"
#include "CurlRun.h"
#include "NginxFixture.h"
#include "ProcessMeasures.h"
#include "TempFolder.h"
#include "TransferBenchSupport.h"
#include "ZelNetwork/Control.h"
#include "webservice/NetworkTransfer.h"

namespace {

using zel::bench::Spread;

constexpr auto kRoundTimeout = std::chrono::minutes(2);
constexpr int kInFlight = 6;
constexpr double kTarget = 1.2;  // the most the library's time may be against curl's

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// One round of the library: every URL fetched into memory, kInFlight at a time. Each completion
// starts the next download on the thread that reported it, as a caller chaining them would.
class DownloadRound : public zel::IZelFileCallback,
                      public std::enable_shared_from_this<DownloadRound> {
public:
    DownloadRound(const std::vector<std::wstring>& urls, size_t bytes)
        : m_urls(urls), m_bytes(bytes) {}

    using zel::IZelFileCallback::on_complete;

    void on_complete(int, const std::wstring&, const std::string&,
                     std::shared_ptr<zel::ZelCallbackContext>, zel::ErrorCode&) override {
        Finished(false);
    }
    void on_complete(int status, const std::wstring&, const std::vector<unsigned char>& body,
                     const std::string&, std::shared_ptr<zel::ZelCallbackContext>,
                     zel::ErrorCode&) override {
        Finished(status == 200 && body.size() == m_bytes);
    }

    // Runs the round; its seconds from the first call to the last completion.
    double Run() {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kInFlight; ++i) {
            StartNext();
        }
        auto done = m_done.get_future();
        if (done.wait_for(kRoundTimeout) != std::future_status::ready) {
            throw std::runtime_error("the downloads did not finish in time");
        }
        const double seconds = Seconds(start);
        if (!done.get()) {
            throw std::runtime_error("a download failed");
        }
        return seconds;
    }

private:
    void StartNext() {
        const size_t index = m_next.fetch_add(1);
        if (index >= m_urls.size()) {
            return;
        }
        auto context = std::make_shared<zel::ZelCallbackContext>();
        context->handler = shared_from_this();
        // A call that fails at once tells the handler too.
        zel::ErrorCode err;
        zel::ZelWebService::GetFileAsync(err, m_urls[index], context);
    }

    void Finished(bool whole) {
        if (!whole) {
            m_failed = true;
        }
        if (m_finished.fetch_add(1) + 1 == m_urls.size()) {
            m_done.set_value(!m_failed);
            return;
        }
        StartNext();
    }

    const std::vector<std::wstring>& m_urls;
    const size_t m_bytes;
    std::atomic<size_t> m_next{0};
    std::atomic<size_t> m_finished{0};
    std::atomic<bool> m_failed{false};
    std::promise<bool> m_done;
};

// The same round on a bare REST SDK client (made anew per round), for the floor of its own
// machinery. The continuations hold the round's state: the last may still run after the wait.
class BareRound : public std::enable_shared_from_this<BareRound> {
public:
    BareRound(const std::vector<std::string>& urls, const std::string& origin, size_t bytes)
        : m_client(utility::conversions::to_string_t(origin)), m_bytes(bytes) {
        for (const auto& url : urls) {
            m_paths.push_back(
                web::uri(utility::conversions::to_string_t(url)).resource().to_string());
        }
    }

    double Run() {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kInFlight; ++i) {
            StartNext();
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_ended.wait_for(lock, kRoundTimeout, [&] { return m_finished == m_paths.size(); })) {
            throw std::runtime_error("the bare downloads did not finish in time");
        }
        if (m_failed) {
            throw std::runtime_error("a bare download failed");
        }
        return Seconds(start);
    }

private:
    void StartNext() {
        size_t index = 0;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_next >= m_paths.size()) {
                return;
            }
            index = m_next++;
        }
        auto self = shared_from_this();
        m_client.request(web::http::methods::GET, m_paths[index])
            .then([](web::http::http_response response) { return response.extract_vector(); })
            .then([self](pplx::task<std::vector<unsigned char>> body) {
                bool whole = false;
                try {
                    whole = body.get().size() == self->m_bytes;
                } catch (const std::exception&) {
                }
                {
                    std::lock_guard<std::mutex> lock(self->m_mutex);
                    self->m_failed = self->m_failed || !whole;
                    ++self->m_finished;
                }
                self->m_ended.notify_all();
                self->StartNext();
            });
    }

    web::http::client::http_client m_client;
    const size_t m_bytes;
    std::vector<utility::string_t> m_paths;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    size_t m_next = 0;
    size_t m_finished = 0;
    bool m_failed = false;
};

double RunBare(const std::vector<std::string>& urls, const std::string& origin, size_t bytes) {
    return std::make_shared<BareRound>(urls, origin, bytes)->Run();
}

double RunLibrary(const std::vector<std::wstring>& urls, size_t bytes) {
    zel::ZelNetworkControl::ClearClientPool();
    return std::make_shared<DownloadRound>(urls, bytes)->Run();
}

std::string CurlConfig(const std::vector<std::string>& urls) {
    std::string config;
    for (const auto& url : urls) {
        config += "url = \"" + url + "\"\noutput = \"/dev/null\"\n";
    }
    return config;
}

int Option(int argc, char** argv, const std::string& name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (argv[i] == name) {
            return std::max(1, std::atoi(argv[i + 1]));
        }
    }
    return fallback;
}

// One contender's round: wall time, and the CPU time and context switches it cost (this
// process's or, for a child, the reaped children's): robust figures while the machine is busy.
struct Measure {
    double seconds = 0;
    double cpuSeconds = 0;
    double switches = 0;
};

Measure Measured(const std::function<double()>& run, bool child) {
    const int who = child ? RUSAGE_CHILDREN : RUSAGE_SELF;
    const auto before = zel::bench::Usage(who);
    Measure measure;
    measure.seconds = run();
    const auto after = zel::bench::Usage(who);
    measure.cpuSeconds = after.cpuSeconds - before.cpuSeconds;
    measure.switches = static_cast<double>(after.contextSwitches - before.contextSwitches);
    return measure;
}

void PrintMeasures(const char* name, const std::vector<Measure>& measures) {
    std::vector<double> seconds;
    std::vector<double> cpu;
    std::vector<double> switches;
    for (const auto& m : measures) {
        seconds.push_back(m.seconds);
        cpu.push_back(m.cpuSeconds);
        switches.push_back(m.switches);
    }
    const auto time = Spread(seconds);
    std::printf("%-46s %8.2f ms (%.2f..%.2f)  CPU %6.2f ms  %6.0f switches\n", name,
                time.median * 1e3, time.low * 1e3, time.high * 1e3, Spread(cpu).median * 1e3,
                Spread(switches).median);
}

}  // namespace

int main(int argc, char** argv) {
    const int files = Option(argc, argv, "--files", 100);
    const int sizeKiB = Option(argc, argv, "--size-kib", 32);
    const int runs = Option(argc, argv, "--runs", 31);
    const size_t bytes = static_cast<size_t>(sizeKiB) << 10;
    try {
        zel::test::TempFolder work("zel-batch-bench");
        const auto signedNginx = zel::bench::SignedNginx();
        auto& nginx = *signedNginx;
        std::vector<std::string> urls;
        std::vector<std::wstring> wideUrls;
        for (int i = 0; i < files; ++i) {
            const std::string name = "f" + std::to_string(i) + ".bin";
            nginx.CreateFile(name, bytes);
            urls.push_back(nginx.Url(name));
            wideUrls.push_back(zel::utils::toWstring(urls.back()));
        }
        zel::bench::PointLibraryAt(nginx.Origin(), work.Path() / "root");
        const std::string config = CurlConfig(urls);
        const auto pipePath = work.Path() / "curl.config";

        // One untimed round each: nginx's workers and the library's threads are up.
        RunLibrary(wideUrls, bytes);
        zel::bench::CurlParallelSeconds(config, kInFlight, pipePath);

        // Each round runs the three in a rotating order.
        const std::function<double()> contenders[] = {
            [&] { return zel::bench::CurlParallelSeconds(config, kInFlight, pipePath); },
            [&] { return RunLibrary(wideUrls, bytes); },
            [&] { return RunBare(urls, nginx.Origin(), bytes); }};
        constexpr size_t kCount = std::size(contenders);
        std::vector<Measure> measures[kCount];
        std::vector<double> ratios;
        for (int round = 0; round < runs; ++round) {
            for (size_t step = 0; step < kCount; ++step) {
                const size_t index = (static_cast<size_t>(round) + step) % kCount;
                // curl's CPU is its own, counted once it has been reaped.
                measures[index].push_back(Measured(contenders[index], index == 0));
            }
            ratios.push_back(measures[1].back().seconds / measures[0].back().seconds);
        }
        const auto ratio = Spread(ratios);
        std::printf(
            "%d files of %d KiB from nginx on 127.0.0.1, %d at a time, %d interleaved rounds: "
            "median (lowest..highest); CPU and context switches per round (medians)\n",
            files, sizeKiB, kInFlight, runs);
        const char* const names[] = {"curl --parallel --parallel-max 6 (one process)",
                                     "GetFileAsync, 6 in flight",
                                     "bare REST SDK client, 6 in flight (floor)"};
        for (size_t index = 0; index < kCount; ++index) {
            PrintMeasures(names[index], measures[index]);
        }
        std::printf("%-46s %8.2fx (%.2f..%.2f)  target <= %.1fx: %s\n",
                    "GetFileAsync time / curl time", ratio.median, ratio.low, ratio.high, kTarget,
                    ratio.median <= kTarget ? "met" : "NOT MET");
    } catch (const std::exception& e) {
        std::cerr << "BatchDownloadBench: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
